// Font Settings through its widgets: OK without an edit on every installed
// TrueType font keeps the four tables to the byte; unusual stored values
// survive; edits land exactly; bad values keep the dialog open on their
// field; the bit dialogs and calculations; the Format menu item.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <algorithm>
#include <optional>

#include "controls/extendedspinedit.h"
#include "dialogs/bitchecklistform.h"
#include "dialogs/dialogtableeditor.h"
#include "dialogs/fontsettingsform.h"
#include "document/fontmanager.h"
#include "document/openfont.h"
#include "document/tablesnapshot.h"
#include "fontfile/primitives.h"
#include "fontfile/tables/head.h"
#include "fontfile/tables/hhea.h"
#include "fontfile/tables/os2.h"
#include "fontfile/tables/post.h"
#include "settings/registrysettings.h"
#include "settings/settingsbackend.h"
#include "shell/fontoverviewform.h"
#include "shell/mainformtsy4.h"
#include "support/fontfixtures.h"
#include "support/user.h"

namespace tsy {
namespace {

using namespace test;

// Looks up Tag and casts it to T; the dereference assumes the table exists and has that type.
template <class T>
T& Table(TTrueTypeFontManager& M, const char* Tag) {
  return *dynamic_cast<T*>(M.Font().FindTable(Tag));
}

// The four tables the dialog edits, as bytes.
std::vector<std::vector<uint8_t>> SettingsBytes(const TTrueTypeFont& Font) {
  std::vector<std::vector<uint8_t>> bytes;
  for (const char* tag : {"OS/2", "head", "hhea", "post"}) {
    const TFontTable* t = Font.FindTable(tag);
    // A missing table counts as empty bytes, so fonts lacking one still compare.
    bytes.push_back(t ? TableBytes(*t) : std::vector<uint8_t>{});
  }
  return bytes;
}

// Runs the dialog through Edit, which first lets the test change it, then
// presses OK (and, when the dialog stays open, Cancel).
// With a user, the dialog is shown and active, and OK is pressed the user's
// way.
class TSettingsRun {
 public:
  explicit TSettingsRun(std::function<void(TFontSettingsForm&)> Before, std::optional<TUser> User = {}) {
    FPrevious = TDialogTableEditor::SetRunner([Before, User](QDialog& D) {
      auto& form = dynamic_cast<TFontSettingsForm&>(D);
      if (User) {
        // The form is shown and activated first, so the user's keys and clicks reach it.
        EXPECT_TRUE(ShowActive(&form));
      }
      if (Before) Before(form);
      if (User)
        User->Ok(form);
      else
        form.Buttons()->button(QDialogButtonBox::Ok)->click();
      // A dialog still open after OK, as with a refused value, is cancelled before its result is
      // read.
      if (form.result() != QDialog::Accepted) form.Buttons()->button(QDialogButtonBox::Cancel)->click();
      return form.result();
    });
  }
  ~TSettingsRun() { TDialogTableEditor::SetRunner(FPrevious); }

 private:
  TDialogTableEditor::TRunner FPrevious;
};

// Turns to the page that holds Widget, as User turns pages.
void TurnTo(TFontSettingsForm& F, const TUser& User, QWidget* Widget) {
  // Every page containing Widget is chosen; a widget on no page leaves the tab as it was.
  for (int page = 0; page < F.Pages()->count(); ++page)
    if (F.Pages()->widget(page)->isAncestorOf(Widget)) User.ChooseTab(F.Pages(), page);
}

// Runs Font Settings once through TSettingsRun and returns what EditFontSettings reports, which
// the tests pair with whether an undo level was recorded.
bool Edit(TTrueTypeFontManager& M, std::function<void(TFontSettingsForm&)> Before = {},
          std::optional<TUser> User = {}) {
  TSettingsRun run(std::move(Before), User);
  TDialogTableEditor editor(nullptr, TRegistrySettings::Instance());
  return M.EditFontSettings(editor);
}

// ---------------------------------------------------------------------------

TEST(FontSettingsForm, OkWithoutAnEditKeepsEveryInstalledFontToTheByte) {
  const std::vector<std::string> files = InstalledTrueTypeFonts();
  ASSERT_GE(files.size(), 10u);
  int checked = 0, versionFour = 0;
  // Fonts that fail to load are printed and skipped rather than failed.
  ForEachLoadedFont(files, {}, [&](TLoadedFont& l) {
    if (!l.Error.empty()) {
      std::printf("skipped %s: %s\n", l.File.c_str(), l.Error.c_str());
      return;
    }
    TTrueTypeFontManager& m = *l.Manager;
    const auto before = SettingsBytes(m.Font());
    if (auto* os2 = dynamic_cast<const TTableOS_2*>(m.Font().FindTable("OS/2")); os2 && os2->Version() >= 4)
      ++versionFour;
    // With no Before, OK is pressed on the dialog just as it opened.
    EXPECT_FALSE(Edit(m)) << l.File << ": OK reported a change";
    EXPECT_FALSE(m.History().CanUndo()) << l.File;
    EXPECT_TRUE(SettingsBytes(m.Font()) == before) << l.File << ": a table changed";
    ++checked;
  });
  EXPECT_GE(checked, 40);
  EXPECT_GE(versionFour, 10) << "the version 4 fonts were among them";
}

// Values that a literal reading of the lists would normalise, in one font.
TEST(FontSettingsForm, OkWithoutAnEditKeepsValuesTheListsDoNotName) {
  auto m = LoadManager(kDejaVu);
  auto& os2 = Table<TTableOS_2>(*m, "OS/2");
  // Version 5, so the optical point size fields are present and enabled.
  os2.SetVersion(5);
  os2.SetusLowerOpticalPointSize(120);
  os2.SetusUpperOpticalPointSize(480);
  os2.usWeightClass = 450;
  os2.usWidthClass = 0;
  os2.sFamilyClass = 15;
  os2.PANOSE[3] = 200;
  os2.fsSelection = 0xFFC0;  // bits 7-15 as well
  os2.achVendID = {'\x01', 'a', '\xe9', ' '};
  os2.usWinDescent = -40000;  // beyond what a signed field holds
  auto& head = Table<TTableHead>(*m, "head");
  head.fontRevision = 0x00021999;
  head.created = int64_t(1) << 40;  // beyond 32 bits
  head.modified = -86399;           // before 1904
  head.macStyle = 0xFF80;
  head.fontDirectionHint = 7;
  head.unitsPerEm = 8;  // below the field's limit: shown, kept
  Table<TTablePost>(*m, "post").italicAngle = 0xFFF4CCCD;
  const auto before = SettingsBytes(m->Font());
  EXPECT_FALSE(Edit(*m, [](TFontSettingsForm& F) {
    // 0x00021999 is 2.0999908...; written back from five decimals it
    // would become 0x0002199A, so unchanged it is not written at all.
    EXPECT_EQ(F.NumberField("fontRevision")->text(), "2.09999");
    EXPECT_EQ(F.NumberField("usWeightClass")->text(), "450");
    // Weight 450, width 0 and family class 15 match no list entry, so the lists show no selection
    // while the numbers are kept.
    EXPECT_EQ(F.Choice("usWeightClass")->currentIndex(), -1);
    EXPECT_EQ(F.Choice("usWidthClass")->currentIndex(), -1);
    EXPECT_EQ(F.Choice("sFamilyClass")->currentIndex(), -1);
    // A PANOSE value the list does not name gets an entry of its own.
    EXPECT_EQ(F.Choice("PANOSE3")->currentText(), "200 (not named)");
    // usWinDescent is shown negated: the stored -40000 reads 40000, just as a typed 500 is stored
    // as -500 in the edit test.
    EXPECT_EQ(F.NumberField("usWinDescent")->text(), "40000");
    EXPECT_EQ(F.NumberField("usUpperOpticalPointSize")->text(), "480");
    EXPECT_TRUE(F.NumberField("usUpperOpticalPointSize")->isEnabled());
    // Direction hint 7 matches no button, so none is checked.
    EXPECT_EQ(F.DirectionGroup()->checkedId(), -1);
    EXPECT_EQ(F.Choice("version")->currentText(), "Version 5");
    EXPECT_TRUE(F.Box("fsSelection7")->isChecked());
    EXPECT_TRUE(F.Box("fsSelection9")->isChecked());
  }));
  EXPECT_FALSE(m->History().CanUndo());
  EXPECT_TRUE(SettingsBytes(m->Font()) == before);
}

// A fraction left in a whole-number field when the dialog's OK acts from
// the field (Return) is converted by the dialog: halves go to the even
// number.
TEST(FontSettingsForm, FractionsInWholeNumberFieldsRoundHalvesToEven) {
  auto m = LoadManager(kLiberation);
  ASSERT_TRUE(Edit(*m, [](TFontSettingsForm& F) {
    // 1.5 becomes 2 and 2.5 becomes 2; rounding halves away from zero would turn the second into
    // 3.
    F.NumberField("ascender")->setText("1.5");
    F.NumberField("descender")->setText("2.5");
  }));
  EXPECT_EQ(Table<TTableHhea>(*m, "hhea").ascender, 2);
  EXPECT_EQ(Table<TTableHhea>(*m, "hhea").descender, 2);
}

TEST(FontSettingsForm, EditsLandExactlyAndAreOneUndoLevel) {
  for (const TInput way : kBothInputs) {
    SCOPED_TRACE(InputName(way));
    const TUser user(way);
    auto m = LoadManager(kLiberation);
    const auto before = SettingsBytes(m->Font());
    // The bits before the edit, since each press below toggles a single bit.
    const uint16_t selection = Table<TTableOS_2>(*m, "OS/2").fsSelection;
    const uint16_t mac = Table<TTableHead>(*m, "head").macStyle;
    ASSERT_TRUE(Edit(
        *m,
        [&](TFontSettingsForm& F) {
          const auto type = [&](const char* Field, const char* Text) {
            TvnxExtendedSpinEdit* field = F.NumberField(QString::fromLatin1(Field));
            TurnTo(F, user, field);
            user.TypeOver(field, QString::fromLatin1(Text));
          };
          const auto choose = [&](const char* Name, int Index) {
            QComboBox* box = F.Choice(QString::fromLatin1(Name));
            TurnTo(F, user, box);
            // Index -1 stands for the last entry in the list.
            user.Choose(box, Index < 0 ? box->count() - 1 : Index);
            EXPECT_EQ(box->currentIndex(), Index < 0 ? box->count() - 1 : Index) << Name;
          };
          const auto press = [&](QAbstractButton* Button) {
            TurnTo(F, user, Button);
            user.Press(Button);
          };
          type("fontRevision", "2.5");
          type("usWinAscent", "40000");  // unsigned: above 32767 is legal
          type("usWinDescent", "500");   // as the file holds it
          type("italicAngle", "-12.5");
          type("isFixedPitch", "4294967295");
          type("ascender", "2");
          type("descender", "-7");
          choose("usWeightClass", 6);  // "Bold"
          choose("sFamilyClass", 8);
          choose("sFamilySubclass", -1);
          QComboBox* vendor = F.Choice(QStringLiteral("achVendID"));
          TurnTo(F, user, vendor);
          user.TypeOver(vendor->lineEdit(), QStringLiteral("abcd"));
          choose("PANOSE2", 8);
          press(F.Box(QStringLiteral("fsSelection7")));
          press(F.Box(QStringLiteral("macStyle1")));
          press(F.DirectionGroup()->button(4));
          // In both passes the date and time are set directly, not through the user.
          F.DateField("created")->setDate(QDate(2020, 3, 29));
          F.TimeField("created")->setTime(QTime(2, 30, 15));  // in a daylight-saving gap of many zones
        },
        user));
    const auto& os2 = Table<TTableOS_2>(*m, "OS/2");
    const auto& head = Table<TTableHead>(*m, "head");
    const auto& hhea = Table<TTableHhea>(*m, "hhea");
    const auto& post = Table<TTablePost>(*m, "post");
    // 2.5 in 16.16 fixed point is 2 * 65536 + 32768 = 0x00028000.
    EXPECT_EQ(head.fontRevision, 0x00028000);
    EXPECT_EQ(os2.usWinAscent, 40000);
    EXPECT_EQ(os2.usWinDescent, -500);
    // -12.5 * 65536 = -819200.
    EXPECT_EQ(post.italicAngle, int32_t(-12.5 * 65536));
    EXPECT_EQ(post.isFixedPitch, 4294967295u);
    EXPECT_EQ(hhea.ascender, 2);
    EXPECT_EQ(hhea.descender, -7);
    EXPECT_EQ(os2.usWeightClass, 700);
    // Class 8 goes in the high byte, and the last subclass entry gives 15 in the low byte.
    EXPECT_EQ(os2.sFamilyClass, 0x080F);
    EXPECT_EQ(os2.VendorID(), "abcd");
    EXPECT_EQ(os2.PANOSE[2], 8);
    // Each press sets its bit, so the test expects bit 7 (0x80) of fsSelection and bit 1 (2) of
    // macStyle to be clear in the loaded font.
    EXPECT_EQ(os2.fsSelection, selection | 0x80);
    EXPECT_EQ(head.macStyle, mac | 2);
    // The direction button with id 4 stores -2.
    EXPECT_EQ(head.fontDirectionHint, -2);
    // 2020-03-29 is day 42457 after 1904-01-01.
    EXPECT_EQ(head.created, int64_t(42457) * 86400 + 2 * 3600 + 30 * 60 + 15);
    // One undo level gives every byte back.
    ASSERT_TRUE(m->History().CanUndo());
    m->Undo();
    EXPECT_TRUE(SettingsBytes(m->Font()) == before);
  }
}

TEST(FontSettingsForm, BadValuesKeepTheDialogOpenOnTheirField) {
  auto m = LoadManager(kDejaVu);
  const auto before = SettingsBytes(m->Font());
  struct TCase {
    const char* Field;
    const char* Text;
    const char* Message;
  } cases[] = {
      {"usWinAscent", "65536", "Win Ascent: 65536 is not a value from 0 to 65535."},
      {"usWinDescent", "-5", "Win Descent: -5 is not a value from 0 to 65535."},
      {"unitsPerEm", "15", "Units per em: 15 is not a value from 16 to 16384."},
      {"fontRevision", "32768", "Version: 32768 is not a value from -32768.00000 to 32767.99998."},
      {"isFixedPitch", "4294967296", "Fixed Pitch: 4294967296 is not a value from 0 to 4294967295."},
  };
  QString said;
  auto previous = TFontSettingsForm::SetMessageHandler([&](QWidget*, const QString& Text) { said = Text; });
  for (const TCase& c : cases) {
    said.clear();
    QWidget* focused = nullptr;
    int page = -1;
    EXPECT_FALSE(Edit(*m, [&](TFontSettingsForm& F) {
      // Shown, so focus can move to the bad field and be read back.
      F.show();
      F.NumberField(c.Field)->setText(QString::fromLatin1(c.Text));
      F.Buttons()->button(QDialogButtonBox::Ok)->click();
      // The refused OK leaves the dialog open.
      EXPECT_NE(F.result(), int(QDialog::Accepted)) << c.Field;
      focused = F.focusWidget();
      page = F.Pages()->indexOf(F.Pages()->currentWidget());
      EXPECT_EQ(focused, F.NumberField(c.Field)) << c.Field;
      EXPECT_TRUE(F.Pages()->currentWidget()->isAncestorOf(F.NumberField(c.Field))) << c.Field;
      // Hidden before returning; the runner then presses OK again and, since it is still refused,
      // Cancel, so Edit reports no change.
      F.hide();
    }));
    // The message names the field's label, the typed text and the allowed range.
    EXPECT_EQ(said, QString::fromLatin1(c.Message));
    EXPECT_GE(page, 0);
  }
  // A vendor that is not printable ASCII.
  said.clear();
  // é is not printable ASCII.
  EXPECT_FALSE(Edit(*m, [](TFontSettingsForm& F) { F.Choice("achVendID")->setEditText(QStringLiteral("é")); }));
  EXPECT_TRUE(said.startsWith("Identification:")) << said.toStdString();
  TFontSettingsForm::SetMessageHandler(previous);
  EXPECT_FALSE(m->History().CanUndo());
  EXPECT_TRUE(SettingsBytes(m->Font()) == before);
}

TEST(FontSettingsForm, VersionDecidesWhichFieldsAreWritten) {
  auto m = LoadManager(kDejaVu);
  auto& os2 = Table<TTableOS_2>(*m, "OS/2");
  os2.SetVersion(0);
  os2.sTypoAscender = 123;
  // Version 0 to 1: the code pages come, the additional metrics stay away.
  ASSERT_TRUE(Edit(*m, [](TFontSettingsForm& F) {
    // Version 0 has no code page ranges and no version 2 metrics, so their controls are disabled.
    EXPECT_FALSE(F.Button("EditCodePages")->isEnabled());
    EXPECT_FALSE(F.NumberField("sxHeight")->isEnabled());
    // Height and cap height come from the outlines of "x" and "H".
    EXPECT_EQ(F.NumberField("sxHeight")->text(), "1120");
    EXPECT_EQ(F.NumberField("sCapHeight")->text(), "1493");
    // Index 1 selects version 1: the code pages become editable, while sxHeight, a version 2
    // field, stays disabled.
    F.Choice("version")->setCurrentIndex(1);
    EXPECT_TRUE(F.Button("EditCodePages")->isEnabled());
    EXPECT_FALSE(F.NumberField("sxHeight")->isEnabled());
    F.Button("CalculateCodePages")->click();
    // The calculation fills in a nonzero first code page word.
    EXPECT_NE(F.CodePageRange(0), 0u);
  }));
  EXPECT_EQ(os2.Version(), 1);
  EXPECT_NE(os2.ulCodePageRange1(), 0u);
  // A version 1 OS/2 table is 86 bytes: the 78 of version 0 plus two 32-bit code page words.
  EXPECT_EQ(TableBytes(os2).size(), 86u);
  // 1 to 2: the shown defaults are written.
  ASSERT_TRUE(Edit(*m, [](TFontSettingsForm& F) { F.Choice("version")->setCurrentIndex(2); }));
  EXPECT_EQ(os2.sxHeight(), 1120);
  EXPECT_EQ(os2.sCapHeight(), 1493);
  EXPECT_EQ(os2.usBreakChar(), 32);
  // sTypoAscender, set before the first dialog, keeps its value through both edits.
  EXPECT_EQ(os2.sTypoAscender, 123);
}

TEST(FontSettingsForm, BitDialogsAndCalculations) {
  auto m = LoadManager(kFreeSerif);  // version 4
  const auto& os2 = Table<TTableOS_2>(*m, "OS/2");
  const uint32_t r1 = os2.ulUnicodeRange1, p1 = os2.ulCodePageRange1(), p2 = os2.ulCodePageRange2();
  QStringList captions;
  // Stands in for each bit dialog: it records the title and item 53, or the item count when the
  // list is shorter, flips item 0 and accepts.
  auto previous = TFontSettingsForm::SetBitDialogRunner([&](QDialog& D) {
    auto& list = dynamic_cast<TBitCheckListForm&>(D);
    captions << D.windowTitle()
             << (list.List()->count() > 53 ? list.List()->item(53)->text() : QString::number(list.List()->count()));
    list.List()->item(0)->setCheckState(list.List()->item(0)->checkState() == Qt::Checked ? Qt::Unchecked
                                                                                          : Qt::Checked);
    return int(QDialog::Accepted);
  });
  ASSERT_TRUE(Edit(*m, [&](TFontSettingsForm& F) {
    // The words shown are the stored ones; the calculation reproduces the
    // code pages the font carries.
    F.Button("CalculateCodePages")->click();
    EXPECT_EQ(F.CodePageRange(0), p1);
    EXPECT_EQ(F.CodePageRange(1), p2);
    // One character per bit of the first code page word, X for a set bit and - for a clear one.
    EXPECT_EQ(F.Label("ulCodePageRange1")->text(), "XXXXXXXXX-------X------------XX-");
    F.Button("EditUnicode")->click();
    // Flipping item 0 toggled bit 0 of the first Unicode range word.
    EXPECT_EQ(F.UnicodeRange(0), r1 ^ 1u);
    F.Button("EditFlags")->click();
    // Sixteen characters, one for each flag bit.
    EXPECT_EQ(F.Label("flagsBits")->text().size(), 16);
  }));
  TFontSettingsForm::SetBitDialogRunner(previous);
  // Version 4 names bit 53.
  EXPECT_EQ(captions, (QStringList{"Unicode Range Settings", "Phags-pa", "Font Header Flags", "16"}));
  EXPECT_EQ(os2.ulUnicodeRange1, r1 ^ 1u);
}

TEST(FormatMenu, SettingsOpensTheFontSettings) {
  TMainFormTSY4 frame;
  ASSERT_TRUE(frame.OpenFontFile(QString::fromLatin1(kDejaVu)));
  QAction* settings = nullptr;
  // The menu item is found by its text, accelerator included.
  for (QAction* a : frame.FormatMenu()->actions())
    if (a->text() == "&Settings...") settings = a;
  ASSERT_TRUE(settings);
  EXPECT_TRUE(settings->isEnabled());
  QString caption;
  TSettingsRun run([&](TFontSettingsForm& F) {
    caption = F.windowTitle();
    F.NumberField("lineGap")->setText("99");
  });
  // Triggering the item runs the dialog through the installed runner, which sets the line gap and
  // presses OK.
  settings->trigger();
  EXPECT_EQ(caption, "Font Settings");
  ASSERT_FALSE(frame.ActiveOverview()->Manager().History().UndoCaptions().empty());
  EXPECT_EQ(frame.ActiveOverview()->Manager().History().UndoCaptions().front(), "Edit Font Settings");
  // Marks the history as saved before the frame is destroyed at the end of the test.
  frame.ActiveOverview()->Manager().History().MarkSaved();
}

}  // namespace
}  // namespace tsy
