#pragma once
// Turning a picture into glyph contours: grey levels, threshold and
// smoothing, growing or shrinking the black shapes, following their
// boundaries, fitting quadratic curves and placing the result in font units.
// Works on a plain pixel buffer so that it runs the same in the editor's
// worker thread, in tsytool and in tests.
#include <atomic>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "outline/contour.h"

namespace tsy {

// An image as 8-bit red, green and blue, row after row from the top, with no
// padding. Transparency must already be composited (onto white).
struct TTracePixels {
  int Width = 0, Height = 0;
  std::vector<uint8_t> Rgb;  // Width * Height * 3 bytes

  uint8_t Red(int X, int Y) const { return Rgb[(size_t(Y) * size_t(Width) + size_t(X)) * 3]; }
};

enum TSmoothFilter : int { sfNone = 0, sfSmooth = 1, sfSuper = 2 };

// Which point of the reference box lands on (X, Y): left-top, middle-top,
// right-top, left-middle, centre, right-middle, left-bottom, middle-bottom,
// right-bottom.
enum TTraceAnchor : int {
  taLeftTop, taMiddleTop, taRightTop, taLeftMiddle, taCentre, taRightMiddle,
  taLeftBottom, taMiddleBottom, taRightBottom
};

struct TTraceOptions {
  int Threshold = 192;  // grey above this is white
  bool Negative = false;
  int SmoothFilter = sfSmooth;
  int GrowShrink = 0;   // > 0 black grows by that many pixels, < 0 shrinks
  bool PixelsMode = false;
  int MinPoints = 10;   // contours outside [MinPoints, MaxPoints] are dropped
  int MaxPoints = 100000;
  double Multiplier = 4;  // font units per pixel
  int Anchor = taLeftBottom;
  int X = 0, Y = 0;
  bool BoundByContours = true;  // false: the whole image is the reference box
};

// Progress text and percentage; called only when either changed.
using TTraceProgress = std::function<void(const std::string& Text, int Percent)>;

// The stop request was seen: the work ends without a result.
class ETraceStopped : public std::runtime_error {
public:
  ETraceStopped() : std::runtime_error("Tracing stopped") {}
};

// The result would not fit a glyph, or the work could not go on.
class ETraceTooComplex : public std::runtime_error {
public:
  ETraceTooComplex() : std::runtime_error(kMessage) {}
  static constexpr const char* kMessage = "Image is too complex. The operation is cancelled.";
};

// One integer per pixel; reads outside give the default value, writes outside
// are ignored, so every stage may look at neighbours without bounds checks.
class TPixelGrid {
public:
  TPixelGrid() = default;
  TPixelGrid(int Width, int Height, uint8_t Fill = 0);
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  uint8_t Get(int X, int Y, uint8_t Outside = 0) const {
    if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return Outside;
    return FCells[size_t(Y) * size_t(FWidth) + size_t(X)];
  }
  void Set(int X, int Y, uint8_t Value) {
    if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return;
    FCells[size_t(Y) * size_t(FWidth) + size_t(X)] = Value;
  }
  uint8_t& At(int X, int Y) { return FCells[size_t(Y) * size_t(FWidth) + size_t(X)]; }
  bool operator==(const TPixelGrid&) const = default;

private:
  int FWidth = 0, FHeight = 0;
  std::vector<uint8_t> FCells;
};

// The glyph limits a traced result must respect.
constexpr size_t kMaxGlyphPoints = 0xFFFF;
constexpr size_t kMaxGlyphContours = 0x7FFF;

class TBitmapTracer {
public:
  // Stop may be null; it is read inside every stage.
  TBitmapTracer(const TTraceOptions& Options, const std::atomic<bool>* Stop = nullptr,
                TTraceProgress Progress = {});

  // The whole run. Throws ETraceStopped when asked to stop and
  // ETraceTooComplex when the result exceeds the glyph limits.
  TOutlineContours Trace(const TTracePixels& Source);
  // The same, releasing Source's pixels once their grey levels are taken: a
  // large picture is not held beside the tracer's grids.
  TOutlineContours Trace(TTracePixels&& Source);

  // Stages, public for the preview and for tests.
  // 1: grey levels (Negative applied).
  TPixelGrid GreyLevels(const TTracePixels& Source) const;
  // 2: 1 for black, 0 for white after threshold and smoothing.
  TPixelGrid Threshold(const TPixelGrid& Grey) const;
  // 3: |GrowShrink| passes of growing or shrinking, in place.
  void GrowShrink(TPixelGrid& Black) const;
  // Stages 1 to 3 together: what the dialog's preview shows.
  TPixelGrid BlackPixels(const TTracePixels& Source) const;
  // 4: edge codes of the black pixels, in place.
  void EdgeCodes(TPixelGrid& Black) const;
  // 5: closed unit-step polygons around every black area and hole, in pixel
  // units with y growing downward. Consumes the edge codes.
  TOutlineContours FollowBoundaries(TPixelGrid& Codes) const;
  // 6: drops contours by size; returns the key point flags per contour.
  std::vector<std::vector<bool>> KeyPoints(TOutlineContours& Contours) const;
  // 7: quadratic curves between key points.
  TOutlineContours FitCurves(const TOutlineContours& Contours, const std::vector<std::vector<bool>>& Keys);
  // 8: removes points that change nothing and contours of two points or fewer.
  void CleanUp(TOutlineContours& Contours) const;
  // 9: font units, y up, moved so that the anchor lands on (X, Y).
  void Place(TOutlineContours& Contours, int ImageWidth, int ImageHeight) const;

  // The cost of one curve from P over C to Q through the points between them
  // (for tests of the fitting).
  struct TCurveCost {
    double Average = 0, Largest = 0, LargestRun = 0;
  };
  static TCurveCost CurveCost(TRealPoint P, TRealPoint C, TRealPoint Q, const std::vector<TRealPoint>& Between);

private:
  // Every stage after the grey levels.
  TOutlineContours TraceGrey(TPixelGrid&& Grey);
  void CheckStop() const;
  void Report(const std::string& Text, int Percent);
  struct TSegmentFit {
    bool Accepted = false, Curve = false;
    TRealPoint Control;
  };
  TSegmentFit Fit(const std::vector<TRealPoint>& Points, size_t S, size_t T) const;

  TTraceOptions FOptions;
  const std::atomic<bool>* FStop;
  TTraceProgress FProgress;
  std::string FLastText;
  int FLastPercent = -1;
};

// Scales Source down by whole-pixel averaging so that it holds at most
// MaxPixels pixels (the preview's and the large-image path's copy).
TTracePixels ScaleDownPixels(const TTracePixels& Source, int64_t MaxPixels);

}  // namespace tsy
