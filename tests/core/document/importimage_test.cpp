// "Import Image": traced contours joining a glyph keep its origin, record one
// level, and are refused before anything changes when the glyph could not
// hold them.
#include <gtest/gtest.h>

#include "core/document/glyphcommands_support.h"
#include "fontfile/fontexception.h"
#include "tracing/bitmaptracer.h"

namespace tsy {
namespace {

// Only the address of this constant is used, as the key that identifies the edit window in
// Subscribe and GetEditMode.
const int kWindow = 0;

struct TImportFixture {
  TTrueTypeFontManager M;
  TImportFixture() {
    tsytest::BuildCommandFont(M);
    // Subscribes the window to glyphs 0, 1 and 3 with a handler that does nothing, so that the
    // edit mode an import sets for a glyph can be read back.
    for (int g : {0, 1, 3}) M.EditWindows().Subscribe(&kWindow, g, [](TGlyphNotification) {});
  }
  // The dynamic_cast to a reference throws std::bad_cast when glyph G is not a simple outline, so
  // callers check GetKind first when the kind is in doubt.
  TOutlineSimple& Simple(int G) { return dynamic_cast<TOutlineSimple&>(*M.Font().Outlines.Items(size_t(G))); }
};

// A traced 10 x 10 pixel block placed at (X, 0), multiplier 10.
TOutlineContours Traced(int X) {
  // A 20 x 20 white RGB image, three bytes per pixel; the loop below paints pixels 5 to 14 on both
  // axes black.
  TTracePixels p{20, 20, std::vector<uint8_t>(20 * 20 * 3, 255)};
  for (int y = 5; y < 15; ++y)
    for (int x = 5; x < 15; ++x)
      for (int k = 0; k < 3; ++k) p.Rgb[(size_t(y) * 20 + size_t(x)) * 3 + size_t(k)] = 0;
  TTraceOptions o;
  o.Multiplier = 10;
  o.X = X;
  // With multiplier 10 the 10 pixel block becomes 100 units square, so Traced(300) spans x 300 to
  // 400 and y 0 to 100.
  return TBitmapTracer(o).Trace(p);
}

TEST(ImportImage, EmptyGlyphKeepsTheChosenPositionAndUndoes) {
  TImportFixture f;
  const tsytest::TCommandState before = tsytest::CommandStateOf(f.M.Font());
  f.M.ImportImageContours(0, Traced(300));
  EXPECT_EQ(f.M.History().UndoCaption(), f.M.GlyphUndoName(0, "Import Image"));
  ASSERT_EQ(f.M.Font().Outlines.Items(0)->GetKind(), okSimple);
  EXPECT_EQ(f.Simple(0).Bounds, (TFloatRect{300, 0, 400, 100}));
  EXPECT_EQ(f.M.Font().Hmtx()->LeftSideBearing(0), 300) << "the origin stays at x = 0";
  // The import switches the subscribed window's edit mode for this glyph to contour editing.
  EXPECT_EQ(f.M.EditWindows().GetEditMode(&kWindow, 0), emContour);
  f.M.Undo();
  EXPECT_EQ(tsytest::CommandStateOf(f.M.Font()), before);
}

TEST(ImportImage, SimpleGlyphKeepsItsContoursWhereTheyAre) {
  TImportFixture f;  // glyph 1: a box from x = 50, bearing 50
  const TContour old = f.Simple(1).Contours[0];
  f.M.ImportImageContours(1, Traced(-100));
  ASSERT_EQ(f.Simple(1).Contours.size(), 2u);
  EXPECT_EQ(f.Simple(1).Contours[0], old) << "existing contours do not move";
  // The new XMin is the smaller of the old box's 50 and the traced -100, so the bearing becomes
  // -100.
  EXPECT_EQ(f.M.Font().Hmtx()->LeftSideBearing(1), -100) << "the bearing follows the new XMin";
  f.M.ImportImageContours(1, Traced(500));
  // Contours at 500 to 600 leave XMin at -100, so the bearing does not change, yet this import
  // still records its own undo level.
  EXPECT_EQ(f.M.Font().Hmtx()->LeftSideBearing(1), -100);
  EXPECT_EQ(f.M.History().UndoList().size(), 2u);
}

TEST(ImportImage, RefusedBeforeAnythingChanges) {
  TImportFixture f;
  const tsytest::TCommandState before = tsytest::CommandStateOf(f.M.Font());
  TContour wide;
  // Spans 0 to 40000 units on x, wider than glyph coordinates can hold.
  for (auto [x, y] : {std::pair{0, 0}, {40000, 0}, {40000, 100}}) wide.AddPoint({double(x), double(y), true});
  TContour far;
  for (auto [x, y] : {std::pair{30000, 0}, {33000, 0}, {33000, 100}}) far.AddPoint({double(x), double(y), true});
  TContour many;
  // 0x10000 is 65536 points, one more than the 65535 limit.
  for (int i = 0; i < 0x10000; ++i) many.AddPoint({double(i % 100), double(i / 100), true});
  // Traced(-32700) fits on its own, but together with glyph 1's box starting at x = 50 the
  // combined span is too wide.
  struct TCase { const char* Name; int Glyph; std::vector<TContour> Contours; const char* Cause; } cases[] = {
      {"span", 0, {wide}, "outside the range"},
      {"beyond 32767", 0, {far}, "outside the range"},
      {"points", 1, {many}, "65535"},
      {"span with the glyph's own contours", 1, {Traced(-32700)}, "span"},
  };
  for (const TCase& k : cases) {
    try {
      f.M.ImportImageContours(k.Glyph, k.Contours);
      ADD_FAILURE() << k.Name << ": accepted";
    } catch (const ERangeError& e) {
      EXPECT_NE(std::string(e.what()).find(k.Cause), std::string::npos) << k.Name << ": " << e.what();
    }
  }
  // A composite glyph and an empty contour list are skipped without an error, so neither adds an
  // undo level nor changes the font.
  f.M.ImportImageContours(3, Traced(0));  // composite
  f.M.ImportImageContours(1, {});
  EXPECT_TRUE(f.M.History().UndoList().empty());
  EXPECT_EQ(tsytest::CommandStateOf(f.M.Font()), before);
}

}  // namespace
}  // namespace tsy
