// A sample glyph dragged onto a glyph edit window: its byte form, and the
// "Drag Sample" command that adds its contours.
#include "document/sampleglyphdrag.h"

#include <gtest/gtest.h>

#include "core/document/glyphcommands_support.h"

namespace tsy {
namespace {

const int kWindow = 0;

TEST(SampleGlyphDrag, RoundTripAndHostileData) {
  TTrueTypeFontManager sample;
  tsytest::BuildCommandFont(sample);
  sample.Font().FontIdentification = 77;
  EXPECT_EQ(ClipboardMimeType(clipfmt::SampleGlyph), "application/x-tessary-sample-glyph");

  const std::vector<uint8_t> bytes = EncodeSampleGlyph(sample.Font(), 2);
  const TSampleGlyphDrag d = DecodeSampleGlyph(bytes);
  EXPECT_EQ(d.Font.Id, 77u);
  EXPECT_EQ(d.Glyph, 2);
  EXPECT_EQ(d.Kind, okSimple);
  EXPECT_EQ(d.Contours, static_cast<const TOutlineSimple*>(sample.Font().Outlines.Items(2))->Contours);

  const TSampleGlyphDrag composite = DecodeSampleGlyph(EncodeSampleGlyph(sample.Font(), 3));
  EXPECT_EQ(composite.Kind, okComposite);
  EXPECT_TRUE(composite.Contours.empty()) << "members name glyphs of the sample font";
  EXPECT_THROW(EncodeSampleGlyph(sample.Font(), 12), ERangeError);

  // Every truncation is refused with the format's error, never read past.
  for (size_t n = 0; n < bytes.size(); ++n)
    EXPECT_THROW(DecodeSampleGlyph(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(n))), EClipboardData)
        << n;
  std::vector<uint8_t> badKind = bytes;
  badKind[2 + 6 + 3] = 7;  // after the identity block and the glyph index
  EXPECT_THROW(DecodeSampleGlyph(badKind), EClipboardData);
  std::vector<uint8_t> longBlock = bytes;
  longBlock[2 + 6 + 4] = 0x7F;  // a contour block far beyond the data
  EXPECT_THROW(DecodeSampleGlyph(longBlock), EClipboardData);
}

struct TDropFixture {
  TTrueTypeFontManager M;
  TDropFixture() {
    tsytest::BuildCommandFont(M);
    for (int g : {0, 1, 3, 4}) M.EditWindows().Subscribe(&kWindow, g, [](TGlyphNotification) {});
  }
  TOutlineSimple& Simple(int G) { return dynamic_cast<TOutlineSimple&>(*M.Font().Outlines.Items(size_t(G))); }
  std::vector<int32_t> Contours(int G) {
    TContourSelection s;
    M.EditWindows().GetContours(&kWindow, G, s);
    std::vector<int32_t> out;
    for (int i = 0; i < s.Count(); ++i) out.push_back(s.Items(i));
    return out;
  }
};

const std::vector<TContour> kSample = {tsytest::Box(600, 0, 700, 100), tsytest::Box(620, 20, 680, 80)};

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
  f.M.Undo();
  EXPECT_EQ(f.M.History().UndoCaption(), f.M.GlyphUndoName(4, "Remove Hinting"));
}

}  // namespace
}  // namespace tsy
