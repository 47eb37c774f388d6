#pragma once
// Where printed things go. Everything is laid out in a 600-dpi space and
// scaled to the device at drawing time, so a page looks the same on paper
// at 72, 300 or 1200 dpi and no size shrinks to nothing at a PDF's 72 dpi.
#include <cstddef>
#include <string>
#include <vector>

namespace tsy {

class TTrueTypeFont;

inline constexpr int kPrintLayoutDpi = 600;

// A glyph cell of the printed overview, in layout units.
struct TGridCellMetrics {
  int Width = 350;
  int CaptionHeight = 80;  // 0 without captions
  int Height = 430;        // Width + CaptionHeight
  int Gap = 40;
};
TGridCellMetrics GridCellMetrics(bool ShowCaption);

// The first cell's top left corner and the page header's position.
inline constexpr int kGridLeft = 100;
inline constexpr int kGridTop = 200;
inline constexpr int kGridHeaderX = 100;
inline constexpr int kGridHeaderY = 60;

struct TGridCellPlace {
  int Page = 1;  // from 1
  int X = 0, Y = 0;
};

struct TGridLayout {
  std::vector<TGridCellPlace> Cells;
  int PageCount = 1;
};

// Cells left to right, then down, then onto a new page, on a page of
// PageWidth x PageHeight layout units; a page too small for one cell still
// holds one cell per page rather than none.
TGridLayout LayoutGlyphGrid(int PageWidth, int PageHeight, std::size_t CellCount, const TGridCellMetrics& Metrics);

// "Font filename: %s - %d glyphs - Page: %d/%d", or with a selection
// (Selected >= 0) "Font filename: %s - %d out of %d glyphs - Page: %d/%d".
std::string GridPageHeader(const std::string& FileName, std::size_t GlyphCount, long long Selected, int Page,
                           int PageCount);

// "glyph %d out of %d glyphs" and "page %d out of %d pages".
std::string GridGlyphProgress(std::size_t Done, std::size_t Count);
std::string GridPageProgress(int Page, int PageCount);

// The Font Information rows as lines: the name padded to 24 characters, ": ",
// the value. The values are first brought up to date, so Font should be
// the caller's copy, not an open document.
std::vector<std::string> PropertiesListing(TTrueTypeFont& Font);
// "%d Left: %d right: %d value: %d" per kerning pair in table order; empty
// without a kern table.
std::vector<std::string> KerningListing(const TTrueTypeFont& Font);

// The one-glyph page, in layout units: s = (1000 / unitsPerEm) * 4 units per
// font unit, the advance width centred, the baseline at 3/4 of the page.
struct TGlyphPageGeometry {
  double Scale = 0;  // 0: no usable unitsPerEm, nothing is drawn
  int OriginX = 0, Baseline = 0;
  int FrameTop = 0, FrameBottom = 0;
  // A font coordinate on the page.
  int MapX(double X) const;
  int MapY(double Y) const;
};
TGlyphPageGeometry GlyphPageGeometry(int PageWidth, int PageHeight, int TextHeight, double UnitsPerEm,
                                     int AdvanceWidth, double XMin, double Lsb);

// The job titles.
std::string GridJobTitle(const std::string& FileName);
std::string GlyphJobTitle(const std::string& FileName, bool Selected);

}  // namespace tsy
