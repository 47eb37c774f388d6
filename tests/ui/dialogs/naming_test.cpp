// The naming dialogs and the naming wizard through their widgets, on real
// fonts, checked against what FreeType reads from the saved file.
#include <ft2build.h>
#include <gtest/gtest.h>

#include <QScrollBar>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H

#include "controls/platformlist.h"
#include "dialogs/addlocallanguagedataform.h"
#include "dialogs/advancededitform.h"
#include "dialogs/advancednamingform.h"
#include "dialogs/autonameform.h"
#include "dialogs/dialogtableeditor.h"
#include "dialogs/namingfieldedit.h"
#include "dialogs/namingform.h"
#include "dialogs/namingrows.h"
#include "document/fontmanager.h"
#include "document/newfont.h"
#include "document/openfont.h"
#include "document/tablesnapshot.h"
#include "fontfile/tables/name.h"
#include "fontfile/truetypefont.h"
#include "naming/autonaming.h"
#include "naming/nametext.h"
#include "naming/subfamily.h"
#include "settings/registrysettings.h"
#include "settings/settingsbackend.h"
#include "support/click.h"
#include "support/user.h"
#include "support/fontfixtures.h"

namespace tsy {
namespace {

using namespace test;

const char* const kFreeSerifBoldItalic = "/usr/share/fonts/truetype/freefont/FreeSerifBoldItalic.ttf";

// Raw bytes of the font's name table, compared before and after an edit to prove that nothing was
// written.
std::vector<uint8_t> NameBytes(const TTrueTypeFont& Font) { return TableBytes(*Font.FindTable("name")); }

// Runs the top-level dialog through Body and the nested ones through Nested
// (both default to pressing OK).
class TAnswering {
 public:
  using TBody = std::function<void(QDialog&)>;
  // Each run first calls the given body; if that left the dialog hidden and without a result, OK
  // of its button box is clicked, when there is one. The returned result is what the dialog code
  // sees as the run's outcome.
  explicit TAnswering(TBody Body = {}, TBody Nested = {}) {
    auto press = [](QDialog& D, const TBody& B) {
      if (B) B(D);
      if (D.result() == 0 && D.isVisible() == false) {
        if (auto* box = D.findChild<QDialogButtonBox*>())
          if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) ok->click();
      }
      return D.result();
    };
    // Body and Nested are captured by copy; the runners they replace are kept so the destructor
    // can put them back.
    FPrevious = TDialogTableEditor::SetRunner([=](QDialog& D) { return press(D, Body); });
    FPreviousNested = TNamingHooks::SetRunner([=](QDialog& D) { return press(D, Nested); });
    // Captures this, so warnings land in Warnings instead of a message box; the object has to
    // outlive every dialog run in its scope.
    FPreviousWarning = TNamingHooks::SetWarning([this](QWidget*, const QString& T) { Warnings << T; });
  }
  // Restores all three hooks, so later tests run dialogs the way they did before this object was
  // made.
  ~TAnswering() {
    TDialogTableEditor::SetRunner(FPrevious);
    TNamingHooks::SetRunner(FPreviousNested);
    TNamingHooks::SetWarning(FPreviousWarning);
  }
  QStringList Warnings;

 private:
  TDialogTableEditor::TRunner FPrevious;
  TNamingHooks::TRunner FPreviousNested;
  TNamingHooks::TWarning FPreviousWarning;
};

// FreeType's view of a saved font's name records: (platform, encoding,
// language, id) -> raw bytes.
struct TFtName {
  uint16_t Platform, Encoding, Language, Id;
  std::string Bytes;
};
// Opens face 0 of File with FreeType and copies every name record it can read. When the file
// cannot be opened, one test failure is recorded and the list comes back empty; PostScript, when
// given, gets the PostScript name.
std::vector<TFtName> FreeTypeNames(const std::string& File, std::string* PostScript = nullptr) {
  FT_Library lib;
  EXPECT_EQ(FT_Init_FreeType(&lib), 0);
  FT_Face face;
  std::vector<TFtName> out;
  if (FT_New_Face(lib, File.c_str(), 0, &face) == 0) {
    for (FT_UInt i = 0; i < FT_Get_Sfnt_Name_Count(face); ++i) {
      FT_SfntName n;
      if (FT_Get_Sfnt_Name(face, i, &n) == 0)
        out.push_back({n.platform_id, n.encoding_id, n.language_id, n.name_id,
                       std::string(reinterpret_cast<const char*>(n.string), n.string_len)});
    }
    // FreeType can return a null name; it becomes an empty string here.
    if (PostScript) *PostScript = FT_Get_Postscript_Name(face) ? FT_Get_Postscript_Name(face) : "";
    FT_Done_Face(face);
  } else {
    ADD_FAILURE() << "FreeType cannot open " << File;
  }
  FT_Done_FreeType(lib);
  return out;
}

std::u16string Utf16Be(const std::string& B) {
  std::u16string s;
  for (size_t i = 0; i + 1 < B.size(); i += 2) s.push_back(char16_t(uint8_t(B[i]) << 8 | uint8_t(B[i + 1])));
  return s;
}

// The first record matching all four keys, or nullptr.
const TFtName* FindFt(const std::vector<TFtName>& Names, uint16_t P, uint16_t E, uint16_t L, uint16_t Id) {
  for (const TFtName& n : Names)
    if (n.Platform == P && n.Encoding == E && n.Language == L && n.Id == Id) return &n;
  return nullptr;
}

// Saved with fresh in-memory settings, so the output does not depend on any stored settings.
void Save(TTrueTypeFontManager& M, const std::string& File) {
  TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
  M.SaveFontFile(File, settings);
}

TNamingForm* AsNaming(QDialog& D) { return qobject_cast<TNamingForm*>(&D); }

// Matches the language ID kept in each item's UserRole data; if none matches, the selection is
// left as it was.
void SelectLanguage(TNamingForm& F, uint16_t Language) {
  for (int i = 0; i < F.Languages()->count(); ++i)
    if (F.Languages()->item(i)->data(Qt::UserRole).toUInt() == Language) F.Languages()->setCurrentRow(i);
}

// Typed one character at a time as key events carrying text (QTest's key
// clicks know only the ASCII keys).
void Type(QLineEdit* Field, const QString& Text) {
  // Focus comes first so the field takes the key events as if typed.
  Field->setFocus();
  for (int i = 0; i < Text.size(); ++i) {
    // A surrogate pair goes out as one event carrying both units, so the field never gets half a
    // character; the loop then skips the low half.
    const int n = Text[i].isHighSurrogate() && i + 1 < Text.size() ? 2 : 1;
    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, Text.mid(i, n));
    QApplication::sendEvent(Field, &key);
    i += n - 1;
  }
}

}  // namespace

TEST(NamingForm, OkWithoutAnEditRecordsNothingOnRealFonts) {
  // DejaVu Sans' licence (ID 13) has 4,765 characters: far above the
  // advanced fields' typing limit of 1,024.
  for (const char* file : {kDejaVu, kFreeSerif, "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
                           "/usr/share/fonts/truetype/freefont/FreeSansBold.ttf"}) {
    SCOPED_TRACE(file);
    auto m = LoadManager(file);
    const std::vector<uint8_t> before = NameBytes(m->Font());
    // Counts nested advanced naming dialogs; it has to end above zero, or the loop never reached
    // the Advanced button.
    int advancedShown = 0;
    TAnswering answer(
        [](QDialog& D) {
          TNamingForm* f = AsNaming(D);
          ASSERT_NE(f, nullptr);
          // Every platform and every language, each with Advanced opened and confirmed.
          for (int p = 0; p < f->Platforms()->count(); ++p) {
            f->Platforms()->setCurrentRow(p);
            for (int l = 0; l < f->Languages()->count(); ++l) {
              f->Languages()->setCurrentRow(l);
              f->AdvancedButton()->click();
            }
          }
        },
        [&](QDialog& D) { advancedShown += qobject_cast<TAdvancedNamingForm*>(&D) != nullptr; });
    TDialogTableEditor editor(nullptr, TRegistrySettings::Instance());
    // False here means the edit recorded nothing, which the undo history and the unchanged bytes
    // confirm.
    EXPECT_FALSE(m->EditNaming(editor));
    EXPECT_FALSE(m->History().CanUndo());
    EXPECT_TRUE(NameBytes(m->Font()) == before);
    EXPECT_GT(advancedShown, 0);
    EXPECT_TRUE(answer.Warnings.isEmpty());
  }
  // The licence is still whole in the saved file.
  auto m = LoadManager(kDejaVu);
  QTemporaryDir dir;
  const std::string out = (dir.path() + "/d.ttf").toStdString();
  Save(*m, out);
  const std::vector<TFtName> names = FreeTypeNames(out);
  const TFtName* licence = FindFt(names, 3, 1, 0x409, 13);
  ASSERT_NE(licence, nullptr);
  // Two bytes per UTF-16 unit: 4,765 units are 9,530 bytes.
  EXPECT_EQ(licence->Bytes.size(), 2u * 4765u);
}

// By keyboard and by mouse: the platform chosen lists its languages, Add
// offers only what is missing, a box ticked stores its field, and Delete
// on the last line moves to the new last one.
TEST(NamingForm, ListsPlatformsAndLanguagesAndAddsAndDeletes) {
  // The whole test runs once by keyboard and once by mouse.
  for (const TInput way : kBothInputs) {
    SCOPED_TRACE(InputName(way));
    const TUser user(way);
    auto m = LoadManager(kFreeSerif);
    TTableName name;
    name.Assign(*m->Font().Name());
    TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
    TPlatformInformation info;
    TNamingForm f(name, m->Font().Cmap(), info, settings);
    // Every platform line is readable whole, without a horizontal scroll bar.
    ASSERT_TRUE(test::ShowActive(&f));
    EXPECT_FALSE(f.Platforms()->horizontalScrollBar()->isVisible());
    // LineOf gives the row of the (3,1) entry in the platform list.
    user.Choose(f.Platforms(), LineOf(f.Platforms(), {3, 1}));
    // fontTools lists 31 languages for (3,1) in FreeSerif.
    EXPECT_EQ(f.Languages()->count(), 31);
    // Languages are listed in case-insensitive order of their text.
    for (int i = 1; i < f.Languages()->count(); ++i)
      EXPECT_LE(QString::compare(f.Languages()->item(i - 1)->text(), f.Languages()->item(i)->text(),
                                 Qt::CaseInsensitive),
                0);
    // Add offers only what is missing; the new language is selected and empty.
    TNamingHooks::TRunner previous = TNamingHooks::SetRunner([&](QDialog& D) {
      auto* add = qobject_cast<TAddLocalLanguageDataForm*>(&D);
      EXPECT_TRUE(test::ShowActive(add));
      // It offers the 104 languages out of 135 that the platform does not have yet.
      EXPECT_EQ(add->List()->count(), 135 - 31);
      // OK stays disabled until a language is chosen.
      EXPECT_FALSE(add->OkButton()->isEnabled());
      const QList<QListWidgetItem*> hits = add->List()->findItems("Afrikaans - South Africa", Qt::MatchExactly);
      EXPECT_EQ(hits.size(), 1);
      user.Choose(add->List(), add->List()->row(hits.first()));
      EXPECT_TRUE(add->OkButton()->isEnabled());
      user.Ok(*add);
      return add->result();
    });
    user.Press(f.AddButton());
    TNamingHooks::SetRunner(previous);
    EXPECT_EQ(f.Languages()->count(), 32);
    ASSERT_NE(f.Languages()->currentItem(), nullptr);
    EXPECT_EQ(f.Languages()->currentItem()->text(), "Afrikaans - South Africa");
    // The new language starts with field 1 unticked and showing the placeholder text.
    EXPECT_FALSE(f.Rows().Find(1)->Box->isChecked());
    EXPECT_EQ(f.Rows().Find(1)->Field->text(), "not included.");
    // Ticking a box stores the field's text as it stands.
    user.Press(f.Rows().Find(7)->Box);
    EXPECT_EQ(name.FindPlatform(3, 1)->FindLanguage(0x0436)->FindName(7)->Text, u"not included.");
    // Deleting the last line selects the new last one.
    const int last = f.Languages()->count() - 1;
    user.Choose(f.Languages(), last);
    const QString before = f.Languages()->item(last - 1)->text();
    user.Press(f.DeleteButton());
    ASSERT_NE(f.Languages()->currentItem(), nullptr);
    EXPECT_EQ(f.Languages()->currentItem()->text(), before);
  }
}

// The settings select the (3,1) English record, so the form opens on the 40-character family name.
// Unedited it is kept whole; after the emoji is typed at unit 30, the pair is dropped whole rather
// than split, leaving 30 units in the table and in the field.
TEST(NamingForm, FamilyNameIsCutOnlyWhenEditedAndNeverInsideAPair) {
  TTableName name;
  const std::u16string forty(40, u'F');
  name.Names.SetName(3, 1, forty, 1, 1033);
  TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
  settings.SetFindPlatformID(3);
  settings.SetFindPlatformSpecificEncodingID(1);
  settings.SetFindLanguageID(1033);
  TPlatformInformation info;
  TNamingForm f(name, nullptr, info, settings);
  TNamingFieldEdit* family = f.Rows().Find(1)->Field;
  ASSERT_EQ(family->text().size(), 40);
  f.UpdateNaming();  // untouched: kept whole
  EXPECT_EQ(name.FindPlatform(3, 1)->FindLanguage(1033)->FindName(1)->Text, forty);
  // Typing an emoji at position 30 puts a pair at units 30 and 31: cut before it.
  family->setCursorPosition(30);
  Type(family, QString::fromUtf16(u"\U0001F600"));
  f.UpdateNaming();
  EXPECT_EQ(name.FindPlatform(3, 1)->FindLanguage(1033)->FindName(1)->Text, std::u16string(30, u'F'));
  EXPECT_EQ(family->text(), QString(30, QLatin1Char('F')));
}

// The limit stops typing only: text set from code may exceed it, Backspace still shrinks it, and a
// key press marks the field edited. With limit 0, typing is not limited. On platform 3, Latin-1
// characters stay as typed and others show as a backslash with four hex digits. On platform 1, the
// euro shows as U+00A4 and Ł as '?'.
TEST(NamingForm, FieldsLimitTypingOnlyAndEscapeTypedCharacters) {
  TNamingFieldEdit field;
  field.SetPlatform(3);
  field.SetTypingLimit(5);
  field.SetFieldText(QStringLiteral("abcdefgh"));  // longer than the limit: kept
  EXPECT_EQ(field.text(), "abcdefgh");
  field.setCursorPosition(8);
  Type(&field, QStringLiteral("x"));
  EXPECT_EQ(field.text(), "abcdefgh");  // cannot grow
  QTest::keyClick(&field, Qt::Key_Backspace);
  EXPECT_EQ(field.text(), "abcdefg");  // can shrink
  EXPECT_TRUE(field.Edited());
  field.SetFieldText(QString());
  field.SetTypingLimit(0);
  Type(&field, QString::fromUtf16(u"\u0141\u00F3d\u017A"));
  EXPECT_EQ(field.text(), QString::fromLatin1("\\0141\xF3" "d\\017A"));
  TNamingFieldEdit mac;
  mac.SetPlatform(1);
  Type(&mac, QString::fromUtf16(u"\u20AC\u0141"));
  EXPECT_EQ(mac.text(), QString::fromLatin1("\xA4?"));
}

// Loading strips the BOM and turns the text into field form, with non-Latin-1 characters as \XXXX
// and each backslash doubled; FieldToEscaped and EscapedToNameText turn it back. Saving writes
// UTF-8 with no BOM, so the saved bytes are the input minus its first three.
TEST(AdvancedEditForm, LoadsPlainTextAndSavesUtf8Atomically) {
  QTemporaryDir dir;
  const QString in = dir.path() + "/in.txt";
  // "© Łódź C:\Fonts\ABCD" in UTF-8 with a BOM, over two lines.
  const QByteArray text = QByteArray("\xEF\xBB\xBF") + QString::fromUtf16(u"\u00A9 \u0141\u00F3d\u017A\r\nC:\\Fonts\\ABCD").toUtf8();
  {
    QFile f(in);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  QStringList warnings;
  auto previous = TNamingHooks::SetWarning([&](QWidget*, const QString& T) { warnings << T; });
  TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
  TAdvancedEditForm form("Copyright Notice", "old", 3, settings);
  ASSERT_TRUE(form.LoadFile(in));
  EXPECT_EQ(form.Text(), QString::fromLatin1("\xA9 \\0141\xF3" "d\\017A\r\nC:\\\\Fonts\\\\ABCD"));
  EXPECT_EQ(EscapedToNameText(FieldToEscaped(form.Text()), 3), u"\u00A9 \u0141\u00F3d\u017A\r\nC:\\Fonts\\ABCD");
  const QString out = dir.path() + "/out.txt";
  ASSERT_TRUE(form.SaveFile(out));
  QFile saved(out);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), text.mid(3));
  // A file above 64 KiB is refused and the memo keeps its text.
  const QString big = dir.path() + "/big.txt";
  {
    QFile f(big);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // One byte over kMaxNamingFieldFile.
    f.write(QByteArray(kMaxNamingFieldFile + 1, 'a'));
  }
  EXPECT_FALSE(form.LoadFile(big));
  // A single warning for the refusal, and the memo still starts with the © loaded before.
  EXPECT_EQ(warnings.size(), 1);
  EXPECT_TRUE(form.Text().startsWith(QChar(0xA9)));
  // Untouched, the text keeps its own line ends.
  TAdvancedEditForm untouched("Trademark", "a\nb", 3, settings);
  EXPECT_EQ(untouched.Text(), "a\nb");
  TNamingHooks::SetWarning(previous);
}

// Row 0's More button opens the memo, the nested answer presses Load, and the chooser hands it the
// prepared file; TAnswering then confirms both dialogs with OK. The backslash in the text has to
// reach the file as a single one.
TEST(NamingForm, LoadedCopyrightReachesTheSavedFont) {
  auto m = LoadManager(kDejaVu);
  QTemporaryDir dir;
  const QString in = dir.path() + "/c.txt";
  const std::u16string plain = u"\u00A9 \u0141 a\\b";
  {
    QFile f(in);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QString::fromStdU16String(plain).toUtf8());
  }
  auto chooser = TNamingHooks::SetFileChooser([&](QWidget*, bool, const QString&) { return in; });
  TAnswering answer(
      [](QDialog& D) {
        TNamingForm* f = AsNaming(D);
        f->Platforms()->SelectEntry({3, 1});
        SelectLanguage(*f, 1033);
        f->Rows().Find(0)->More->click();
      },
      [](QDialog& D) {
        if (auto* memo = qobject_cast<TAdvancedEditForm*>(&D)) memo->LoadButton()->click();
      });
  TDialogTableEditor editor(nullptr, TRegistrySettings::Instance());
  EXPECT_TRUE(m->EditNaming(editor));
  TNamingHooks::SetFileChooser(chooser);
  EXPECT_EQ(m->History().UndoCaption(), "Edit Naming");
  const std::string out = (dir.path() + "/c.ttf").toStdString();
  Save(*m, out);
  const std::vector<TFtName> names = FreeTypeNames(out);
  const TFtName* copyright = FindFt(names, 3, 1, 0x409, 0);
  ASSERT_NE(copyright, nullptr);
  EXPECT_EQ(Utf16Be(copyright->Bytes), plain);
  // ots-sanitize has to accept the saved font; its error output is shown when it does not.
  QProcess ots;
  ots.start("ots-sanitize", {QString::fromStdString(out), dir.path() + "/ots.ttf"});
  ASSERT_TRUE(ots.waitForFinished(60000));
  EXPECT_EQ(ots.exitCode(), 0) << ots.readAllStandardError().toStdString();
}

// Renaming DejaVu Sans to "Walk Sans" in its English Windows record offers
// the same change for the typographic family and the Macintosh records;
// after Yes fontconfig finds only the new family.
TEST(NamingForm, RenamedFamilyReachesTheOtherRecordsAfterYes) {
  // Run once answering Yes and once answering No to the family question.
  for (const bool yes : {true, false}) {
    SCOPED_TRACE(yes);
    auto m = LoadManager(kDejaVu);
    QStringList questions;
    auto previousQuestion = TNamingHooks::SetQuestion([&](QWidget*, const QString& T) {
      questions << T;
      return yes;
    });
    TAnswering answer([](QDialog& D) {
      TNamingForm* f = AsNaming(D);
      f->Platforms()->SelectEntry({3, 1});
      SelectLanguage(*f, 1033);
      QLineEdit* family = f->Rows().Find(1)->Field;
      family->setFocus();
      // Ctrl+A and Backspace clear the field before the new family is typed.
      QTest::keyClick(family, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(family, Qt::Key_Backspace);
      QTest::keyClicks(family, QStringLiteral("Walk Sans"));
      QTest::keyClick(family, Qt::Key_Return);
    });
    TDialogTableEditor editor(nullptr, TRegistrySettings::Instance());
    EXPECT_TRUE(m->EditNaming(editor));
    TNamingHooks::SetQuestion(previousQuestion);
    // Exactly one question, and its text counts the five other records that still carry the old
    // family.
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0].toStdString(),
              "5 other name record(s) still give the family \"DejaVu Sans\" (typographic names, other languages or "
              "platforms). Change them to \"Walk Sans\" as well?");
    QTemporaryDir dir;
    const std::string out = (dir.path() + "/w.ttf").toStdString();
    Save(*m, out);
    QProcess scan;
    scan.start("fc-scan", {QStringLiteral("--format"), QStringLiteral("%{family}"), QString::fromStdString(out)});
    ASSERT_TRUE(scan.waitForFinished(60000));
    // After No, fontconfig lists the old and the new family, in that order, since the other
    // records keep the old one.
    EXPECT_EQ(QString::fromUtf8(scan.readAllStandardOutput()).toStdString(),
              yes ? "Walk Sans" : "DejaVu Sans,Walk Sans");
  }
}

// 40,000 UTF-16 units are 80,000 bytes, beyond what a name record's 16-bit length can hold, so
// accept() keeps the dialog open (result 0) and warns once, naming the field.
TEST(NamingForm, OkRefusesAStringTooLongForItsRecord) {
  TTableName name;
  name.Names.SetName(3, 1, u"x", 0, 1033);
  TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
  settings.SetFindLanguageID(1033);
  TPlatformInformation info;
  QStringList warnings;
  auto previous = TNamingHooks::SetWarning([&](QWidget*, const QString& T) { warnings << T; });
  TNamingForm f(name, nullptr, info, settings);
  TNamingFieldEdit* copyright = f.Rows().Find(0)->Field;
  copyright->setText(QString(40000, QLatin1Char('c')));  // 80,000 bytes as UTF-16
  // Marked edited, as typing would mark it; setText from code does not.
  copyright->SetEdited(true);
  f.accept();
  EXPECT_EQ(f.result(), 0);
  ASSERT_EQ(warnings.size(), 1);
  EXPECT_TRUE(warnings.first().contains("Include copyright notice:"));
  TNamingHooks::SetWarning(previous);
}

TEST(AutoNameForm, WizardOnFreeSerifBoldItalicLocalizesTheStyle) {
  // The style chosen away and back, Next and Finish pressed: by keyboard and by mouse.
  for (const TInput way : kBothInputs) {
    SCOPED_TRACE(InputName(way));
    const TUser user(way);
    auto m = LoadManager(kFreeSerifBoldItalic);
    TTableName before;
    before.Assign(*m->Font().Name());
    // The style is moved away and back to check that Bold Italic can be chosen again, then the
    // first Next opens page 1 with the PostScript name built from family and style, and the second
    // one finishes.
    TAnswering answer([&](QDialog& D) {
      auto* w = qobject_cast<TAutoNameForm*>(&D);
      ASSERT_NE(w, nullptr);
      ASSERT_TRUE(test::ShowActive(w));
      EXPECT_EQ(w->StyleList()->currentText(), "Bold Italic");
      EXPECT_EQ(w->FamilyField()->text(), "FreeSerif");
      const int boldItalic = w->StyleList()->currentIndex();
      user.Choose(w->StyleList(), boldItalic == 0 ? 1 : 0);
      EXPECT_NE(w->StyleList()->currentText(), "Bold Italic");
      user.Choose(w->StyleList(), boldItalic);
      EXPECT_EQ(w->StyleList()->currentText(), "Bold Italic");
      user.Press(w->NextButton());
      EXPECT_EQ(w->Page(), 1);
      EXPECT_EQ(w->PostScriptField()->text(), "FreeSerif-BoldItalic");
      user.Press(w->NextButton());  // Finish
      EXPECT_FALSE(w->isVisible());
    });
    TDialogTableEditor editor(nullptr, TRegistrySettings::Instance());
    EXPECT_TRUE(m->AutomaticNaming(editor));
    EXPECT_EQ(m->History().UndoCaption(), "Automatic Naming");
    const TTableName& after = *m->Font().Name();
    const TFontSubfamilyNames& words = TFontSubfamilyNames::Instance();
    int localized = 0;
    // Every non-English (3,1) language: with style words for it, its subfamily (2) is entry word 3
    // and its full name (4) is "FreeSerif " plus that word; without them, both keep the English
    // style; every other ID keeps its text.
    for (const auto& lang : before.FindPlatform(3, 1)->Languages) {
      const uint16_t id = lang->LanguageID;
      if (id == 1033) continue;
      const TNameLanguageList* now = after.FindPlatform(3, 1)->FindLanguage(id);
      ASSERT_NE(now, nullptr);
      for (const auto& field : lang->Fields) {
        std::u16string text;
        ASSERT_TRUE(now->GetName(field->NameID, text));
        const TFontSubfamily* entry = words.Find(id);
        if (entry && field->NameID == 2) {
          EXPECT_EQ(text, entry->Words[3]) << id;
          ++localized;
        } else if (entry && field->NameID == 4) {
          EXPECT_EQ(text, u"FreeSerif " + entry->Words[3]) << id;
        } else if (field->NameID == 2) {  // no style words for the language: the English style
          EXPECT_EQ(text, u"Bold Italic") << id;
        } else if (field->NameID == 4) {
          EXPECT_EQ(text, u"FreeSerif Bold Italic") << id;
        } else {
          EXPECT_EQ(text, field->Text) << id << " " << field->NameID;
        }
      }
    }
    // More than three languages have to have got a localized style.
    EXPECT_GT(localized, 3);
    // Finishing again gives the same table: nothing more is recorded.
    EXPECT_FALSE(m->AutomaticNaming(editor));
  }
}

TEST(AutoNameForm, PostScriptFieldIsCheckedAtFinish) {
  auto m = LoadManager(kDejaVu);
  TTableName name;
  name.Assign(*m->Font().Name());
  TAutoNaming naming(name);
  TAutoNameForm w(naming, m->Font(), true, 1033, 0);
  // Next depends on the family field: blank or whitespace-only turns it off.
  EXPECT_TRUE(w.NextButton()->isEnabled());
  w.FamilyField()->setText("   ");
  EXPECT_FALSE(w.NextButton()->isEnabled());
  w.FamilyField()->setText("My Sans");
  w.Next();
  QStringList warnings, questions;
  auto pw = TNamingHooks::SetWarning([&](QWidget*, const QString& T) { warnings << T; });
  auto pq = TNamingHooks::SetQuestion([&](QWidget*, const QString& T) {
    questions << T;
    return true;
  });
  // A blank PostScript name is refused with one warning.
  w.PostScriptField()->setText(" ");
  w.Finish();
  EXPECT_EQ(warnings, QStringList{"The postscript field has to be filled."});
  // Characters not allowed in a PostScript name raise one question; after Yes the field shows the
  // cleaned "MySans", but this Finish still does not accept.
  w.PostScriptField()->setText("My(Sans)/\\0141");
  w.Finish();
  EXPECT_EQ(questions.size(), 1);
  EXPECT_EQ(w.PostScriptField()->text(), "MySans");
  EXPECT_EQ(w.result(), 0);
  // The third Finish, with a valid name, accepts and writes name ID 6 of (3,1) English.
  w.Finish();
  EXPECT_EQ(w.result(), int(QDialog::Accepted));
  std::u16string ps;
  EXPECT_TRUE(name.FindPlatform(3, 1)->GetName(1033, 6, ps));
  EXPECT_EQ(ps, u"MySans");
  TNamingHooks::SetWarning(pw);
  TNamingHooks::SetQuestion(pq);
}

TEST(NewFont, MySansBoldItalicAsFontconfigAndFreeTypeSeeIt) {
  TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
  auto m = std::make_unique<TTrueTypeFontManager>();
  LoadFontWithSettings(m->Font(), TemplateFontFileName(TTemplateKind::Unicode), settings);
  const TDefaultNamingTexts texts = TDefaultNamingTexts::FromSettings(settings);
  // A new font from the Unicode template, named "My Sans" in style Bold Italic with the default
  // texts from settings.
  EXPECT_EQ(ApplyNewFontValues(m->Font(), "My Sans", "Bold Italic", 0, &texts), 3);
  QTemporaryDir dir;
  const std::string out = (dir.path() + "/MySans.ttf").toStdString();
  Save(*m, out);
  std::string ps;
  const std::vector<TFtName> names = FreeTypeNames(out, &ps);
  EXPECT_EQ(ps, "MySans-BoldItalic");
  // The default copyright, decoded from the settings' UTF-8: one "©".
  const TFtName* copyright = FindFt(names, 3, 1, 0x409, 0);
  ASSERT_NE(copyright, nullptr);
  EXPECT_EQ(Utf16Be(copyright->Bytes).rfind(u"Typeface \u00A9 <your company>. ", 0), 0u);
  QProcess scan;
  // fontconfig has to report family, style, full name and PostScript name as expected, separated
  // by '|'.
  scan.start("fc-scan", {"--format", "%{family}|%{style}|%{fullname}|%{postscriptname}",
                         QString::fromStdString(out)});
  ASSERT_TRUE(scan.waitForFinished(60000));
  EXPECT_EQ(scan.readAllStandardOutput().toStdString(), "My Sans|Bold Italic|My Sans Bold Italic|MySans-BoldItalic");
}

}  // namespace tsy
