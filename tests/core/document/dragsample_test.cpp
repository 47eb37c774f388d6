// A sample glyph dragged onto a glyph edit window: its byte form, and the
// "Drag Sample" command that adds its contours.
#include "document/sampleglyphdrag.h"

#include <gtest/gtest.h>

#include "core/document/glyphcommands_support.h"

namespace tsy {
namespace {

// Checks the byte form of a dragged sample glyph and how it scales and lands. It checks that
// encoding and decoding round-trip, and that truncated or altered bytes are refused. It checks
// that contours scale from the sample's em size to the target's. It checks that AddSampleContours
// adds, selects, undoes and refuses drops. Only the address of kWindow matters: it is the window
// key passed to every EditWindows call.
const int kWindow = 0;

TEST(SampleGlyphDrag, RoundTripAndHostileData) {
  TTrueTypeFontManager sample;
  tsytest::BuildCommandFont(sample);
  sample.Font().FontIdentification = 77;
  EXPECT_EQ(ClipboardMimeType(clipfmt::SampleGlyph), "application/x-tessary-sample-glyph");

  // The identity 77 set above must come back as d.Font.Id, along with the glyph index, its kind
  // and a copy of its contours.
  const std::vector<uint8_t> bytes = EncodeSampleGlyph(sample.Font(), 2);
  const TSampleGlyphDrag d = DecodeSampleGlyph(bytes);
  EXPECT_EQ(d.Font.Id, 77u);
  EXPECT_EQ(d.Glyph, 2);
  EXPECT_EQ(d.Kind, okSimple);
  EXPECT_EQ(d.Contours, static_cast<const TOutlineSimple*>(sample.Font().Outlines.Items(2))->Contours);
  // The command font has no head table, so the decoded em size is 0, which ScaledSampleContours
  // treats as nothing to scale by.
  ASSERT_EQ(sample.Font().Head(), nullptr);
  EXPECT_EQ(d.UnitsPerEm, 0) << "no head, no em size to scale by (a real em size: the Samples window's drop test)";

  const TSampleGlyphDrag composite = DecodeSampleGlyph(EncodeSampleGlyph(sample.Font(), 3));
  EXPECT_EQ(composite.Kind, okComposite);
  EXPECT_TRUE(composite.Contours.empty()) << "members name glyphs of the sample font";
  EXPECT_THROW(EncodeSampleGlyph(sample.Font(), 12), ERangeError);

  // Every truncation is refused with the format's error, never read past.
  for (size_t n = 0; n < bytes.size(); ++n)
    EXPECT_THROW(DecodeSampleGlyph(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(n))), EClipboardData)
        << n;
  // Both corruptions keep the full length, so they exercise the field checks rather than the
  // truncation check.
  std::vector<uint8_t> badKind = bytes;
  badKind[2 + 6 + 3] = 7;  // after the identity block and the glyph index
  EXPECT_THROW(DecodeSampleGlyph(badKind), EClipboardData);
  std::vector<uint8_t> longBlock = bytes;
  longBlock[2 + 6 + 4] = 0x7F;  // a contour block far beyond the data
  EXPECT_THROW(DecodeSampleGlyph(longBlock), EClipboardData);
}

// Scaled by target over sample em, rounded half up; nothing to scale by
// when either em is 0.
TEST(SampleGlyphDrag, ContoursFollowTheTargetsEmSize) {
  TSampleGlyphDrag d;
  d.Contours = {TContour{{{50, 250, true}, {-3, 999, false}, {0, -1, true}}}};
  struct TCase {
    uint16_t From, To;
    std::vector<TTrueTypePoint> Want;
  } cases[] = {
      {1000, 2048, {{102, 512, true}, {-6, 2046, false}, {0, -2, true}}},  // 102.4, -6.144, 2045.952, -2.048
      {2048, 1000, {{24, 122, true}, {-1, 488, false}, {0, 0, true}}},     // 24.41, 122.07, -1.46, 487.79, -0.49
      {1000, 1000, {{50, 250, true}, {-3, 999, false}, {0, -1, true}}},
      {0, 2048, {{50, 250, true}, {-3, 999, false}, {0, -1, true}}},
      {1000, 0, {{50, 250, true}, {-3, 999, false}, {0, -1, true}}},
  };
  // Each case sets the sample em and scales to the target em, with on-curve flags kept. Going from
  // 2048 to 1000, -0.49 rounds to 0 and -1.46 to -1. Equal ems, or a 0 on either side, return the
  // points unchanged.
  for (const TCase& c : cases) {
    d.UnitsPerEm = c.From;
    EXPECT_EQ(ScaledSampleContours(d, c.To)[0].Points, c.Want) << c.From << " -> " << c.To;
  }
}

// Registers kWindow as an edit window on glyphs 0, 1, 3 and 4, with a callback that ignores
// notifications, so the edit-mode and selection calls in the tests have a window to act on.
struct TDropFixture {
  TTrueTypeFontManager M;
  TDropFixture() {
    tsytest::BuildCommandFont(M);
    for (int g : {0, 1, 3, 4}) M.EditWindows().Subscribe(&kWindow, g, [](TGlyphNotification) {});
  }
  // dynamic_cast on a reference throws std::bad_cast if glyph G's outline is not simple.
  TOutlineSimple& Simple(int G) { return dynamic_cast<TOutlineSimple&>(*M.Font().Outlines.Items(size_t(G))); }
  std::vector<int32_t> Contours(int G) { return tsytest::SelectedContours(M, &kWindow, G); }
};

// Two boxes whose smallest x is 600, the value the selection-frame and bearing checks expect.
const std::vector<TContour> kSample = {tsytest::Box(600, 0, 700, 100), tsytest::Box(620, 20, 680, 80)};

// Glyph 1 starts with one contour, so the two dropped ones become contours 1 and 2. The drop
// switches the window from point mode to contour mode with those two contours selected. Undo and
// redo must restore the state snapshots taken before and after.
TEST(DragSample, AddsSelectsAndUndoes) {
  TDropFixture f;
  f.M.EditWindows().SetEditMode(&kWindow, 1, emPoint);
  f.M.EditWindows().SelectPoint(&kWindow, 1, 0, 0);
  const tsytest::TCommandState before = tsytest::CommandStateOf(f.M.Font());
  f.M.AddSampleContours(1, kSample);
  EXPECT_EQ(f.M.History().UndoCaption(), f.M.GlyphUndoName(1, "Drag Sample"));
  EXPECT_EQ(f.Simple(1).Contours.size(), 3u);
  EXPECT_EQ(f.Simple(1).Contours[2], kSample[1]);
  EXPECT_EQ(f.M.EditWindows().GetEditMode(&kWindow, 1), emContour) << "the added contours are shown selected";
  EXPECT_EQ(f.Contours(1), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(f.M.EditWindows().GetSelectionFrame(&kWindow, 1).XMin, 600);
  EXPECT_EQ(f.M.Font().Hmtx()->LeftSideBearing(1), 50) << "the old contour still starts the glyph";
  const tsytest::TCommandState after = tsytest::CommandStateOf(f.M.Font());
  f.M.Undo();
  EXPECT_EQ(tsytest::CommandStateOf(f.M.Font()), before);
  f.M.Redo();
  EXPECT_EQ(tsytest::CommandStateOf(f.M.Font()), after);
}

// Empty glyph 0 turns into a simple glyph whose bearing comes from the boxes. A drop on composite
// glyph 3, or an empty contour list, changes nothing and records no undo level. Instructed glyph 4
// loses its hinting as a separate, earlier undo step.
TEST(DragSample, EmptyBecomesSimpleCompositeRefusesHintingGoesFirst) {
  TDropFixture f;
  f.M.AddSampleContours(0, kSample);
  ASSERT_EQ(f.M.Font().Outlines.Items(0)->GetKind(), okSimple);
  EXPECT_EQ(f.M.Font().Hmtx()->LeftSideBearing(0), 600) << "bearing from the new outline";

  const size_t levels = f.M.History().UndoList().size();
  const tsytest::TCommandState before = tsytest::CommandStateOf(f.M.Font());
  f.M.AddSampleContours(3, kSample);
  f.M.AddSampleContours(1, {});
  EXPECT_EQ(f.M.History().UndoList().size(), levels) << "nothing recorded";
  EXPECT_EQ(tsytest::CommandStateOf(f.M.Font()), before);

  f.M.AddSampleContours(4, kSample);
  EXPECT_FALSE(f.M.Font().Outlines.Items(4)->HasInstructions());
  // One undo takes back only the added contours, which leaves "Remove Hinting" on top of the undo
  // list.
  f.M.Undo();
  EXPECT_EQ(f.M.History().UndoCaption(), f.M.GlyphUndoName(4, "Remove Hinting"));
}

}  // namespace
}  // namespace tsy
