/*
 * Works out print layout: where glyph cells fall across pages, the header and progress text, the
 * property and kerning listings, where a single glyph is drawn on its page, and the print job
 * titles. LayoutGlyphGrid fills rows left to right and starts a new page when a row would cross
 * the bottom edge. GlyphPageGeometry gives the scale and origin that MapX and MapY then use to
 * turn font units into page coordinates.
 */
#include "printing/printlayout.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "document/fontinformation.h"
#include "fontfile/tables/kern.h"
#include "fontfile/truetypefont.h"

namespace tsy {

TGridCellMetrics GridCellMetrics(bool ShowCaption) {
  TGridCellMetrics M;
  M.CaptionHeight = ShowCaption ? 80 : 0;
  // The caption band adds once: 430 with captions at 600 dpi, 215 at 300.
  M.Height = M.Width + M.CaptionHeight;
  return M;
}

TGridLayout LayoutGlyphGrid(int PageWidth, int PageHeight, std::size_t CellCount, const TGridCellMetrics& M) {
  TGridLayout Layout;
  Layout.Cells.reserve(CellCount);
  int Page = 1, X = kGridLeft, Y = kGridTop;
  for (std::size_t I = 0; I < CellCount; ++I) {
    if (I > 0) {
      X += M.Width + M.Gap;
      // A new row starts when the cell would cross the right edge. The first cell is always placed
      // at kGridLeft, kGridTop on page 1, even if it does not fit.
      if (PageWidth - M.Width < X) {
        X = kGridLeft;
        Y += M.Height + M.Gap;
        if (PageHeight - M.Height < Y) {
          ++Page;
          Y = kGridTop;
        }
      }
    }
    Layout.Cells.push_back({Page, X, Y});
  }
  // With no cells, PageCount is still 1.
  Layout.PageCount = Page;
  return Layout;
}

std::string GridPageHeader(const std::string& FileName, std::size_t GlyphCount, long long Selected, int Page,
                           int PageCount) {
  char Tail[160];
  // A negative Selected means there is no selection, and the shorter tail is used.
  if (Selected >= 0)
    std::snprintf(Tail, sizeof Tail, " - %lld out of %zu glyphs - Page: %d/%d", Selected, GlyphCount, Page, PageCount);
  else
    std::snprintf(Tail, sizeof Tail, " - %zu glyphs - Page: %d/%d", GlyphCount, Page, PageCount);
  return "Font filename: " + FileName + Tail;
}

std::string GridGlyphProgress(std::size_t Done, std::size_t Count) {
  return "glyph " + std::to_string(Done) + " out of " + std::to_string(Count) + " glyphs";
}

std::string GridPageProgress(int Page, int PageCount) {
  return "page " + std::to_string(Page) + " out of " + std::to_string(PageCount) + " pages";
}

std::vector<std::string> PropertiesListing(TTrueTypeFont& Font) {
  // UpdateSummaryValues runs before the rows are built, and the text it returns is passed on to
  // FontInformationRows.
  const std::string Error = UpdateSummaryValues(Font);
  std::vector<std::string> Lines;
  for (const TFontInformationRow& Row : FontInformationRows(Font, Error)) {
    std::string Name = Row.Name;
    // Names are padded to 24 columns; a longer name is kept whole.
    if (Name.size() < 24) Name.resize(24, ' ');
    Lines.push_back(Name + ": " + Row.Value);
  }
  return Lines;
}

std::vector<std::string> KerningListing(const TTrueTypeFont& Font) {
  std::vector<std::string> Lines;
  const TTableKern* Kern = Font.Kern();
  if (!Kern) return Lines;
  for (std::size_t I = 0; I < Kern->PairCount(); ++I) {
    const TKerningPair& P = Kern->Pair(I);
    char Line[96];
    // Each kerning pair gets one line, numbered from 0.
    std::snprintf(Line, sizeof Line, "%zu Left: %d right: %d value: %d", I, int(P.Left), int(P.Right), int(P.Value));
    Lines.push_back(Line);
  }
  return Lines;
}

int TGlyphPageGeometry::MapX(double X) const { return OriginX + int(std::trunc(X * Scale)); }
// Font y grows upward and page y grows downward, so MapY subtracts from the baseline; both MapX
// and MapY truncate toward zero.
int TGlyphPageGeometry::MapY(double Y) const { return Baseline - int(std::trunc(Y * Scale)); }

TGlyphPageGeometry GlyphPageGeometry(int PageWidth, int PageHeight, int TextHeight, double UnitsPerEm,
                                     int AdvanceWidth, double XMin, double Lsb) {
  TGlyphPageGeometry G;
  G.FrameTop = 4 * TextHeight;
  G.FrameBottom = PageHeight - 4 * TextHeight;
  G.Baseline = int(std::nearbyint(0.75 * PageHeight));
  // When unitsPerEm is not a positive finite number, the origin is the page centre and Scale keeps
  // its default.
  if (!(UnitsPerEm > 0) || !std::isfinite(UnitsPerEm)) {
    G.OriginX = PageWidth / 2;
    return G;
  }
  // For example, 1000 units per em gives 4 page units per font unit, and 2048 gives about 1.95.
  G.Scale = (1000.0 / UnitsPerEm) * 4.0;
  // Halves to even, as the page has always been centred.
  G.OriginX = (PageWidth - int(std::nearbyint(AdvanceWidth * G.Scale))) / 2 -
              int(std::nearbyint((std::nearbyint(XMin) - Lsb) * G.Scale));
  return G;
}

std::string GridJobTitle(const std::string& FileName) {
  // Only the file name goes into the title; the directories are dropped.
  return "The Tessary - " + std::filesystem::path(FileName).filename().string() + " (Overview)";
}

std::string GlyphJobTitle(const std::string& FileName, bool Selected) {
  return "The Tessary - " + std::filesystem::path(FileName).filename().string() +
         (Selected ? " (Glyph - Selected)" : " (Glyph - All)");
}

}  // namespace tsy
