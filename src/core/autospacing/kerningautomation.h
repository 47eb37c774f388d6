#pragma once
// Automatic kerning: each glyph laid on the rows of a work bitmap 100
// pixels high at 65 pixels per em (our own scanline region, no display),
// the edges of its ink taken row by row, and for a pair of glyphs the
// kerning value that makes the narrowest gap between the left glyph's right
// edge and the right glyph's left edge equal to the white space asked for.
// The gap runs from edge to edge, where the outline crosses the row's
// centre line, so the white space a renderer leaves is the one asked for.
// Optically, the gap is instead the mean of the three narrowest rows: a
// corner or a single tip that comes close (the foot of R beside A, the arm
// of k beside y) counts for less than a long stretch of edge, as a
// designer sees it, and such pairs are kerned tighter.
#include <cstdint>
#include <string>
#include <vector>

#include "fontfile/tables/kern.h"

namespace tsy {

class TTrueTypeFont;
class TTrueTypeFontManager;

// One profile sample: where the ink of one bitmap row ends, in font units
// of the glyph's own coordinates, along the row's centre line.
struct TValues {
  double X = 0;
  int32_t Row = 0;
};

// How the gap between two glyphs is measured.
enum class TKerningGap {
  Narrowest,  // the narrowest row: no row is closer than the white space
  Optical,    // the mean of the kOpticalRows narrowest rows
};

class TKerningCoordinates {
 public:
  std::vector<TValues> LeftProfile;   // left edge of the ink per inked row, ascending rows
  std::vector<TValues> RightProfile;  // right edge of the ink per inked row
  uint16_t GlyphIndex = 0;
  int32_t Advance = 0;
};

class TKerningAutomation {
 public:
  static constexpr int kBitmapHeight = 100;
  static constexpr int kBaselineRow = 75;
  static constexpr size_t kOpticalRows = 3;

  // Pixels per font unit: 65 pixels per em. Throws FontException for a font
  // without head or with an em of 0 units, which cannot be measured.
  static double ScaleOf(const TTrueTypeFont& Font);

  // Builds the profiles of Glyphs (in that order). The edges are found on
  // a grid kSubPixels times finer than the bitmap, so they are exact to a
  // fraction of a font unit whatever the glyph's bearing.
  void BuildProfiles(const TTrueTypeFont& Font, const std::vector<uint16_t>& Glyphs);

  // The kerning that makes the gap between item Left (first) and item
  // Right 0: -(Advance(Left) + m) rounded, with m the narrowest distance
  // in font units from the left glyph's right edge to the right glyph's
  // left edge on the rows both have ink (optically, the mean of the
  // narrowest rows' distances); 0 when they share no row. Range error when
  // it leaves 16 bits.
  int32_t PairDistance(size_t Left, size_t Right, TKerningGap Gap = TKerningGap::Narrowest) const;
  // The same by glyph (the last profile of each); 0 without a profile.
  int32_t DistanceOf(uint16_t Left, uint16_t Right, TKerningGap Gap = TKerningGap::Narrowest) const;

  const std::vector<TKerningCoordinates>& Items() const { return FItems; }
  double Scale() const { return FScale; }

 private:
  std::vector<TKerningCoordinates> FItems;
  double FScale = 0;
};

enum class TReplaceKerning { Always, Never, WhenDiffers };

struct TAutoKerningParameters {
  int WhiteSpace = 100;
  int MinimumValue = 50;
  bool AllowPositive = false;
  TKerningGap Gap = TKerningGap::Narrowest;
  // Add new pairs to the existing ones (else the result holds only this
  // run's pairs).
  bool AddToExisting = false;
  TReplaceKerning Replace = TReplaceKerning::WhenDiffers;
  double ReplacePercent = 25;
};

struct TAutoKerningResult {
  TTableKern Result;    // what the font's kern table is to hold
  TTableKern NewPairs;  // only the pairs this run added
  size_t NewCount = 0;
};

// Candidates (Left, Right) in order with their base distance computed only
// for them; Existing is the font's table (may be null). Fills Out afresh.
void ComputeKerningPairs(const TKerningAutomation& Automation,
                         const std::vector<std::pair<uint16_t, uint16_t>>& Candidates, const TTableKern* Existing,
                         const TAutoKerningParameters& P, TAutoKerningResult& Out);

// Every ordered pair of Glyphs (a glyph with itself too), left major.
std::vector<std::pair<uint16_t, uint16_t>> AllPairsOf(const std::vector<uint16_t>& Glyphs);

// The command "Automatic Kerning": records one level with the font's kern
// table (or nothing when it has none), then the table holds Result's pairs,
// is created for them, or is removed when Result has none.
void AutomaticKerning(TTrueTypeFontManager& Manager, const TTableKern& Result);

}  // namespace tsy
