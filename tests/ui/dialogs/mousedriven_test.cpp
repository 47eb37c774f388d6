// The dialogs driven as a user drives them with the mouse: a press and a
// release on a list line (Qt makes a line current on the press and selects
// it afterwards), typing with key events, and OK clicked, which takes the
// focus from the field first. The keyboard paths have tests of their own
// beside each dialog; these are the paths that lost edits.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <memory>

#include "controls/extendedspinedit.h"
#include "controls/fieldrange.h"
#include "controls/glyphlist.h"
#include "controls/platformlist.h"
#include "dialogs/charactermappingform.h"
#include "dialogs/dialogtableeditor.h"
#include "dialogs/fontsettingsform.h"
#include "dialogs/gaspform.h"
#include "dialogs/glyphmappingsgroup.h"
#include "dialogs/glyphpropertiesform.h"
#include "dialogs/kerningform.h"
#include "dialogs/kerningnewpairform.h"
#include "dialogs/namingfieldedit.h"
#include "dialogs/namingform.h"
#include "dialogs/namingrows.h"
#include "dialogs/postscriptnamesform.h"
#include "document/fontmanager.h"
#include "document/tablesnapshot.h"
#include "fontfile/tables/cmap.h"
#include "fontfile/tables/kern.h"
#include "fontfile/tables/name.h"
#include "fontfile/tables/os2.h"
#include "fontfile/tables/post.h"
#include "fontfile/truetypefont.h"
#include "kerning/gposkerning.h"
#include "settings/registrysettings.h"
#include "settings/settingsbackend.h"
#include "support/click.h"
#include "support/fontfixtures.h"
#include "support/user.h"

namespace tsy {
namespace {

using namespace test;

// The range messages of the number fields, as they would be shown.
class TRangeMessages {
 public:
  TRangeMessages() {
    FPrevious = SetFieldRangeDisplay([this](QWidget*, const QString& Text) { Said << Text; });
  }
  ~TRangeMessages() { SetFieldRangeDisplay(FPrevious); }
  QStringList Said;

 private:
  TFieldRangeDisplay FPrevious;
};

// Runs Body on the dialog shown and active, as the program shows it; Body
// ends it with a click on OK or Cancel. A dialog still open afterwards is
// cancelled, so nothing the test left half done is stored.
class TByMouse {
 public:
  explicit TByMouse(std::function<void(QDialog&)> Body) {
    FPrevious = TDialogTableEditor::SetRunner([Body](QDialog& D) {
      EXPECT_TRUE(ShowActive(&D));
      Body(D);
      if (D.isVisible()) D.reject();
      return D.result();
    });
  }
  ~TByMouse() { TDialogTableEditor::SetRunner(FPrevious); }
  TRangeMessages Messages;

 private:
  TDialogTableEditor::TRunner FPrevious;
};

void ClickOk(QDialog& D) { Click(D.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)); }

std::u16string NameOf(const TTrueTypeFont& Font, uint16_t Platform, uint16_t Encoding, uint16_t Language, uint16_t Id) {
  std::u16string text;
  if (const TNamePlatformList* p = Font.Name()->FindPlatform(Platform, Encoding))
    if (const TNameLanguageList* l = p->FindLanguage(Language)) l->GetName(Id, text);
  return text;
}

TEST(ByMouse, NamingClickedPlatformShowsItsStringsAndKeepsTheEditTypedThere) {
  auto m = LoadManager(kDejaVu);
  const std::u16string macFamily = NameOf(m->Font(), 1, 0, 0, 1);
  ASSERT_FALSE(macFamily.empty());
  // OK offers the new family to the other records; No keeps it to this one.
  QStringList asked;
  const TNamingHooks::TQuestion previous = TNamingHooks::SetQuestion([&](QWidget*, const QString& Text) {
    asked << Text;
    return false;
  });
  TByMouse mouse([&](QDialog& D) {
    auto& f = dynamic_cast<TNamingForm&>(D);
    ClickLine(f.Platforms(), LineOf(f.Platforms(), {1, 0}));
    const std::optional<TEncodingEntry> chosen = f.Platforms()->SelectedEntry();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->PlatformID, 1);
    EXPECT_TRUE(f.NamingGroup()->isEnabled());
    QLineEdit* family = f.Rows().Find(1)->Field;
    EXPECT_EQ(family->text(), QString::fromStdU16String(macFamily));
    TypeOver(family, QStringLiteral("LOST EDIT"));
    QTest::keyClick(family, Qt::Key_Tab);
    ClickOk(D);
  });
  TDialogTableEditor editor(nullptr, TRegistrySettings::Instance());
  EXPECT_TRUE(m->EditNaming(editor));
  EXPECT_TRUE(m->History().CanUndo());
  EXPECT_EQ(NameOf(m->Font(), 1, 0, 0, 1), u"LOST EDIT");
  EXPECT_EQ(NameOf(m->Font(), 3, 1, 0x409, 1), u"DejaVu Sans");
  EXPECT_EQ(asked.size(), 1);
  TNamingHooks::SetQuestion(previous);
}

TEST(ByMouse, NamingClickedLanguageEnablesItsFields) {
  auto m = LoadManager(kFreeSerif);
  TByMouse mouse([&](QDialog& D) {
    auto& f = dynamic_cast<TNamingForm&>(D);
    ClickLine(f.Platforms(), LineOf(f.Platforms(), {3, 1}));
    ASSERT_TRUE(ClickLine(f.Languages(), QStringLiteral("Danish - Denmark")));
    ASSERT_NE(f.Languages()->currentItem(), nullptr);
    EXPECT_EQ(f.Languages()->currentItem()->text(), QStringLiteral("Danish - Denmark"));
    EXPECT_TRUE(f.NamingGroup()->isEnabled());
    EXPECT_TRUE(f.DeleteButton()->isEnabled());
    EXPECT_TRUE(f.AdvancedButton()->isEnabled());
    Click(D.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel));
  });
  TDialogTableEditor editor(nullptr, TRegistrySettings::Instance());
  EXPECT_FALSE(m->EditNaming(editor));
}

TEST(ByMouse, CharacterMappingClickedSubtableAndGlyphAreTheOnesShown) {
  auto m = LoadManager(kDejaVu);
  TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
  TByMouse mouse([&](QDialog& D) {
    auto& f = dynamic_cast<TCharacterToGlyphIndexMappingForm&>(D);
    ClickLine(f.Platforms(), LineOf(f.Platforms(), {1, 0}));
    EXPECT_EQ(f.Editor().PlatformID(), 1);
    EXPECT_EQ(f.Editor().EncodingID(), 0);
    ClickLine(f.Glyphs(), 36);
    EXPECT_EQ(f.ShownGlyph(), 36);
    ClickLine(f.Platforms(), LineOf(f.Platforms(), {3, 1}));
    EXPECT_EQ(f.Editor().PlatformID(), 3);
    EXPECT_EQ(f.Editor().EncodingID(), 1);
    Click(D.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel));
  });
  TDialogTableEditor editor(nullptr, settings);
  EXPECT_FALSE(m->EditCharacterMappings(editor));
}

TEST(ByMouse, GlyphPropertiesAddsTheMappingToTheClickedSubtable) {
  auto m = LoadManager(kDejaVu);
  ASSERT_LT(m->Font().Cmap()->FindSubTable(3, 1)->GlyphOf(0xE000), 1);
  // The dialog opens on (3,10), the pair chosen last.
  TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
  settings.SetFindPlatformID(3);
  settings.SetFindPlatformSpecificEncodingID(10);
  TByMouse mouse([&](QDialog& D) {
    auto& f = dynamic_cast<TGlyphPropertiesForm&>(D);
    QTabBar* tabs = f.Pages()->tabBar();
    PressAndRelease(tabs, tabs->tabRect(1).center());
    ASSERT_EQ(f.Pages()->currentIndex(), 1);
    ASSERT_EQ(f.Editor().EncodingID(), 10);
    ClickLine(f.Platforms(), LineOf(f.Platforms(), {3, 1}));
    EXPECT_EQ(f.Editor().EncodingID(), 1);
    TypeOver(f.ValueField(), QStringLiteral("$E000"));
    Click(f.AddButton());
    ClickOk(D);
  });
  ASSERT_TRUE(EditGlyphProperties(*m, 4, settings, nullptr));
  EXPECT_EQ(m->Font().Cmap()->FindSubTable(3, 1)->GlyphOf(0xE000), 4);
}

TEST(ByMouse, NewKerningPairTakesTheClickedGlyphs) {
  // And by keyboard, the arrows on each list.
  for (const TInput way : kBothInputs) {
    SCOPED_TRACE(InputName(way));
    const TUser user(way);
    auto m = LoadManager(kDejaVu);
    TKerningNewPairForm f(m->Font());
    ASSERT_TRUE(ShowActive(&f));
    user.Choose(f.LeftList(), 36);
    user.Choose(f.RightList(), 57);
    EXPECT_EQ(f.LeftGlyph(), 36);
    EXPECT_EQ(f.RightGlyph(), 57);
    EXPECT_TRUE(f.LeftName()->text().contains(QStringLiteral("A"))) << f.LeftName()->text().toStdString();
    EXPECT_TRUE(f.RightName()->text().contains(QStringLiteral("V"))) << f.RightName()->text().toStdString();
    QPushButton* ok = f.Buttons()->button(QDialogButtonBox::Ok);
    ASSERT_TRUE(ok->isEnabled());
    user.Ok(f);
    EXPECT_EQ(f.result(), int(QDialog::Accepted));
  }
}

TEST(ByMouse, PostScriptNameTypedAfterAClickRenamesTheClickedGlyph) {
  auto m = LoadManager(kDejaVu);
  const std::string exclam = m->Font().Post()->GetName(4);
  ASSERT_EQ(exclam, "exclam");
  TByMouse mouse([&](QDialog& D) {
    auto& f = dynamic_cast<TPostscriptNamesForm&>(D);
    ClickLine(f.Glyphs(), 4);
    EXPECT_EQ(f.SelectedGlyph(), 4);
    EXPECT_EQ(f.NameField()->currentText(), QStringLiteral("exclam"));
    Click(f.NameField()->lineEdit());
    QTest::keyClick(f.NameField()->lineEdit(), Qt::Key_End);
    QTest::keyClicks(f.NameField()->lineEdit(), QStringLiteral("x"));
    ClickOk(D);
  });
  TDialogTableEditor editor(nullptr, TRegistrySettings::Instance());
  ASSERT_TRUE(m->EditPostscriptNames(editor));
  EXPECT_EQ(m->Font().Post()->GetName(4), "exclamx");
  EXPECT_EQ(m->Font().Post()->GetName(0), ".notdef");
}

// A value typed beyond its field's range, then OK clicked: the message, the
// focus back on the field, the text as typed, and nothing stored.
struct TOutOfRange {
  const char* Field;
  const char* Typed;
  const char* Shown;  // what the field shows after the click on OK, after the value it showed first
};

TEST(ByMouse, FontSettingsRefusesValuesOutOfRangeInsteadOfClampingThem) {
  const TOutOfRange cases[] = {
      // The "-" over a selected text brings the last value back while typing
      // (483 in DejaVu Sans), and the digits follow it.
      {"usWinDescent", "-434", "434"},
      {"unitsPerEm", "0", "0"},
      {"ascender", "40000", "40000"},
  };
  for (const TOutOfRange& c : cases) {
    SCOPED_TRACE(c.Field);
    auto m = LoadManager(kDejaVu);
    QString said;
    auto previous = TFontSettingsForm::SetMessageHandler([&](QWidget*, const QString& Text) { said = Text; });
    TByMouse mouse([&](QDialog& D) {
      auto& f = dynamic_cast<TFontSettingsForm&>(D);
      TvnxExtendedSpinEdit* field = f.NumberField(QString::fromLatin1(c.Field));
      for (int page = 0; page < f.Pages()->count(); ++page)
        if (f.Pages()->widget(page)->isAncestorOf(field))
          PressAndRelease(f.Pages()->tabBar(), f.Pages()->tabBar()->tabRect(page).center());
      const QString first = field->text();
      TypeOver(field, QString::fromLatin1(c.Typed));
      ClickOk(D);
      EXPECT_TRUE(D.isVisible());
      const QString shown = (c.Typed[0] == '-' ? first : QString()) + QString::fromLatin1(c.Shown);
      EXPECT_EQ(field->text(), shown);
      EXPECT_TRUE(said.contains(shown + QStringLiteral(" is not a value from"))) << said.toStdString();
      EXPECT_TRUE(field->hasFocus());
    });
    TDialogTableEditor editor(nullptr, TRegistrySettings::Instance());
    EXPECT_FALSE(m->EditFontSettings(editor));
    EXPECT_FALSE(m->History().CanUndo());
    TFontSettingsForm::SetMessageHandler(previous);
  }
}

TEST(ByMouse, FontSettingsStoresTheVendorIdAsTyped) {
  auto m = LoadManager(kDejaVu);
  TByMouse mouse([&](QDialog& D) {
    auto& f = dynamic_cast<TFontSettingsForm&>(D);
    QComboBox* vendor = f.Choice(QStringLiteral("achVendID"));
    for (int page = 0; page < f.Pages()->count(); ++page)
      if (f.Pages()->widget(page)->isAncestorOf(vendor))
        PressAndRelease(f.Pages()->tabBar(), f.Pages()->tabBar()->tabRect(page).center());
    TypeOver(vendor->lineEdit(), QStringLiteral("1asc"));
    ClickOk(D);
  });
  TDialogTableEditor editor(nullptr, TRegistrySettings::Instance());
  ASSERT_TRUE(m->EditFontSettings(editor));
  EXPECT_EQ(m->Font().OS2()->VendorID(), "1asc");
}

TEST(ByMouse, AddGaspRefusesALimitBeyond65535) {
  TAddGaspForm f(false);
  TRangeMessages messages;
  const QStringList& said = messages.Said;
  ASSERT_TRUE(ShowActive(&f));
  TypeOver(f.LimitField(), QStringLiteral("70000"));
  Click(f.GrayscaleBox());
  EXPECT_EQ(f.LimitField()->text(), QStringLiteral("70000"));
  Click(f.Buttons()->button(QDialogButtonBox::Ok));
  EXPECT_TRUE(f.isVisible());
  ASSERT_EQ(said.size(), 1);
  EXPECT_EQ(said.first(), QStringLiteral("Upper limit: 70000 is not a value from 0 to 65535."));
  EXPECT_TRUE(f.LimitField()->hasFocus());
  // Once the value fits, OK takes it.
  TypeOver(f.LimitField(), QStringLiteral("65535"));
  Click(f.Buttons()->button(QDialogButtonBox::Ok));
  EXPECT_EQ(f.result(), int(QDialog::Accepted));
  EXPECT_EQ(f.Limit(), 65535);
}

// Clicks one of the scroll bar's arrows: a step up or down.
void ClickArrow(QScrollBar* Bar, bool Up) {
  QStyleOptionSlider option;
  option.initFrom(Bar);
  option.orientation = Bar->orientation();
  option.minimum = Bar->minimum();
  option.maximum = Bar->maximum();
  option.sliderPosition = Bar->sliderPosition();
  option.sliderValue = Bar->value();
  option.singleStep = Bar->singleStep();
  option.pageStep = Bar->pageStep();
  const QRect arrow = Bar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                   Up ? QStyle::SC_ScrollBarAddLine : QStyle::SC_ScrollBarSubLine, Bar);
  PressAndRelease(Bar, arrow.center());
}

// Chooses GPOS or the kern table in the kerning dialog's "Kerning pairs of".
void ChooseKerningPlace(TKerningForm& F, bool Gpos) {
  ChooseItem(F.WhereBox(), Gpos ? 0 : 1);
  ASSERT_EQ(F.GposMode(), Gpos);
}

// While an edit stands the choice of place is locked, so that OK records one
// level; an edit put back (typed or with the scroll bar's arrows) is no edit
// and frees it, and the other place can then be edited. Starting in either
// place.
TEST(ByMouse, KerningPlaceIsFreeAgainOnceTheValueIsBackAtTheFonts) {
  for (const bool startInGpos : {true, false}) {
    SCOPED_TRACE(startInGpos);
    auto m = LoadManager(kDejaVu);
    const std::vector<uint8_t> kern = TableBytes(*m->Font().Kern());
    const std::vector<uint8_t> gpos = GposBytes(m->Font());
    TByMouse mouse([&](QDialog& D) {
      auto& f = dynamic_cast<TKerningForm&>(D);
      if (!startInGpos) ChooseKerningPlace(f, false);
      ClickLine(f.PairList(), 0);
      const int before = f.RowPair(0).Value;
      ASSERT_TRUE(f.WhereBox()->isEnabled());
      TypeOver(f.ValueField(), QString::number(before + 7));
      EXPECT_FALSE(f.WhereBox()->isEnabled());
      TypeOver(f.ValueField(), QString::number(before));
      EXPECT_TRUE(f.WhereBox()->isEnabled());
      ClickArrow(f.ValueBar(), true);
      EXPECT_EQ(f.RowPair(0).Value, before + 1);
      EXPECT_FALSE(f.WhereBox()->isEnabled());
      ClickArrow(f.ValueBar(), false);
      EXPECT_EQ(f.RowPair(0).Value, before);
      EXPECT_TRUE(f.WhereBox()->isEnabled());
      ChooseKerningPlace(f, !startInGpos);
      ClickLine(f.PairList(), 0);
      TypeOver(f.ValueField(), QString::number(f.RowPair(0).Value - 5));
      EXPECT_FALSE(f.WhereBox()->isEnabled());
      ClickOk(D);
    });
    TDialogTableEditor editor(nullptr, TRegistrySettings::Instance());
    ASSERT_TRUE(m->EditKerning(editor));
    // One level, in the place edited last; the other place keeps every byte.
    m->Undo();
    EXPECT_FALSE(m->History().CanUndo());
    m->Redo();
    EXPECT_EQ(TableBytes(*m->Font().Kern()) == kern, !startInGpos);
    EXPECT_EQ(GposBytes(m->Font()) == gpos, startInGpos);
  }
}

TEST(ByMouse, KerningValueBeyondTheRangeKeepsThePairAndIsRefused) {
  // In both places the dialog edits: GPOS (DejaVu's default) and the kern table.
  for (const bool gpos : {true, false}) {
    SCOPED_TRACE(gpos);
    auto m = LoadManager(kDejaVu);
    ASSERT_NE(m->Font().Kern(), nullptr);
    const std::vector<uint8_t> kern = TableBytes(*m->Font().Kern());
    TByMouse mouse([&](QDialog& D) {
      auto& f = dynamic_cast<TKerningForm&>(D);
      // The choice by keyboard: the offscreen platform gives a combo box's
      // pop-up no mouse.
      if (!gpos) {
        f.WhereBox()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f.WhereBox(), Qt::Key_Down);
      }
      ASSERT_EQ(f.GposMode(), gpos);
      ClickLine(f.PairList(), 0);
      ASSERT_EQ(f.SelectedPair(), 0);
      const int before = f.RowPair(0).Value;
      TypeOver(f.ValueField(), QStringLiteral("40000"));
      EXPECT_EQ(f.PairList()->GlyphModel()->Pairs()[0].Value, before);
      EXPECT_EQ(f.RowPair(0).Value, before);
      ClickOk(D);
      EXPECT_TRUE(D.isVisible());
      EXPECT_EQ(f.ValueField()->text(), QStringLiteral("40000"));
    });
    TDialogTableEditor editor(nullptr, TRegistrySettings::Instance());
    EXPECT_FALSE(m->EditKerning(editor));
    EXPECT_EQ(mouse.Messages.Said.size(), 1);
    EXPECT_EQ(TableBytes(*m->Font().Kern()), kern);
    EXPECT_FALSE(m->History().CanUndo());
  }
}

}  // namespace
}  // namespace tsy
