// Where printed cells and glyphs go, in the 600-dpi layout space.
#include <gtest/gtest.h>

#include <cmath>

#include "fontfile/truetypefont.h"
#include "printing/printlayout.h"

namespace tsy {
namespace {

TEST(PrintLayout, CellsScaleOnceToTheDevice) {
  // On a device of D dpi a layout length L is L * D / 600: the caption band
  // is counted once in the cell height.
  struct TCase {
    bool Caption;
    int Dpi, Width, Height;
  } Cases[] = {{true, 600, 350, 430}, {true, 300, 175, 215}, {true, 1200, 700, 860}, {false, 300, 175, 175}};
  for (const TCase& C : Cases) {
    const TGridCellMetrics M = GridCellMetrics(C.Caption);
    EXPECT_EQ(M.Width * C.Dpi / kPrintLayoutDpi, C.Width) << C.Dpi;
    EXPECT_EQ(M.Height * C.Dpi / kPrintLayoutDpi, C.Height) << C.Dpi;
  }
}

TEST(PrintLayout, CellsFillRowsThenPages) {
  const TGridCellMetrics M = GridCellMetrics(true);
  // A page just wide enough for 3 cells and high enough for 2 rows.
  const int Width = kGridLeft + 2 * (M.Width + M.Gap) + M.Width;
  const int Height = kGridTop + (M.Height + M.Gap) + M.Height;
  TGridLayout Full = LayoutGlyphGrid(Width, Height, 6, M);
  EXPECT_EQ(Full.PageCount, 1) << "cells that fill the page exactly take one page";
  EXPECT_EQ(Full.Cells[2].X, kGridLeft + 2 * (M.Width + M.Gap));
  EXPECT_EQ(Full.Cells[3].X, kGridLeft);
  EXPECT_EQ(Full.Cells[3].Y, kGridTop + M.Height + M.Gap);
  TGridLayout More = LayoutGlyphGrid(Width, Height, 7, M);
  EXPECT_EQ(More.PageCount, 2);
  EXPECT_EQ(More.Cells[6].Page, 2);
  EXPECT_EQ(More.Cells[6].X, kGridLeft);
  EXPECT_EQ(More.Cells[6].Y, kGridTop);
  // One pixel narrower: two cells a row.
  EXPECT_EQ(LayoutGlyphGrid(Width - 1, Height, 6, M).Cells[2].X, kGridLeft);
  // A page smaller than a cell still prints each cell on its own page.
  EXPECT_EQ(LayoutGlyphGrid(200, 200, 3, M).PageCount, 3);
  EXPECT_EQ(LayoutGlyphGrid(Width, Height, 0, M).PageCount, 1);
}

TEST(PrintLayout, TextsOfThePages) {
  EXPECT_EQ(GridPageHeader("a.ttf", 6253, -1, 2, 38), "Font filename: a.ttf - 6253 glyphs - Page: 2/38");
  EXPECT_EQ(GridPageHeader("a.ttf", 6253, 12, 1, 1), "Font filename: a.ttf - 12 out of 6253 glyphs - Page: 1/1");
  EXPECT_EQ(GridGlyphProgress(3, 9), "glyph 3 out of 9 glyphs");
  EXPECT_EQ(GridPageProgress(1, 2), "page 1 out of 2 pages");
  EXPECT_EQ(GridJobTitle("/home/u/fonts/a.ttf"), "The Tessary - a.ttf (Overview)");
  EXPECT_EQ(GlyphJobTitle("/x/b.ttf", true), "The Tessary - b.ttf (Glyph - Selected)");
  EXPECT_EQ(GlyphJobTitle("/x/b.ttf", false), "The Tessary - b.ttf (Glyph - All)");
}

TEST(PrintLayout, GlyphPageCentresTheAdvanceAndNeedsAnEm) {
  // A4 in layout units, 1000 units per em: 4 layout units per font unit.
  TGlyphPageGeometry G = GlyphPageGeometry(4960, 7016, 100, 1000, 500, 50, 50);
  EXPECT_DOUBLE_EQ(G.Scale, 4.0);
  EXPECT_EQ(G.OriginX, (4960 - 2000) / 2);
  EXPECT_EQ(G.Baseline, 5262);
  EXPECT_EQ(G.FrameTop, 400);
  EXPECT_EQ(G.FrameBottom, 7016 - 400);
  EXPECT_EQ(G.MapX(100), G.OriginX + 400);
  EXPECT_EQ(G.MapY(100), G.Baseline - 400);
  // An outline starting right of its bearing moves the pen left.
  EXPECT_EQ(GlyphPageGeometry(4960, 7016, 100, 2048, 1000, 120, 100).OriginX,
            (4960 - int(std::nearbyint(1000 * 1000.0 / 2048 * 4))) / 2 - int(std::nearbyint(20 * 1000.0 / 2048 * 4)));
  for (double Upem : {0.0, -5.0}) EXPECT_EQ(GlyphPageGeometry(4960, 7016, 100, Upem, 500, 0, 0).Scale, 0) << Upem;
}

TEST(PrintLayout, ListingsOfRealFonts) {
  TTrueTypeFont Font;
  Font.LoadFromFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  // The listing brings the values up to date: two glyphs inserted since
  // loading show in the count.
  const size_t Loaded = Font.GlyphCount();
  Font.InsertEmptyGlyph(1);
  Font.InsertEmptyGlyph(1);
  const std::vector<std::string> Properties = PropertiesListing(Font);
  ASSERT_FALSE(Properties.empty());
  EXPECT_EQ(Properties[0], "NumGlyphs               : " + std::to_string(Loaded + 2));
  // Names are padded to 24 characters; longer names stand whole.
  for (const std::string& Line : Properties) {
    const size_t Colon = Line.find(": ");
    EXPECT_GE(Colon, 24u) << Line;
    if (Colon > 24) EXPECT_NE(Line[Colon - 1], ' ') << Line;
  }
  const std::vector<std::string> Kerning = KerningListing(Font);
  ASSERT_FALSE(Kerning.empty());
  EXPECT_EQ(Kerning[0].rfind("0 Left: ", 0), 0u) << Kerning[0];
  EXPECT_NE(Kerning[0].find(" right: "), std::string::npos);
  EXPECT_NE(Kerning[0].find(" value: "), std::string::npos);

  TTrueTypeFont NoKern;
  NoKern.LoadFromFile("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
  ASSERT_EQ(NoKern.Kern(), nullptr);
  EXPECT_TRUE(KerningListing(NoKern).empty());
}

}  // namespace
}  // namespace tsy
