// The kerning dialog: the A-V pair of DejaVu Sans edited through the widgets
// and read back by FreeType, fontTools and OTS; the value controls; new,
// delete and clear; a table kept as bytes; the preview of pairs it cannot
// draw; the text file.
#include <ft2build.h>
#include <gtest/gtest.h>

#include <cmath>

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include FT_FREETYPE_H

#include "controls/extendedspinedit.h"
#include "controls/glyphlist.h"
#include "core/document/glyphcommands_support.h"
#include "dialogs/dialogtableeditor.h"
#include "dialogs/kerningform.h"
#include "dialogs/kerningnewpairform.h"
#include "document/fontmanager.h"
#include "document/openfont.h"
#include "document/tablesnapshot.h"
#include "fontfile/tables/cmap.h"
#include "fontfile/tables/head.h"
#include "fontfile/tables/kern.h"
#include "settings/registrysettings.h"
#include "settings/settingsbackend.h"
#include "kerning/gposkerning.h"
#include "support/click.h"
#include "support/screenshot.h"
#include "support/user.h"

namespace tsy {
namespace {

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Answers the kerning windows' questions and records what they said.
struct TPromptLog {
  TPromptLog() {
    FPrevious = SetKerningPrompts({[this](QWidget*, const QString& T) { Informed << T; },
                                   [this](QWidget*, const QString& T) { Errors << T; },
                                   [this](QWidget*, const QString&) { return SaveAs; },
                                   [this](TKerningNewPairForm& D) { return NewPair ? NewPair(D) : 0; }});
  }
  ~TPromptLog() { SetKerningPrompts(std::move(FPrevious)); }
  QStringList Informed, Errors;
  QString SaveAs;
  std::function<int(TKerningNewPairForm&)> NewPair;

 private:
  TKerningPrompts FPrevious;
};

// Runs table dialogs with Body and then OK (or Cancel).
class TAnswering {
 public:
  TAnswering(std::function<void(TKerningForm&)> Body, bool Ok = true) {
    FPrevious = TDialogTableEditor::SetRunner([Body, Ok](QDialog& D) {
      auto* form = dynamic_cast<TKerningForm*>(&D);
      if (!form) return int(QDialog::Rejected);
      Body(*form);
      return int(Ok ? QDialog::Accepted : QDialog::Rejected);
    });
  }
  ~TAnswering() { TDialogTableEditor::SetRunner(FPrevious); }

 private:
  TDialogTableEditor::TRunner FPrevious;
};

std::unique_ptr<TTrueTypeFontManager> LoadManager(const std::string& File) {
  auto m = std::make_unique<TTrueTypeFontManager>();
  TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
  LoadFontWithSettings(m->Font(), File, settings);
  m->SetFileName(File);
  return m;
}

// The fixture font of the glyph commands: 12 glyphs, pairs (3, 7) -40,
// (5, 6) 15 and (9, 1) -20; an em of 1000 units.
std::unique_ptr<TTrueTypeFontManager> SmallFont() {
  auto m = std::make_unique<TTrueTypeFontManager>();
  tsytest::BuildCommandFont(*m);
  auto head = std::make_unique<TTableHead>();
  head->unitsPerEm = 1000;
  m->Font().AddTable(std::move(head));
  return m;
}

QString RunProgram(const QString& Program, const QStringList& Args, int& Status) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(Program, Args);
  p.waitForFinished(120000);
  Status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return QString::fromUtf8(p.readAll());
}

// In the kern table, chosen by keyboard and by mouse: the pair's line, the
// value typed, OK.
TEST(KerningForm, DejaVuAVSetToMinus150ReadsBackInFreeTypeFontToolsAndOts) {
  for (const test::TInput way : test::kBothInputs) {
    SCOPED_TRACE(test::InputName(way));
    const test::TUser user(way);
    std::unique_ptr<TTrueTypeFontManager> m = LoadManager(kDejaVu);
    TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
    const TCmapEncodingSubTable* unicode = m->Font().Cmap()->FindSubTable(3, 1);
    const uint16_t a = uint16_t(unicode->GlyphOf('A')), v = uint16_t(unicode->GlyphOf('V'));
    const int row = m->Font().Kern()->FindPair(a, v);
    ASSERT_GE(row, 0);
    const int before = m->Font().Kern()->Pair(size_t(row)).Value;
    ASSERT_NE(before, -150);
    const size_t pairs = m->Font().Kern()->PairCount();
    {
      test::TUserRun run(user, [&](QDialog& D) {
        auto& F = dynamic_cast<TKerningForm&>(D);
        EXPECT_TRUE(F.GposMode());
        user.Choose(F.WhereBox(), 1);
        ASSERT_FALSE(F.GposMode());
        EXPECT_EQ(F.windowTitle(), QStringLiteral("Kerning [%1 kerning pairs]").arg(pairs));
        EXPECT_TRUE(F.GposNotice()->isVisibleTo(&F));
        EXPECT_FALSE(F.ReadOnlyNotice()->isVisibleTo(&F));
        user.Choose(F.PairList(), row);
        ASSERT_EQ(F.SelectedPair(), row);
        EXPECT_EQ(F.ValueBar()->value(), before);
        user.TypeOver(F.ValueField(), QStringLiteral("-150"));
        EXPECT_EQ(F.ValueBar()->value(), -150);
      });
      TDialogTableEditor editor(nullptr, settings);
      ASSERT_TRUE(m->EditKerning(editor));
    }
    EXPECT_EQ(m->History().UndoCaption(), "Edit Kerning");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("DejaVuSans-kerned.ttf"));
    m->SaveFontFile(file.toStdString(), settings);

    FT_Library library;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face;
    ASSERT_EQ(FT_New_Face(library, file.toUtf8().constData(), 0, &face), 0);
    FT_Vector k{};
    ASSERT_EQ(FT_Get_Kerning(face, FT_Get_Char_Index(face, 'A'), FT_Get_Char_Index(face, 'V'), FT_KERNING_UNSCALED, &k),
              0);
    EXPECT_EQ(k.x, -150);
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    int status = -1;
    const QString diff = RunProgram(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import sys\nfrom fontTools.ttLib import TTFont\n"
                        "def pairs(p):\n  d={}\n  for t in TTFont(p)['kern'].kernTables: d.update(t.kernTable)\n"
                        "  return d\n"
                        "a=pairs(sys.argv[1]);b=pairs(sys.argv[2])\n"
                        "print(len(a),len(b),[(k,a.get(k),b.get(k)) for k in sorted(set(a)|set(b)) "
                        "if a.get(k)!=b.get(k)])"),
         QString::fromLatin1(kDejaVu), file},
        status);
    EXPECT_EQ(status, 0) << diff.toStdString();
    EXPECT_EQ(diff.trimmed(), QStringLiteral("%1 %1 [(('A', 'V'), %2, -150)]").arg(pairs).arg(before));
    const QString ots = RunProgram(QStringLiteral("ots-sanitize"), {file, file + ".ots"}, status);
    EXPECT_EQ(status, 0) << ots.toStdString();
  }
}

// GPOS mode, driven by mouse and keys: the A-V pair shows the class value
// HarfBuzz applies, a typed value becomes an explicit pair, deleting it
// brings the class value back, and the saved font shapes with the new value.
TEST(KerningForm, GposModeSetsAVWhereHarfBuzzReadsIt) {
  std::unique_ptr<TTrueTypeFontManager> m = LoadManager(kDejaVu);
  TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
  const TCmapEncodingSubTable* unicode = m->Font().Cmap()->FindSubTable(3, 1);
  const uint16_t a = uint16_t(unicode->GlyphOf('A')), v = uint16_t(unicode->GlyphOf('V'));
  const std::vector<uint8_t> kernBefore = TableBytes(*m->Font().Kern());
  int status = -1;
  const QString shapedBefore =
      RunProgram(QStringLiteral("hb-shape"),
                 {QStringLiteral("--no-glyph-names"), QStringLiteral("--no-clusters"), QString::fromLatin1(kDejaVu),
                  QStringLiteral("AV")},
                 status);
  ASSERT_EQ(status, 0) << shapedBefore.toStdString();
  int classValue = 0;
  {
    TAnswering answer([&](TKerningForm& F) {
      ASSERT_TRUE(test::ShowActive(&F));
      EXPECT_TRUE(F.GposMode());
      EXPECT_TRUE(F.WhereBox()->isVisible());
      EXPECT_FALSE(F.GposNotice()->isVisible());
      const int row = F.FindRow(a, v);
      ASSERT_GE(row, 0);
      test::ClickLine(F.PairList(), row);
      ASSERT_EQ(F.SelectedPair(), row);
      classValue = F.RowPair(row).Value;
      EXPECT_EQ(F.ValueBar()->value(), classValue);
      // A class pair has no explicit pair to delete.
      EXPECT_FALSE(F.DeleteButton()->isEnabled());
      test::TypeOver(F.ValueField(), QStringLiteral("-150"));
      EXPECT_EQ(F.RowPair(row).Value, -150);
      EXPECT_FALSE(F.WhereBox()->isEnabled());
      ASSERT_TRUE(F.DeleteButton()->isEnabled());
      test::Click(F.DeleteButton());
      EXPECT_EQ(F.FindRow(a, v), row);
      EXPECT_EQ(F.RowPair(row).Value, classValue);
      EXPECT_EQ(F.ValueBar()->value(), classValue);
      test::ClickLine(F.PairList(), row);
      test::TypeOver(F.ValueField(), QStringLiteral("-150"));
      test::ClickLine(F.PairList(), row);
      EXPECT_EQ(F.ValueBar()->value(), -150);
    });
    TDialogTableEditor editor(nullptr, settings);
    ASSERT_TRUE(m->EditKerning(editor));
  }
  EXPECT_EQ(m->History().UndoCaption(), "Edit Kerning");
  EXPECT_EQ(TableBytes(*m->Font().Kern()), kernBefore);
  m->Undo();
  EXPECT_FALSE(m->History().CanUndo());
  m->Redo();
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("DejaVuSans-gpos.ttf"));
  m->SaveFontFile(file.toStdString(), settings);
  const QString shaped = RunProgram(
      QStringLiteral("hb-shape"),
      {QStringLiteral("--no-glyph-names"), QStringLiteral("--no-clusters"), file, QStringLiteral("AV")}, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(shapedBefore.trimmed(), QStringLiteral("[%1+%2|%3+1401]").arg(a).arg(1401 + classValue).arg(v));
  EXPECT_EQ(shaped.trimmed(), QStringLiteral("[%1+%2|%3+1401]").arg(a).arg(1401 - 150).arg(v));
  const QString ots = RunProgram(QStringLiteral("ots-sanitize"), {file, file + ".ots"}, status);
  EXPECT_EQ(status, 0) << ots.toStdString();
}

// In GPOS mode a value moved and moved back, or looking at pairs, is no
// edit: no level, not a byte of GPOS changed.
TEST(KerningForm, GposModeOkWithoutANetEditRecordsNothing) {
  std::unique_ptr<TTrueTypeFontManager> m = LoadManager(kDejaVu);
  const std::vector<uint8_t> gpos = GposBytes(m->Font());
  TDialogTableEditor editor(nullptr, TRegistrySettings::Instance());
  TAnswering answer([](TKerningForm& F) {
    ASSERT_TRUE(test::ShowActive(&F));
    ASSERT_GT(F.PairCount(), 1);
    test::ClickLine(F.PairList(), 1);
    const int value = F.RowPair(1).Value;
    test::TypeOver(F.ValueField(), QString::number(value + 7));
    test::TypeOver(F.ValueField(), QString::number(value));
    test::ClickLine(F.PairList(), 0);
    EXPECT_TRUE(F.GposEdits().empty());
    // A value typed beyond the range on its way through a valid one, then
    // left for another line: the class pair is no explicit pair to delete.
    test::ClickLine(F.PairList(), 1);
    ASSERT_FALSE(F.DeleteButton()->isEnabled());
    test::TypeOver(F.ValueField(), QStringLiteral("40000"));
    test::ClickLine(F.PairList(), 0);
    test::ClickLine(F.PairList(), 1);
    EXPECT_EQ(F.RowPair(1).Value, value);
    EXPECT_FALSE(F.DeleteButton()->isEnabled());
    EXPECT_TRUE(F.GposEdits().empty());
  });
  EXPECT_FALSE(m->EditKerning(editor));
  EXPECT_FALSE(m->History().CanUndo());
  EXPECT_EQ(GposBytes(m->Font()), gpos);
}

TEST(KerningForm, OkWithoutAnEditRecordsNothingAndCancelDiscardsEdits) {
  for (const char* file : {kDejaVu, "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"}) {
    std::unique_ptr<TTrueTypeFontManager> m = LoadManager(file);
    const std::vector<uint8_t> before = TableBytes(*m->Font().Kern());
    TDialogTableEditor editor(nullptr, TRegistrySettings::Instance());
    {
      // Selecting pairs and moving between them is no edit.
      TAnswering answer([](TKerningForm& F) {
        F.SelectPair(3);
        F.SelectPair(0);
        F.SelectPair(-1);
      });
      EXPECT_FALSE(m->EditKerning(editor)) << file;
    }
    {
      TAnswering answer(
          [](TKerningForm& F) {
            F.SelectPair(0);
            F.ValueBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
            F.ClearPairs();
          },
          false);
      EXPECT_FALSE(m->EditKerning(editor)) << file;
    }
    EXPECT_FALSE(m->History().CanUndo()) << file;
    EXPECT_EQ(TableBytes(*m->Font().Kern()), before) << file;
  }
}

TEST(KerningForm, ValueFieldAndScrollBarFollowEachOtherWithoutFocus) {
  std::unique_ptr<TTrueTypeFontManager> m = SmallFont();
  TTableKern kern;
  kern.Assign(*m->Font().Kern());
  TKerningForm form(kern, m->Font(), "/fonts/Small.ttf", false);
  EXPECT_EQ(form.windowTitle(), "Kerning [3 kerning pairs]");
  EXPECT_EQ(form.SuggestedFileName(), "kern_Small.txt");
  EXPECT_EQ(form.SelectedPair(), -1);
  EXPECT_FALSE(form.DeleteButton()->isEnabled());
  EXPECT_FALSE(form.ValueField()->isEnabled());
  EXPECT_FALSE(form.ValueBar()->isEnabled());
  EXPECT_TRUE(form.NewButton()->isEnabled());
  EXPECT_EQ(form.ValueBar()->minimum(), -32768);
  EXPECT_EQ(form.ValueBar()->maximum(), 32767);
  EXPECT_TRUE(form.LeftLabel()->text().isEmpty());

  form.SelectPair(1);  // (5, 6) 15
  EXPECT_EQ(form.LeftLabel()->text(), "Index 5 g5");
  EXPECT_EQ(form.RightLabel()->text(), "Index 6 g6");
  EXPECT_EQ(form.ValueBar()->value(), 15);
  EXPECT_EQ(form.ValueField()->text(), "15");
  EXPECT_TRUE(form.DeleteButton()->isEnabled());
  // The scroll bar never has the focus: its moves count all the same.
  ASSERT_FALSE(form.ValueBar()->hasFocus());
  form.ValueBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(kern.Pair(1).Value, 16);
  EXPECT_EQ(form.ValueField()->text(), "16");
  form.ValueBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
  EXPECT_EQ(kern.Pair(1).Value, 6);
  EXPECT_EQ(form.PairList()->GlyphModel()->Pairs()[1].Value, 6);
  // Showing another pair's value changes no pair.
  form.SelectPair(0);
  EXPECT_EQ(form.ValueBar()->value(), -40);
  EXPECT_EQ(kern.Pair(0).Value, -40);
  EXPECT_EQ(kern.Pair(1).Value, 6);
  // Typed values: whole numbers of 16 bits; others are refused. A number
  // beyond the range puts the pair back to its value from before the
  // typing (-40, shown when the pair was selected), not to the last prefix
  // that fitted.
  struct TCase {
    const char* Text;
    int Value;
  };
  for (const TCase& c : {TCase{"-32768", -32768}, TCase{"32767", 32767}, TCase{"40000", -40},
                         TCase{"-32769", -40}, TCase{"-", -40}, TCase{"12.5", 13}, TCase{"abc", 13}}) {
    form.ValueField()->setText(QString::fromLatin1(c.Text));
    EXPECT_EQ(kern.Pair(0).Value, c.Value) << c.Text;
    EXPECT_EQ(form.ValueBar()->value(), c.Value) << c.Text;
  }
  EXPECT_EQ(form.ValueField()->text(), "abc");

  // Typing: a half-typed text neither changes the pair nor snaps back, also
  // after the bar has moved the pair; leaving the field with a text that is
  // no value shows the pair's value. A number out of range ("40000", which
  // passes through "4000") gives the pair back the value it had when the
  // field was entered, and stays as typed for OK to refuse.
  auto enter = [&] {
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(form.ValueField(), &in);
  };
  auto leave = [&] {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(form.ValueField(), &out);
  };
  form.ValueBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  ASSERT_EQ(kern.Pair(0).Value, 14);
  struct TTyped {
    const char* Keys;
    const char* Shown;  // the field's text after the keys
    int Value;          // the pair's value after the keys
    const char* Left;   // the field's text after leaving it
  };
  for (const TTyped& t : {TTyped{"-", "-", 14, "14"}, TTyped{"-7", "-7", -7, "-7"}, TTyped{"", "", -7, "-7"},
                          TTyped{"1-", "1-", 1, "1"}, TTyped{"40000", "40000", 1, "40000"},
                          TTyped{"+12.5", "+12.5", 13, "13"}}) {
    enter();
    form.ValueField()->clear();
    QTest::keyClicks(form.ValueField(), QString::fromLatin1(t.Keys));
    EXPECT_EQ(form.ValueField()->text(), t.Shown) << t.Keys;
    EXPECT_EQ(kern.Pair(0).Value, t.Value) << t.Keys;
    EXPECT_EQ(form.ValueBar()->value(), t.Value) << t.Keys;
    leave();
    EXPECT_EQ(form.ValueField()->text(), t.Left) << t.Keys;
    EXPECT_EQ(kern.Pair(0).Value, t.Value) << t.Keys;
  }
  // A step from the field starts at the pair's value.
  form.ValueField()->Up();
  EXPECT_EQ(kern.Pair(0).Value, 14);
  EXPECT_EQ(kern.Pair(1).Value, 6);

  TKerningForm hex(kern, m->Font(), "/fonts/Small.ttf", true);
  hex.SelectPair(2);
  EXPECT_EQ(hex.LeftLabel()->text(), "Index $0009 g9");
}

TEST(KerningForm, NewDeleteAndClear) {
  std::unique_ptr<TTrueTypeFontManager> m = SmallFont();
  TTableKern kern;
  kern.Assign(*m->Font().Kern());
  TPromptLog prompts;
  TKerningForm form(kern, m->Font(), "/fonts/Small.ttf", false);
  int prefilledLeft = -1, prefilledRight = -1;
  auto pick = [&](int L, int R) {
    prompts.NewPair = [&, L, R](TKerningNewPairForm& D) {
      prefilledLeft = D.LeftGlyph();
      prefilledRight = D.RightGlyph();
      D.SelectPair(L, R);
      EXPECT_EQ(D.LeftName()->text(), QStringLiteral("g%1").arg(L));
      return int(QDialog::Accepted);
    };
  };
  // A new pair gets value 0 at its sorted place and is selected.
  pick(2, 4);
  form.NewButton()->click();
  EXPECT_EQ(prefilledLeft, 0);
  EXPECT_EQ(prefilledRight, 0);
  ASSERT_EQ(kern.PairCount(), 4u);
  EXPECT_EQ(kern.Pair(0).Left, 2);
  EXPECT_EQ(kern.Pair(0).Value, 0);
  EXPECT_EQ(form.SelectedPair(), 0);
  EXPECT_EQ(form.windowTitle(), "Kerning [4 kerning pairs]");
  // An existing pair is told and selected; the dialog opens on the
  // selected pair's glyphs.
  form.SelectPair(3);
  pick(5, 6);
  form.NewButton()->click();
  EXPECT_EQ(prefilledLeft, 9);
  EXPECT_EQ(prefilledRight, 1);
  EXPECT_EQ(prompts.Informed, QStringList{"This kerningpair already exists."});
  EXPECT_EQ(kern.PairCount(), 4u);
  EXPECT_EQ(form.SelectedPair(), 2);
  // Cancel adds nothing.
  prompts.NewPair = [](TKerningNewPairForm&) { return int(QDialog::Rejected); };
  form.NewButton()->click();
  EXPECT_EQ(kern.PairCount(), 4u);

  // Deleting the last line selects the new last line; the Delete key and
  // the button both count down the caption.
  form.SelectPair(3);
  QTest::keyClick(form.PairList(), Qt::Key_Delete);
  EXPECT_EQ(kern.PairCount(), 3u);
  EXPECT_EQ(form.SelectedPair(), 2);
  EXPECT_EQ(form.windowTitle(), "Kerning [3 kerning pairs]");
  form.SelectPair(0);
  form.DeleteButton()->click();
  EXPECT_EQ(form.SelectedPair(), 0);
  EXPECT_EQ(kern.Pair(0).Left, 3);
  form.DeleteButton()->click();
  form.DeleteButton()->click();
  EXPECT_EQ(kern.PairCount(), 0u);
  EXPECT_EQ(form.SelectedPair(), -1);
  EXPECT_FALSE(form.DeleteButton()->isEnabled());
  EXPECT_FALSE(form.ValueBar()->isEnabled());
  EXPECT_EQ(form.windowTitle(), "Kerning [0 kerning pairs]");

  // Clear through the pop-up menu, then OK through the command removes the
  // font's kern table; undo brings it back.
  TDialogTableEditor editor(nullptr, TRegistrySettings::Instance());
  const std::vector<uint8_t> before = TableBytes(*m->Font().Kern());
  {
    TAnswering answer([](TKerningForm& F) {
      F.DeleteAllAction()->trigger();
      EXPECT_EQ(F.PairList()->model()->rowCount(), 0);
    });
    ASSERT_TRUE(m->EditKerning(editor));
  }
  EXPECT_EQ(m->Font().Kern(), nullptr);
  m->Undo();
  ASSERT_NE(m->Font().Kern(), nullptr);
  EXPECT_EQ(TableBytes(*m->Font().Kern()), before);
}

TEST(KerningForm, TableKeptAsBytesOpensReadOnly) {
  std::unique_ptr<TTrueTypeFontManager> m = SmallFont();
  const std::vector<uint8_t> apple = {
      0x00, 0x01, 0x00, 0x00,  // 0: version 1.0 (32 bits)
      0x00, 0x00, 0x00, 0x01,  // 4: nTables (32 bits)
      0x00, 0x00, 0x00, 0x08,  // 8: subtable length
      0x00, 0x00, 0x00, 0x00,  // 12: coverage, tupleIndex
  };
  TTableKern* kern = m->Font().Kern();
  LoadTableBytes(*kern, apple.data(), apple.size());
  ASSERT_TRUE(kern->KeepsOriginalBytes());
  TDialogTableEditor editor(nullptr, TRegistrySettings::Instance());
  TAnswering answer([](TKerningForm& F) {
    EXPECT_TRUE(F.IsReadOnly());
    EXPECT_TRUE(F.ReadOnlyNotice()->isVisibleTo(&F));
    EXPECT_FALSE(F.GposNotice()->isVisibleTo(&F));
    EXPECT_FALSE(F.NewButton()->isEnabled());
    EXPECT_FALSE(F.ClearButton()->isEnabled());
    EXPECT_FALSE(F.DeleteAllAction()->isEnabled());
    // Even when called, nothing wipes the kept table.
    F.ClearPairs();
    F.btnNewClick();
  });
  EXPECT_FALSE(m->EditKerning(editor));
  EXPECT_EQ(TableBytes(*m->Font().Kern()), apple);
}

// Colours of the preview other than its background.
int InkPixels(const QImage& Image, QRgb Background) {
  int n = 0;
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x) n += Image.pixel(x, y) != Background;
  return n;
}

TEST(KerningForm, PreviewDrawsNothingItCannotPlace) {
  std::unique_ptr<TTrueTypeFontManager> m = SmallFont();
  TTableKern kern;
  kern.AddPair({1, 2, -30});
  kern.AddPair({1, 500, 0});  // glyph 500 is not in the font
  kern.AddPair({600, 2, 0});
  TKerningForm form(kern, m->Font(), "Small.ttf", false);
  form.show();
  const QRgb background = form.palette().color(QPalette::Base).rgb();
  form.SelectPair(0);
  QImage drawn = form.Preview()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_GT(InkPixels(drawn, background), 1000);
  for (int row : {1, 2}) {
    form.SelectPair(row);
    const QImage nothing = form.Preview()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(InkPixels(nothing, background), 0) << row;
    // The pair list draws its row without a fault either.
    form.PairList()->grab();
  }
  // An em of 0 units draws no outline.
  m->Font().Head()->unitsPerEm = 0;
  form.SelectPair(0);
  drawn = form.Preview()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(InkPixels(drawn, background), 0);
}

// The leftmost column of a row where a run of at least three pixels of
// Colour starts: glyph ink, not the one-pixel dotted advance lines drawn in
// the same colour.
int LeftmostInk(const QImage& Image, int Row, QRgb Colour) {
  for (int x = 0; x + 2 < Image.width(); ++x)
    if (Image.pixel(x, Row) == Colour && Image.pixel(x + 1, Row) == Colour && Image.pixel(x + 2, Row) == Colour)
      return x;
  return -1;
}

// Glyph 1 is a box from x = 50 to 450 (lsb 50, advance 601) and 600 high in
// an em of 1000 units; in the 449 x 237 preview the left glyph's pen starts
// at 45 and the scale is 237 x 0.65 / 1000 pixels per unit.
TEST(KerningForm, PreviewMovesTheRightGlyphByTheValue) {
  std::unique_ptr<TTrueTypeFontManager> m = SmallFont();
  TTableKern kern;
  kern.AddPair({1, 1, 0});
  TKerningForm form(kern, m->Font(), "Small.ttf", false);
  form.show();
  form.SelectPair(0);
  const double s = 237 * 0.65 / 1000;
  const QRgb green = QColor(0x008000).rgb();
  const int baseline = 237 - 59;
  auto rightInk = [&](int Row) {
    const QImage i = form.Preview()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return LeftmostInk(i, Row, green);
  };
  // Rows inside the box, near its foot, middle and top.
  const int rows[] = {baseline - 5, baseline - int(300 * s), baseline - int(590 * s)};
  struct TCase {
    int Value;
  };
  for (const TCase& c : {TCase{0}, TCase{-200}, TCase{350}}) {
    form.ValueField()->setText(QString::number(c.Value));
    ASSERT_EQ(kern.Pair(0).Value, c.Value);
    // The right glyph's pen starts after the left one's advance plus the
    // value; its ink begins its bearing further on.
    const double expected = 45 + (601 + c.Value) * s + 50 * s;
    for (int row : rows) EXPECT_NEAR(rightInk(row), expected, 1.01) << c.Value << " row " << row;
  }
  form.RightColorBox()->setCurrentText(QStringLiteral("Red"));
  EXPECT_EQ(form.RightColor(), QColor(Qt::red));
  const QImage red = form.Preview()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(LeftmostInk(red, rows[1], green), -1);
  EXPECT_NEAR(LeftmostInk(red, rows[1], QColor(Qt::red).rgb()), 45 + (601 + 350) * s + 50 * s, 1.01);
}

// New Kerning Pair draws its glyphs larger than the pair list: the box of
// glyph 1 (50..450 by 0..600 units, em 1000) at 0.8 x 40 pixels per em on a
// baseline 8 pixels above the row's foot, its origin a tenth of the row's
// width in. Compared by the pixels fully inked.
TEST(KerningNewPairForm, GlyphsAreDrawnAtEightTenthsOfTheRow) {
  std::unique_ptr<TTrueTypeFontManager> m = SmallFont();
  TKerningNewPairForm form(m->Font());
  form.show();
  TGlyphListView* list = form.LeftList();
  const QRect row = list->visualRect(list->model()->index(1, 0));  // not selected
  ASSERT_FALSE(row.isEmpty());
  const QImage image = list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QRgb ink = list->palette().color(QPalette::Text).rgb();
  QRect inked;
  for (int y = row.top(); y <= row.bottom(); ++y)
    for (int x = row.left(); x <= row.right(); ++x)
      if (image.pixel(x, y) == ink) inked |= QRect(x, y, 1, 1);
  ASSERT_FALSE(inked.isEmpty());
  const double s = 0.8 * 40 / 1000;
  const double origin = row.left() + std::round(row.width() * 0.1), baseline = row.top() + 40 - 8;
  EXPECT_NEAR(inked.left(), origin + 50 * s, 1.0);
  EXPECT_NEAR(inked.right() + 1, origin + 450 * s, 1.0);
  EXPECT_NEAR(inked.top(), baseline - 600 * s, 1.0);
  EXPECT_NEAR(inked.bottom() + 1, baseline, 1.0);
}

TEST(KerningForm, SaveAsTextWritesTheFileOrSaysWhyNot) {
  std::unique_ptr<TTrueTypeFontManager> m = SmallFont();
  TTableKern kern;
  kern.Assign(*m->Font().Kern());
  TPromptLog prompts;
  QTemporaryDir dir;
  TKerningForm form(kern, m->Font(), "Small.ttf", false);
  prompts.SaveAs = dir.filePath(QStringLiteral("pairs.txt"));
  form.SaveButton()->click();
  QFile file(prompts.SaveAs);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // (9, 1) is the only pair whose glyphs both have a character.
  EXPECT_EQ(file.readAll(), QByteArray("A1             -20  g9 g1\r\n"));
  file.close();
  form.SaveToFileAction()->trigger();
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("A1           g9 g1\r\n"));
  file.close();
  EXPECT_TRUE(prompts.Errors.isEmpty());
  // Cancelled: nothing happens. Without a (3, 1) subtable: an error, no file.
  prompts.SaveAs.clear();
  EXPECT_FALSE(form.SavePairsAsText(true));
  m->Font().Cmap()->DeleteSubTable(3, 1);
  prompts.SaveAs = dir.filePath(QStringLiteral("none.txt"));
  EXPECT_FALSE(form.SavePairsAsText(true));
  EXPECT_EQ(prompts.Errors,
            QStringList{"Could not save the kerning pairs because no Microsoft Unicode mapping found."});
  EXPECT_FALSE(QFile::exists(prompts.SaveAs));
  // A folder that does not exist: the platform's error, no file.
  prompts.Errors.clear();
  m->Font().Cmap()->CreateSubTable(3, 1)->AddMapping(9, 'A');
  prompts.SaveAs = dir.filePath(QStringLiteral("missing/pairs.txt"));
  EXPECT_FALSE(form.SavePairsAsText(true));
  EXPECT_EQ(prompts.Errors.size(), 1);
}

TEST(Screenshots, KerningDialogs) {
  std::unique_ptr<TTrueTypeFontManager> m = LoadManager("/usr/share/fonts/truetype/freefont/FreeSerif.ttf");
  TTableKern kern;
  kern.Assign(*m->Font().Kern());
  const QString suffix = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? QStringLiteral("-x2") : QString();
  for (bool dark : {false, true}) {
    std::unique_ptr<test::TPaletteScope> palette;
    if (dark) palette = std::make_unique<test::TPaletteScope>(test::DarkPalette());
    const QString tail = (dark ? QStringLiteral("-dark") : QString()) + suffix;
    TKerningForm form(kern, m->Font(), "FreeSerif.ttf", true);
    form.SelectPair(40);
    test::GrabWidget(&form, QStringLiteral("kerning") + tail);
    {
      std::unique_ptr<TTrueTypeFontManager> dejavu = LoadManager(kDejaVu);
      TTableKern dejavuKern;
      TKerningForm gpos(dejavuKern, dejavu->Font(), "DejaVuSans.ttf", true, nullptr, true);
      const TCmapEncodingSubTable* unicode = dejavu->Font().Cmap()->FindSubTable(3, 1);
      gpos.SelectPair(gpos.FindRow(uint16_t(unicode->GlyphOf('A')), uint16_t(unicode->GlyphOf('V'))));
      gpos.PairList()->scrollTo(gpos.PairList()->currentIndex());
      test::GrabWidget(&gpos, QStringLiteral("kerning-gpos") + tail);
    }
    TKerningNewPairForm pair(m->Font());
    pair.SelectPair(36, 57);
    test::GrabWidget(&pair, QStringLiteral("kerningnewpair") + tail);
  }
}

// With no pair selected, New Pair opens at the overview's glyph; typing a
// glyph's name in a list picks it and shows its name.
TEST(KerningForm, NewPairStartsAtTheOverviewGlyphAndFindsTypedNames) {
  std::unique_ptr<TTrueTypeFontManager> m = SmallFont();
  TTableKern kern;
  kern.Assign(*m->Font().Kern());
  TPromptLog prompts;
  TKerningForm form(kern, m->Font(), "/fonts/Small.ttf", false);
  ASSERT_LT(form.SelectedPair(), 0);
  form.SetStartGlyph(7);
  int left = -1, right = -1, typed = -1;
  QString name;
  prompts.NewPair = [&](TKerningNewPairForm& D) {
    left = D.LeftGlyph();
    right = D.RightGlyph();
    QTest::keyClicks(D.LeftList(), QStringLiteral("g5"));
    typed = D.LeftGlyph();
    name = D.LeftName()->text();
    return int(QDialog::Rejected);
  };
  form.NewButton()->click();
  EXPECT_EQ(left, 7);
  EXPECT_EQ(right, 7);
  EXPECT_EQ(typed, 5);
  EXPECT_EQ(name, "g5");
}

}  // namespace
}  // namespace tsy
