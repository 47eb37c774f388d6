#pragma once
// What each feature of a transformation program does to one glyph, and a
// whole run of a program over a range of glyphs.
//
// Every feature works on a copy of the glyph (outline and metrics). The copy
// is committed only when it still fits the glyph format: finite
// coordinates within 16 bits, at most 32,767 contours and 65,535 points,
// an advance of 0 to 65,535 and a left side bearing within 16 bits.
// Otherwise the glyph stays as it was and the run stops with a message that
// names the glyph and the feature.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "outline/contour.h"
#include "transform/transformprogram.h"

namespace tsy {

class TTrueTypeFont;

class ETransformGlyphError : public std::runtime_error {
public:
  explicit ETransformGlyphError(const std::string& Message) : std::runtime_error(Message) {}
};

// Bold, Thin and Hollow shift a corner by at most this many times the
// larger amount: a sharp corner would otherwise throw its point far out
// (the mitre of two nearly parallel edges).
constexpr double kMitreLimit = 4.0;

// Each edge moved sideways by (AmountX, AmountY) font units, every corner's
// shift limited to kMitreLimit times the larger amount.
void OffsetContourLimited(TContour& Contour, int AmountX, int AmountY);
// Every contour of the list becomes a ring about AmountX by AmountY wide:
// the source contour (clockwise, moved inwards by half) and a reversed copy
// moved outwards by half, appended after all sources.
void HollowContours(TOutlineContours& Contours, int AmountX, int AmountY);

class TGlyphTransformer {
public:
  // The random kinds draw from a generator seeded with Seed.
  explicit TGlyphTransformer(TTrueTypeFont& Font, uint32_t Seed = 1);

  // Applies Feature to glyph G. A glyph of a kind the feature does not act
  // on is left as it is. Raises ETransformGlyphError with G unchanged.
  void ApplyFeature(int G, const TBaseTransformFeature& Feature);
  // The composites that use glyphs moved sideways (Left Side Bearing,
  // Width, Center Glyph) take the moves back through their member offsets,
  // all in one pass over the font. Raises ETransformGlyphError, before any
  // member changes, when an offset would leave its 16 bits.
  void CompensateComposites();

  // Kinds that move glyphs sideways: composites that use a glyph must be
  // treated after it (see RunTransformProgram).
  static bool ShiftsGlyphs(int32_t FeatureType);

private:
  void Shift(int G, double Dx);

  TTrueTypeFont& FFont;
  std::minstd_rand FRandom;
  std::map<int, double> FShifts;  // glyph -> sideways move not yet compensated
};

struct TTransformRunEvents {
  // "Transforming glyphs" percentages, only when the value changes.
  std::function<void(int Percent)> Progress;
  const std::atomic<bool>* Stop = nullptr;
};

// The run of a program over Range (ascending glyph indices): the tables
// LTSH, VDMX and hdmx go, the range's instructions are cleared, then feature
// by feature every glyph of the range is transformed. The program is checked
// first: a feature that cannot be run raises ETransformProgramError before
// the font changes. Returns false when stopped (the glyphs done so far stay
// transformed).
bool RunTransformProgram(TTrueTypeFont& Font, const TTransformProgram& Program, const std::vector<int32_t>& Range,
                         const TTransformRunEvents& Events = {}, uint32_t Seed = 1);

}  // namespace tsy
