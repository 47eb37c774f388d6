// The composite glyph dialogs through their widgets: Used By and the member
// chooser on Droid Sans Fallback's most used radical checked against
// fontTools' component map; the composite properties dialog's rotation as
// fontTools and FreeType read it after a save, Apply taken back and
// announced however the dialog closes, the offset limits, the state of a
// matrix that is no rotation, and OK without edits recording nothing.
#include <ft2build.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <set>
#include <sstream>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include "controls/extendedspinedit.h"
#include "controls/glyphlist.h"
#include "dialogs/compositeglyphpropertiesform.h"
#include "dialogs/dialogtableeditor.h"
#include "dialogs/selectcompositeglyphmemberform.h"
#include "dialogs/usedbyform.h"
#include "document/fontmanager.h"
#include "document/openfont.h"
#include "fontfile/fontexception.h"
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
// Glyph indices in the fixture fonts: kRadical belongs to Droid Sans Fallback, and the others
// belong to DejaVu.
constexpr int kRadical = 34542;
// In DejaVu, Aacute is glyph 131, which the undo captions write in hexadecimal as $0083; it has
// two members, and member 1 is the acute.
constexpr int kAacute = 131, kA = 36, kAcuteMember = 1;

// Runs Program with python3 -c and passes File as sys.argv[1]; stdout and stderr are merged, so a
// Python traceback ends up in the assertion message.
QString RunPython(const QString& Program, const QString& File, int* Status) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  // The wait allows up to 300000 ms, five minutes, for fontTools to load a large font.
  p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), Program, File});
  p.waitForFinished(300000);
  *Status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return QString::fromUtf8(p.readAll());
}

// Runs Before on the dialog, then answers it: the button Button is pressed
// (or, with Button Cancel, Escape closes it).
class TAnswering {
 public:
  // Installs the runner that TDialogTableEditor calls to run a dialog; the runner hands back
  // D.result() after answering, so Cancel yields Rejected and an accepting button yields Accepted.
  // The previous runner is kept and the destructor puts it back, so each answer lasts for one
  // scope.
  TAnswering(std::function<void(QDialog&)> Before, QDialogButtonBox::StandardButton Button) {
    FPrevious = TDialogTableEditor::SetRunner([Before, Button](QDialog& D) {
      if (Before) Before(D);
      if (Button == QDialogButtonBox::Cancel)
        D.reject();  // what Escape does
      else if (QPushButton* b = D.findChild<QDialogButtonBox*>()->button(Button))
        b->click();
      return D.result();
    });
  }
  ~TAnswering() { TDialogTableEditor::SetRunner(FPrevious); }

 private:
  // The runner installed before this one, restored on destruction.
  TDialogTableEditor::TRunner FPrevious;
};

// ---------------------------------------------------------------------------
// Used By and the member chooser

TEST(CompositeDialogs, UsedByAndChooserFollowFontToolsComponentMap) {
  int status = -1;
  // The Python prints, in glyph order, the index of every composite glyph that has glyph 34542
  // (kRadical) among its components, as one space-separated line.
  const QString out = RunPython(QStringLiteral("import sys\nfrom fontTools.ttLib import TTFont\n"
                                               "f = TTFont(sys.argv[1]); glyf = f['glyf']; order = f.getGlyphOrder()\n"
                                               "t = order[34542]\n"
                                               "print(' '.join(str(i) for i, n in enumerate(order)\n"
                                               "  if glyf[n].isComposite() and any(c.glyphName == t for c in "
                                               "glyf[n].components)))"),
                                QString::fromLatin1(kDroid), &status);
  ASSERT_EQ(status, 0) << out.toStdString();
  std::vector<int> expected;
  std::istringstream in(out.toStdString());
  // Reads the indices back; the loop stops at the first text that is not a number.
  for (int g; in >> g;) expected.push_back(g);
  // Pins the count, so a font with another component map fails here rather than in the comparisons
  // below.
  ASSERT_EQ(expected.size(), 533u);

  std::unique_ptr<TTrueTypeFontManager> m = LoadManager(kDroid);
  TUsedByForm usedBy(*m, kRadical);
  EXPECT_EQ(usedBy.windowTitle(), "Used By");
  // Users must equal fontTools' list exactly, and so must be in ascending glyph order, because the
  // Python enumerated the glyph order.
  EXPECT_EQ(usedBy.Users(), expected);
  // OK before any click gives the glyph itself; a click picks a line.
  EXPECT_EQ(usedBy.Result(), kRadical);
  {
    // Selects row 2 and emits clicked as a mouse click would; OK then returns expected[2], so the
    // rows follow the Users order.
    TAnswering ok([&](QDialog& D) {
      auto& form = dynamic_cast<TUsedByForm&>(D);
      const QModelIndex row = form.Glyphs()->model()->index(2, 0);
      form.Glyphs()->setCurrentIndex(row);
      emit form.Glyphs()->clicked(row);
    }, QDialogButtonBox::Ok);
    EXPECT_EQ(ShowUsedBy(*m, kRadical, nullptr), expected[2]);
  }
  {
    TAnswering cancel({}, QDialogButtonBox::Cancel);
    // Escape gives -1 rather than the glyph itself.
    EXPECT_EQ(ShowUsedBy(*m, kRadical, nullptr), -1);
  }

  // The chooser refuses exactly the radical and the composites using it.
  TSelectCompositeGlyphMemberForm chooser(*m, kRadical);
  EXPECT_EQ(chooser.windowTitle(), "Select Composite Glyph Member");
  // Columns does not fall to 0 while the grid has no size yet.
  EXPECT_GE(chooser.Grid()->Columns(), 1);  // before any layout
  EXPECT_EQ(chooser.Chosen(), -1);
  EXPECT_FALSE(chooser.OkButton()->isEnabled());
  const std::set<int> refused(expected.begin(), expected.end());
  int mismatches = 0;
  for (int g = 0; g < int(m->Font().GlyphCount()); ++g)
    if (chooser.IsAcceptable(g) == (g == kRadical || refused.count(g) > 0)) ++mismatches;
  EXPECT_EQ(mismatches, 0);
  // The radical and the first and last users can still be chosen as cells, but OK stays disabled
  // and a double-click does not accept the dialog.
  for (int g : {kRadical, expected.front(), expected.back()}) {
    chooser.ChooseCell(g);
    EXPECT_EQ(chooser.Chosen(), g);
    EXPECT_FALSE(chooser.OkButton()->isEnabled()) << g;
    emit chooser.Grid()->cellDoubleClicked(g);
    EXPECT_NE(chooser.result(), QDialog::Accepted) << g;
  }
  // kRadical + 1 is not among the refused glyphs, so choosing it enables OK.
  chooser.ChooseCell(kRadical + 1);
  EXPECT_TRUE(chooser.OkButton()->isEnabled());
  // Index search: the glyph is focused and chosen; beyond 65535 an error.
  std::vector<std::pair<QString, bool>> messages;
  // Messages are captured instead of shown, and the previous handler is put back at the end.
  auto previous = TSelectCompositeGlyphMemberForm::SetMessageHandler(
      [&](QWidget*, const QString& T, bool Error) { messages.push_back({T, Error}); });
  chooser.IndexField()->setText(QStringLiteral("100"));
  chooser.FindIndex();
  EXPECT_EQ(chooser.Chosen(), 100);
  // 70000 exceeds 65535, so exactly one error is reported and the choice stays at 100.
  chooser.IndexField()->setText(QStringLiteral("70000"));
  chooser.FindIndex();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].second);
  EXPECT_EQ(chooser.Chosen(), 100);
  TSelectCompositeGlyphMemberForm::SetMessageHandler(previous);
}

// The grid's columns before and after a layout, and a name search with its
// end-of-search note, on a small font.
// Typing into the chooser's grid jumps to a glyph by name or U+XXXX.
TEST(CompositeDialogs, ChooserJumpsToATypedGlyph) {
  std::unique_ptr<TTrueTypeFontManager> m = LoadManager(kDejaVu);
  TSelectCompositeGlyphMemberForm chooser(*m, kAacute);
  size_t hbar = 0;
  // Hbar's index, looked up through the font, is what typing its name must choose.
  ASSERT_TRUE(m->Font().FindGlyphByName("Hbar", 0, true, true, hbar));
  // keyClicks sends the letters to the grid one at a time, and the grid jumps as the name grows.
  QTest::keyClicks(chooser.Grid(), QStringLiteral("Hbar"));
  EXPECT_EQ(chooser.Chosen(), int(hbar));
  // Waits longer than the application's keyboard input interval, so the next keys start a fresh
  // search instead of being appended to "Hbar".
  QTest::qWait(QApplication::keyboardInputInterval() + 50);
  QTest::keyClicks(chooser.Grid(), QStringLiteral("U+0041"));
  // U+0041 is Latin capital A, glyph 36 in DejaVu.
  EXPECT_EQ(chooser.Chosen(), kA);
}

// The name searched, the cell chosen (clicked, or its code typed on the
// grid) and OK, by keyboard and by mouse.
TEST(CompositeDialogs, ChooserSearchesAndAddsTheChosenGlyph) {
  // The test runs once with the keyboard and once with the mouse; each pass loads its own font, so
  // the second pass never sees the member added by the first.
  for (const test::TInput way : test::kBothInputs) {
    SCOPED_TRACE(test::InputName(way));
    const test::TUser user(way);
    std::unique_ptr<TTrueTypeFontManager> m = LoadManager(kDejaVu);
    std::vector<QString> notes;
    // Notes are collected rather than shown; the end-of-search note is the only one expected.
    auto previous = TSelectCompositeGlyphMemberForm::SetMessageHandler(
        [&](QWidget*, const QString& T, bool) { notes.push_back(T); });
    // The body runs when AddCompositeGlyphMember opens the chooser below, and that call then
    // succeeds with the glyph chosen here.
    test::TUserRun run(user, [&](QDialog& D) {
      auto& chooser = dynamic_cast<TSelectCompositeGlyphMemberForm&>(D);
      // A fixed size and a processed event queue give the grid a real viewport width before its
      // columns are checked.
      chooser.resize(600, 500);
      QCoreApplication::processEvents();
      // Columns is the viewport width less one, divided by the cell width, and never below 1: a
      // 580-pixel viewport with 40-pixel cells gives 579 / 40 = 14.
      EXPECT_EQ(chooser.Grid()->Columns(),
                std::max(1, (chooser.Grid()->viewport()->width() - 1) / chooser.Grid()->CellWidth()));
      user.TypeOver(chooser.NameField(), QStringLiteral("grave"));
      user.Press(chooser.FindNameButton());
      const int first = chooser.Chosen();
      ASSERT_GE(first, 0);
      // The first match's post name contains the searched text.
      EXPECT_NE(std::string(m->Font().Post()->GetName(size_t(first))).find("grave"), std::string::npos);
      user.TypeOver(chooser.NameField(), QStringLiteral("no glyph has this name"));
      user.Press(chooser.FindNameButton());
      // A search that matches nothing produces one note, whose text is checked below.
      ASSERT_EQ(notes.size(), 1u);
      EXPECT_EQ(notes[0], "The Tessary has finished searching the font.");
      if (user.ByMouse()) {
        // The cell is scrolled into view first, so the centre of its rectangle lies inside the
        // viewport where the click lands.
        chooser.Grid()->ShowGlyph(kA);
        test::PressAndRelease(chooser.Grid()->viewport(), chooser.Grid()->CellRect(kA).center());
      } else {
        // The grid needs focus for the typed code to reach it.
        chooser.Grid()->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(chooser.Grid(), QStringLiteral("U+0041"));
      }
      EXPECT_EQ(chooser.Chosen(), kA);
      EXPECT_TRUE(chooser.OkButton()->isEnabled());
    });
    // Aacute gets a third member, A.
    ASSERT_TRUE(AddCompositeGlyphMember(*m, kAacute, nullptr));
    TSelectCompositeGlyphMemberForm::SetMessageHandler(previous);
    // The new member is appended after Aacute's two existing ones, at index 2.
    const auto* c = dynamic_cast<const TOutlineComposite*>(m->Font().Outlines.Items(kAacute));
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->Members.size(), 3u);
    EXPECT_EQ(c->Members[2].GlyphIndex, kA);
    // $0083 is 131, Aacute's index, written in hexadecimal.
    EXPECT_EQ(m->History().UndoCaption(), "Glyph $0083 - Add Composite Glyph Member");
  }
}

// ---------------------------------------------------------------------------
// Composite Glyph Properties

TEST(CompositeDialogs, OkWithoutEditsRecordsNothing) {
  std::unique_ptr<TTrueTypeFontManager> m = LoadManager(kDejaVu);
  // The whole saved font before the dialog opens, compared byte for byte at the end.
  const std::vector<uint8_t> before = SavedBytes(m->Font());
  TAnswering ok([](QDialog& D) {
    auto& form = dynamic_cast<TCompositeGlyphPropertiesForm&>(D);
    EXPECT_EQ(form.windowTitle(), "Composite Glyph Properties");
    // The dialog opens on member kAcuteMember, the second of Aacute's two.
    EXPECT_EQ(form.CountLabel()->text(), "2 of 2 glyphs");
    EXPECT_TRUE(form.RotationButton(TCompositeGlyphPropertiesForm::roNone)->isChecked());
    // Stepping to the first member disables Previous, and Next goes back; moving between members
    // is not an edit.
    form.btnPreviousClick();
    EXPECT_EQ(form.CountLabel()->text(), "1 of 2 glyphs");
    EXPECT_FALSE(form.PreviousButton()->isEnabled());
    form.btnNextClick();
  }, QDialogButtonBox::Ok);
  // OK with nothing changed reports false, so the font has no undo level and not one byte differs.
  EXPECT_FALSE(EditCompositeGlyphProperties(*m, kAacute, kAcuteMember, nullptr));
  EXPECT_FALSE(m->History().CanUndo());
  EXPECT_TRUE(SavedBytes(m->Font()) == before);
}

TEST(CompositeDialogs, NinetyDegreesAsFontToolsAndFreeTypeReadIt) {
  std::unique_ptr<TTrueTypeFontManager> m = LoadManager(kDejaVu);
  TAnswering ok([](QDialog& D) {
    auto& form = dynamic_cast<TCompositeGlyphPropertiesForm&>(D);
    // Choosing 90 degrees fixes the whole matrix, so the scale fields are disabled.
    form.RotationButton(TCompositeGlyphPropertiesForm::ro90)->click();
    EXPECT_FALSE(form.ScaleXField()->isEnabled());
  }, QDialogButtonBox::Ok);
  ASSERT_TRUE(EditCompositeGlyphProperties(*m, kAacute, kAcuteMember, nullptr));
  EXPECT_EQ(m->History().UndoCaption(), "Glyph $0083 - Edit Composite Glyph Properties");
  const auto* c = dynamic_cast<const TOutlineComposite*>(m->Font().Outlines.Items(kAacute));
  ASSERT_NE(c, nullptr);
  const TCompositeMember& acute = c->Members[kAcuteMember];
  // A 90-degree rotation is stored as ScaleX 0, Scale01 1, Scale10 -1 and ScaleY 0.
  EXPECT_TRUE(acute.HasTwoByTwo);
  EXPECT_EQ(acute.ScaleX, 0);
  EXPECT_EQ(acute.ScaleY, 0);
  EXPECT_EQ(acute.Scale01, 1);
  EXPECT_EQ(acute.Scale10, -1);

  // In-memory settings keep the save away from any stored settings.
  TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
  // The process id in the name keeps concurrent runs from writing the same file.
  const QString file =
      QDir::tempPath() + "/tsy-composite-" + QString::number(QCoreApplication::applicationPid()) + ".ttf";
  m->SaveFontFile(file.toStdString(), settings);
  int status = -1;
  // fontTools lists the matrix as [[ScaleX, Scale01], [Scale10, ScaleY]], so the stored values
  // read back as [[0, 1], [-1, 0]].
  const QString out = RunPython(QStringLiteral("import sys\nfrom fontTools.ttLib import TTFont\nf = TTFont(sys.argv[1])\n"
                                               "c = f['glyf']['Aacute'].components[1]\n"
                                               "print(c.glyphName, [[float(v) for v in r] for r in c.transform])"),
                                file, &status);
  EXPECT_EQ(status, 0) << out.toStdString();
  EXPECT_EQ(out.trimmed().toStdString(), "Acute [[0.0, 1.0], [-1.0, 0.0]]");

  // FreeType's flattened outline of Aacute: the same points as ours.
  TOutlineContours ours;
  // Flattens Aacute's members into plain contours, starting from a default TOutlineTransform.
  m->Font().Outlines.Items(kAacute)->AddTransformedContours(ours, TOutlineTransform{});
  std::vector<std::pair<long, long>> ourPoints;
  for (const TContour& contour : ours)
    for (const TTrueTypePoint& p : contour.Points) ourPoints.push_back({std::lround(p.X), std::lround(p.Y)});
  FT_Library library;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  FT_Face face;
  ASSERT_EQ(FT_New_Face(library, file.toUtf8().constData(), 0, &face), 0);
  // NO_SCALE keeps coordinates in font units, and NO_HINTING leaves the points where the outline
  // puts them.
  ASSERT_EQ(FT_Load_Glyph(face, kAacute, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING), 0);
  const FT_Outline& outline = face->glyph->outline;
  std::vector<std::pair<long, long>> theirPoints;
  for (int i = 0; i < outline.n_points; ++i) theirPoints.push_back({outline.points[i].x, outline.points[i].y});
  // FreeType is released and the temporary file deleted before the comparison.
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  QFile::remove(file);
  // Both sides are sorted, so only the points with their repeats must agree, not their order.
  std::sort(ourPoints.begin(), ourPoints.end());
  std::sort(theirPoints.begin(), theirPoints.end());
  EXPECT_EQ(ourPoints, theirPoints);
}

// Apply lets the windows show the copy; Cancel, Escape and OK each put the
// glyph back first and tell its windows; only OK records.
TEST(CompositeDialogs, ApplyIsTakenBackAndAnnouncedHoweverTheDialogCloses) {
  // Two ways of closing: Cancel, which the runner carries out as reject, as Escape does, and OK.
  for (QDialogButtonBox::StandardButton close : {QDialogButtonBox::Cancel, QDialogButtonBox::Ok}) {
    SCOPED_TRACE(close == QDialogButtonBox::Ok ? "OK" : "Cancel");
    std::unique_ptr<TTrueTypeFontManager> m = LoadManager(kDejaVu);
    const std::vector<uint8_t> before = SavedBytes(m->Font());
    int told = 0, changed = 0;
    // Only the address of window is used, as the key of the subscription.
    int window = 0;
    // Counts only the gnGlyphChanged notifications for Aacute.
    m->EditWindows().Subscribe(&window, kAacute, [&](TGlyphNotification K) { told += K == gnGlyphChanged; });
    m->OnChange = [&](TTrueTypeFontManager&) { ++changed; };
    double shownOffset = 0;
    TAnswering answer([&](QDialog& D) {
      auto& form = dynamic_cast<TCompositeGlyphPropertiesForm&>(D);
      form.OffsetXField()->setText(QStringLiteral("500"));
      // Apply writes the edited copy into the live font, so open windows show it.
      form.ApplyButton()->click();
      const auto* live = dynamic_cast<const TOutlineComposite*>(m->Font().Outlines.Items(kAacute));
      shownOffset = live->Members[kAcuteMember].OffsetX;
      EXPECT_FALSE(m->History().CanUndo());  // Apply records nothing
      // The edited member stays selected in the edit windows after Apply.
      EXPECT_TRUE(m->EditWindows().IsMemberSelected(kAacute, kAcuteMember));
      // The counters are reset here, so what follows counts only what closing the dialog does.
      told = 0;
      changed = 0;
    }, close);
    const bool recorded = EditCompositeGlyphProperties(*m, kAacute, kAcuteMember, nullptr);
    // The live font held 500 while the dialog was still open.
    EXPECT_EQ(shownOffset, 500);
    EXPECT_GE(told, 1);  // the restore was announced to the glyph's windows
    EXPECT_GE(changed, 1);
    // Unsubscribed before the undo below, so the undo's notifications are not counted.
    m->EditWindows().Unsubscribe(&window, kAacute);
    if (close == QDialogButtonBox::Ok) {
      EXPECT_TRUE(recorded);
      const auto* live = dynamic_cast<const TOutlineComposite*>(m->Font().Outlines.Items(kAacute));
      EXPECT_EQ(live->Members[kAcuteMember].OffsetX, 500);
      // Undoing the recorded edit must bring back the bytes checked below.
      m->Undo();
    } else {
      EXPECT_FALSE(recorded);
      EXPECT_FALSE(m->History().CanUndo());
    }
    // In both cases the font ends up byte for byte as it was loaded.
    EXPECT_TRUE(SavedBytes(m->Font()) == before);
  }
}

TEST(CompositeDialogs, OffsetsStayWithinSixteenBitsAndOtherMatricesAreReadOnly) {
  std::unique_ptr<TTrueTypeFontManager> m = LoadManager(kDejaVu);
  // A member with a matrix that is none of the four rotations.
  {
    // The matrix is set directly in the font, outside the history, so it is part of the snapshot
    // taken below.
    auto* c = dynamic_cast<TOutlineComposite*>(m->Font().Outlines.Items(kAacute));
    TCompositeMember& acute = c->Members[kAcuteMember];
    acute.HasTwoByTwo = true;
    acute.ScaleX = 0.5;
    acute.ScaleY = 0.75;
    acute.Scale01 = 0.25;
    acute.Scale10 = 0;
  }
  const std::vector<uint8_t> before = SavedBytes(m->Font());
  TAnswering ok([](QDialog& D) {
    auto& form = dynamic_cast<TCompositeGlyphPropertiesForm&>(D);
    using F = TCompositeGlyphPropertiesForm;
    // The other button shows the matrix but cannot be chosen, and none of the four rotations is
    // checked.
    EXPECT_TRUE(form.RotationButton(F::roOther)->isChecked());
    EXPECT_FALSE(form.RotationButton(F::roOther)->isEnabled());
    for (int r : {F::roNone, F::ro90, F::ro180, F::ro270}) EXPECT_FALSE(form.RotationButton(r)->isChecked());
    // The scale fields are read-only too, so this matrix cannot be edited in the dialog.
    EXPECT_FALSE(form.ScaleXField()->isEnabled());
    EXPECT_FALSE(form.ScaleYField()->isEnabled());
    // The first member: offsets beyond 16 bits are held at the limits.
    form.btnPreviousClick();
    form.OffsetXField()->setText(QStringLiteral("40000"));
    form.OffsetYField()->setText(QStringLiteral("-40000"));
    // StoreMember writes the fields into the dialog's copy, where 40000 is held at 32767 and
    // -40000 at -32768.
    form.StoreMember();
    form.btnNextClick();  // back to the other matrix, which stays as it was
    EXPECT_TRUE(form.RotationButton(F::roOther)->isChecked());
  }, QDialogButtonBox::Ok);
  // Held at 32767, the first member (A, 1,384 units wide) would carry the
  // glyph's box past its 16-bit header: OK is refused and nothing changes.
  try {
    // The error passes out through the runner and this call; 34151 is 32767 plus A's 1,384-unit
    // width, the edge the message names.
    EditCompositeGlyphProperties(*m, kAacute, kAcuteMember, nullptr);
    ADD_FAILURE() << "members whose box does not fit were committed";
  } catch (const ERangeError& e) {
    EXPECT_NE(std::string(e.what()).find("to (34151, "), std::string::npos) << e.what();
  }
  // The refusal leaves no undo entry and the font as it was, the direct matrix change included.
  EXPECT_TRUE(m->History().UndoList().empty());
  EXPECT_TRUE(SavedBytes(m->Font()) == before);
}

TEST(CompositeDialogs, CompositeWithoutMembersShowsNoneAndRecordsNothing) {
  std::unique_ptr<TTrueTypeFontManager> m = LoadManager(kDejaVu);
  // Aacute is replaced by a composite with no members.
  m->Font().Outlines.SetOutline(kAacute, std::make_unique<TOutlineComposite>());
  TAnswering ok([](QDialog& D) {
    auto& form = dynamic_cast<TCompositeGlyphPropertiesForm&>(D);
    // With no members the count reads 0, no index is shown, and the member panel is disabled.
    EXPECT_EQ(form.CountLabel()->text(), "0 glyphs");
    EXPECT_TRUE(form.GlyphIndexLabel()->text().isEmpty());
    EXPECT_FALSE(form.MemberPanel()->isEnabled());
    // The rotation and Next have no member to act on, and the checks after the dialog show they
    // recorded nothing.
    form.RotationClick(TCompositeGlyphPropertiesForm::ro90);
    form.btnNextClick();
  }, QDialogButtonBox::Ok);
  // Member 0 is passed although none exists, and OK reports no change.
  EXPECT_FALSE(EditCompositeGlyphProperties(*m, kAacute, 0, nullptr));
  EXPECT_FALSE(m->History().CanUndo());
}

}  // namespace
}  // namespace tsy
