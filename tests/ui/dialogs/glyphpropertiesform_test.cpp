// The glyph properties dialog through its widgets: what it shows for real
// glyphs, OK without an edit recording nothing (also after looking at a
// platform the cmap table has no subtable for), edits as fontTools and
// FreeType read them after a save, codes a subtable cannot hold refused with
// the mapping dialog's messages, and the name field's characters.
#include <ft2build.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include FT_FREETYPE_H

#include "controls/extendedspinedit.h"
#include "controls/platformlist.h"
#include "dialogs/charactermappingform.h"
#include "dialogs/dialogtableeditor.h"
#include "dialogs/glyphpropertiesform.h"
#include "document/fontmanager.h"
#include "document/openfont.h"
#include "fontfile/tables/cmap.h"
#include "fontfile/tables/hmtx.h"
#include "fontfile/tables/post.h"
#include "settings/registrysettings.h"
#include "settings/settingsbackend.h"
#include "support/fontfixtures.h"
#include "support/user.h"

namespace tsy {
namespace {

using test::kDejaVu;
using test::kDroid;
using test::LoadManager;
using test::SavedBytes;

// Runs Before on the properties dialog, then presses OK (or Cancel).
class TPressing {
 public:
  explicit TPressing(std::function<void(TGlyphPropertiesForm&)> Before, bool Cancel = false) {
    FPrevious = TDialogTableEditor::SetRunner([Before, Cancel](QDialog& D) {
      auto& form = dynamic_cast<TGlyphPropertiesForm&>(D);
      if (Before) Before(form);
      auto* box = D.findChild<QDialogButtonBox*>();
      if (QPushButton* b = box->button(Cancel ? QDialogButtonBox::Cancel : QDialogButtonBox::Ok)) b->click();
      return D.result();
    });
  }
  ~TPressing() { TDialogTableEditor::SetRunner(FPrevious); }

 private:
  TDialogTableEditor::TRunner FPrevious;
};

// Messages of the mapping rules; sub-dialogs answered No, questions Yes.
struct TPromptLog {
  std::vector<std::string> Messages;
  TMappingPrompts Previous;
  TPromptLog() {
    Previous = SetMappingPrompts({[this](QWidget*, const QString& T) { Messages.push_back(T.toStdString()); },
                                  [](QWidget*, const QString&) { return true; },
                                  [](QDialog&) { return int(QDialog::Rejected); }});
  }
  ~TPromptLog() { SetMappingPrompts(Previous); }
};

QString RunProgram(const QString& Program, const QStringList& Args, int* Status) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(Program, Args);
  p.waitForFinished(300000);
  *Status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return QString::fromUtf8(p.readAll());
}

bool SelectPlatform(TGlyphPropertiesForm& Form, uint16_t Platform, uint16_t Encoding) {
  TPlatformList* list = Form.Platforms();
  for (int row = 0; row < list->count(); ++row) {
    list->setCurrentRow(row);
    const std::optional<TEncodingEntry> e = list->SelectedEntry();
    if (e && e->PlatformID == Platform && e->EncodingID == Encoding) return true;
  }
  return false;
}

struct TShown {
  int Glyph;
  const char* Type;
  const char* Before;
  const char* After;
  const char* BeforeX;
  const char* AfterX;
};

TEST(GlyphPropertiesForm, ShowsTypeWhiteSpaceAndPositions) {
  std::unique_ptr<TTrueTypeFontManager> m = LoadManager(kDejaVu);
  TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
  const TShown cases[] = {
      // "A": bounds 16..1384, lsb 16, advance 1401; Aacute and others use it.
      {36, "Simple with dependancy", "16", "17", "( x = 0 )", "( x = 1401) "},
      // "space": no outline, advance 651.
      {3, "Empty", "-", "-", "( x = 0 )", "( x = 651) "},
  };
  for (const TShown& c : cases) {
    SCOPED_TRACE(c.Glyph);
    TPressing look(
        [&](TGlyphPropertiesForm& F) {
          EXPECT_EQ(F.windowTitle(), "Properties");
          EXPECT_EQ(F.TypeLabel()->text(), c.Type);
          EXPECT_EQ(F.BeforeLabel()->text(), c.Before);
          EXPECT_EQ(F.AfterLabel()->text(), c.After);
          EXPECT_EQ(F.BeforeXLabel()->text(), c.BeforeX);
          EXPECT_EQ(F.AfterXLabel()->text(), c.AfterX);
          EXPECT_TRUE(F.NameBox()->isEnabled());
          // The white space follows the metrics fields as they are typed.
          F.LeftSideBearingField()->setText(QStringLiteral("50"));
          if (QString(c.Before) != "-") EXPECT_EQ(F.BeforeLabel()->text(), "50");
          EXPECT_EQ(F.BeforeXLabel()->text(), c.Glyph == 36 ? "( x = -34 )" : "( x = -50 )");
        },
        true);
    EXPECT_FALSE(EditGlyphProperties(*m, c.Glyph, settings, nullptr));
  }
  EXPECT_FALSE(m->History().CanUndo());
  {
    TPressing look([](TGlyphPropertiesForm& F) {
      EXPECT_EQ(F.NameBox()->currentText(), "A");
      for (int i = 0; i < 4; ++i) EXPECT_FALSE(F.BoundLabel(i)->text().isEmpty());
      EXPECT_EQ(F.BoundLabel(0)->text(), "16");    // XMin
      EXPECT_EQ(F.BoundLabel(2)->text(), "1384");  // XMax
    });
    EXPECT_FALSE(EditGlyphProperties(*m, 36, settings, nullptr));
  }
}

TEST(GlyphPropertiesForm, FontWithoutGlyphNamesDisablesTheNameField) {
  std::unique_ptr<TTrueTypeFontManager> m = LoadManager(kDroid);
  ASSERT_FALSE(m->Font().Post()->HasGlyphNames());
  TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
  const std::vector<uint8_t> before = SavedBytes(m->Font());
  TPressing ok([](TGlyphPropertiesForm& F) {
    EXPECT_FALSE(F.NameBox()->isEnabled());
    F.NameBox()->setEditText(QStringLiteral("renamed"));  // what a program could still put there
  });
  EXPECT_FALSE(EditGlyphProperties(*m, 34542, settings, nullptr));
  EXPECT_FALSE(m->History().CanUndo());
  EXPECT_TRUE(SavedBytes(m->Font()) == before);
}

// Looking at every platform line, including one whose subtable the font
// lacks, then OK: no level and not one byte changed.
TEST(GlyphPropertiesForm, OkAfterBrowsingEveryPlatformRecordsNothing) {
  std::unique_ptr<TTrueTypeFontManager> m = LoadManager(kDejaVu);
  // The Macintosh pair stays in the name table only.
  m->Font().Cmap()->DeleteSubTable(1, 0);
  const std::vector<uint8_t> before = SavedBytes(m->Font());
  TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
  bool sawNameOnly = false;
  TPressing ok([&](TGlyphPropertiesForm& F) {
    for (int row = 0; row < F.Platforms()->count(); ++row) {
      F.Platforms()->setCurrentRow(row);
      if (F.Editor().IsPending()) sawNameOnly = true;
    }
  });
  EXPECT_FALSE(EditGlyphProperties(*m, 36, settings, nullptr));
  EXPECT_TRUE(sawNameOnly);
  EXPECT_FALSE(m->History().CanUndo());
  EXPECT_TRUE(SavedBytes(m->Font()) == before);
  EXPECT_EQ(m->Font().Cmap()->FindSubTable(1, 0), nullptr);
}

TEST(GlyphPropertiesForm, RefusesCodesTheSubtableCannotHold) {
  std::unique_ptr<TTrueTypeFontManager> m = LoadManager(kDejaVu);
  TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
  TPromptLog prompts;
  struct Case {
    uint16_t Platform, Encoding;
    uint16_t Format;  // the format the subtable is given first (0: as it is)
    const char* Code;
  };
  // (3, 1) is format 4; the Macintosh subtable turned into format 0 keeps
  // its codes below 256.
  const Case cases[] = {{3, 1, 0, "0x1F600"}, {3, 1, 0, "65535"}, {1, 0, 0, "$10000"}, {1, 0, 0, "256"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Code);
    prompts.Messages.clear();
    TPressing ok([&](TGlyphPropertiesForm& F) {
      ASSERT_TRUE(SelectPlatform(F, c.Platform, c.Encoding));
      if (c.Platform == 1) {
        const int index = F.FormatBox()->findData(0);
        ASSERT_GE(index, 0);
        F.cbEncodingFormatChange(index);
        ASSERT_EQ(F.Editor().Subtable()->Format, 0);
      }
      const int rows = F.MappingList()->topLevelItemCount();
      F.ValueField()->setText(QString::fromLatin1(c.Code));
      F.AddButton()->click();
      EXPECT_EQ(F.MappingList()->topLevelItemCount(), rows);
      // Taking the format change back for the Macintosh subtable is not
      // possible from here; Cancel below drops it with everything else.
    }, true);
    EXPECT_FALSE(EditGlyphProperties(*m, 36, settings, nullptr));
    ASSERT_EQ(prompts.Messages.size(), 1u);
    EXPECT_FALSE(prompts.Messages[0].empty());
  }
  // The messages are the character mapping dialog's.
  TTableCmap copy;
  copy.Assign(*m->Font().Cmap());
  TCharacterMappingEditor editor(copy);
  editor.SelectSubtable(3, 1);
  prompts.Messages.clear();
  TPressing ok([](TGlyphPropertiesForm& F) {
    ASSERT_TRUE(SelectPlatform(F, 3, 1));
    F.AddCharacter(0x1F600);
  }, true);
  EditGlyphProperties(*m, 36, settings, nullptr);
  ASSERT_EQ(prompts.Messages.size(), 1u);
  EXPECT_EQ(prompts.Messages[0], editor.CheckAdd(36, 0x1F600).Message);
  EXPECT_FALSE(m->History().CanUndo());
}

TEST(GlyphPropertiesForm, NameFieldTakesPostScriptCharactersOnly) {
  std::unique_ptr<TTrueTypeFontManager> m = LoadManager(kDejaVu);
  TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
  TPressing ok([](TGlyphPropertiesForm& F) {
    QLineEdit* edit = F.NameBox()->lineEdit();
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("a b(c)[d]{e}<f>/g%hi"));
    EXPECT_EQ(edit->text(), "abcdefghi");
    edit->clear();
    QTest::keyClicks(edit, QString(70, QLatin1Char('x')));
    EXPECT_EQ(edit->text(), QString(63, QLatin1Char('x')));
  });
  ASSERT_TRUE(EditGlyphProperties(*m, 36, settings, nullptr));
  EXPECT_EQ(m->Font().Post()->GetName(36), std::string(63, 'x'));
}

// A name typed empty or taken from another glyph is refused with a message
// naming that glyph; the dialog stays and the font keeps its names.
TEST(GlyphPropertiesForm, RefusesAnEmptyOrDuplicateName) {
  std::unique_ptr<TTrueTypeFontManager> m = LoadManager(kDejaVu);
  TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
  const std::string other = m->Font().Post()->GetName(37);  // "B"
  ASSERT_EQ(other, "B");
  const std::vector<uint8_t> before = SavedBytes(m->Font());
  struct TCase {
    QString Typed;
    std::string Message;
  } cases[] = {{QString(), "The glyph needs a name: the name field is empty."},
               {QStringLiteral("B"), "The name \"B\" is already the name of glyph 37. Every glyph needs a name of "
                                     "its own."}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Message);
    TPromptLog prompts;
    bool stayed = false;
    TPressing ok([&](TGlyphPropertiesForm& F) {
      QLineEdit* edit = F.NameBox()->lineEdit();
      QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(edit, Qt::Key_Backspace);
      if (!c.Typed.isEmpty()) QTest::keyClicks(edit, c.Typed);
      F.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
      stayed = F.isVisible() || F.result() != QDialog::Accepted;
    });
    EXPECT_FALSE(EditGlyphProperties(*m, 36, settings, nullptr));
    EXPECT_TRUE(stayed);
    ASSERT_EQ(prompts.Messages.size(), 2u);  // refused at each OK press
    EXPECT_EQ(prompts.Messages[0], c.Message);
  }
  EXPECT_EQ(m->Font().Post()->GetName(36), "A");
  EXPECT_FALSE(m->History().CanUndo());
  EXPECT_TRUE(SavedBytes(m->Font()) == before);
}

// A fraction left in the advance width when OK acts from the field
// (Return) is taken toward 0.
TEST(GlyphPropertiesForm, FractionalAdvanceIsTakenTowardZero) {
  std::unique_ptr<TTrueTypeFontManager> m = LoadManager(kDejaVu);
  TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
  TPressing ok([](TGlyphPropertiesForm& F) { F.AdvanceWidthField()->setText(QStringLiteral("1500.9")); });
  ASSERT_TRUE(EditGlyphProperties(*m, 36, settings, nullptr));
  EXPECT_EQ(m->Font().Hmtx()->AdvanceWidth(36), 1500);
}

// Advance width, name and a new character of "A" as a save leaves them for
// fontTools and FreeType; one level, undone exactly.
TEST(GlyphPropertiesForm, EditsAsFontToolsAndFreeTypeReadThemAfterSave) {
  for (const test::TInput way : test::kBothInputs) {
    SCOPED_TRACE(test::InputName(way));
    const test::TUser user(way);
    std::unique_ptr<TTrueTypeFontManager> m = LoadManager(kDejaVu);
    const std::vector<uint8_t> before = SavedBytes(m->Font());
    TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
    TPromptLog prompts;
    test::TUserRun run(user, [&](QDialog& D) {
      auto& F = dynamic_cast<TGlyphPropertiesForm&>(D);
      user.TypeOver(F.AdvanceWidthField(), QStringLiteral("1500"));
      user.TypeOver(F.NameBox()->lineEdit(), QStringLiteral("A.test"));
      user.ChooseTab(F.Pages(), 1);
      ASSERT_EQ(F.Pages()->currentIndex(), 1);
      // The UCS-4 subtable: the one fontTools and FreeType prefer.
      user.Choose(F.Platforms(), test::LineOf(F.Platforms(), {3, 10}));
      ASSERT_EQ(F.Editor().EncodingID(), 10);
      user.TypeOver(F.ValueField(), QStringLiteral("U+E000"));
      user.Press(F.AddButton());
      ASSERT_EQ(F.MappingList()->topLevelItemCount(), 2);  // U+0041 and U+E000
    });
    ASSERT_TRUE(EditGlyphProperties(*m, 36, settings, nullptr));
    EXPECT_TRUE(prompts.Messages.empty());
    EXPECT_EQ(m->History().UndoCaption(), "Glyph $0024 - Edit Glyph Properties");
    EXPECT_EQ(m->Font().Hmtx()->AdvanceWidth(36), 1500);
    EXPECT_EQ(m->Font().Hmtx()->LeftSideBearing(36), 16);
    m->Undo();
    EXPECT_TRUE(SavedBytes(m->Font()) == before);
    m->Redo();

    const QString file =
        QDir::tempPath() + "/tsy-glyphprops-" + QString::number(QCoreApplication::applicationPid()) + ".ttf";
    m->SaveFontFile(file.toStdString(), settings);
    int status = -1;
    const QString out =
        RunProgram(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral("-c"),
                    QStringLiteral("import sys\nfrom fontTools.ttLib import TTFont\nf=TTFont(sys.argv[1])\n"
                                   "n=f.getGlyphOrder()[36]\nc=f['cmap'].getBestCmap()\n"
                                   "print(n, f['hmtx'][n][0], f['hmtx'][n][1], c[0xE000], c[0x41])"),
                    file},
                   &status);
    EXPECT_EQ(status, 0) << out.toStdString();
    EXPECT_EQ(out.trimmed().toStdString(), "A.test 1500 16 A.test A.test");
    FT_Library library;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face;
    ASSERT_EQ(FT_New_Face(library, file.toUtf8().constData(), 0, &face), 0);
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    EXPECT_EQ(FT_Get_Char_Index(face, 0xE000), 36u);
    ASSERT_EQ(FT_Load_Glyph(face, 36, FT_LOAD_NO_SCALE), 0);
    EXPECT_EQ(face->glyph->metrics.horiAdvance, 1500);
    char name[64] = {};
    FT_Get_Glyph_Name(face, 36, name, sizeof name);
    EXPECT_STREQ(name, "A.test");
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    QFile::remove(file);
  }
}

}  // namespace
}  // namespace tsy
