#pragma once
// The model behind the Transform tool window and the transform buttons of the
// Glyph toolbar: what every tab shows and whether it can act, computed from
// the document and the edited glyph's selection, and what each Apply does as
// calls of the document manager's undoable commands. No widget code: the
// window only copies these values into its fields and reads them back.
#include <cstdint>
#include <optional>

#include "common/numeric.h"

namespace tsy {

class TTrueTypeFontManager;

// The nine anchors of a frame in reading order: 0 left-top, 1 top,
// 2 right-top, 3 left, 4 middle, 5 right, 6 left-bottom, 7 bottom,
// 8 right-bottom (the numbering of the manager's SetTransformOrigin).
TRealPoint FrameAnchor(const TFloatRect& Frame, int Anchor);
constexpr int kDefaultAnchor = 6;

enum class TTransformTab : uint8_t { Position, Movement, Rotation, Scale, Mirror, Size, Skew };
constexpr int kTransformTabCount = 7;

// What one number field shows after a refresh: unchanged (whatever the user
// typed stays), blank, or a number.
struct TPanelField {
  enum TKind : uint8_t { Keep, Blank, Number };
  TKind Kind = Keep;
  double Value = 0;
  static TPanelField Of(double V) { return {Number, V}; }
  static TPanelField Empty() { return {Blank, 0}; }
  bool operator==(const TPanelField&) const = default;
};

// The "On curve" box: ticked, cleared, grayed (the points disagree, or none is
// selected), or left as it is.
enum class TCheckState : uint8_t { Keep, Unchecked, Checked, Grayed };

struct TTransformPanelState {
  // Each tab's fields, radio panel and Apply button (Mirror: its two boxes).
  bool TabEnabled[kTransformTabCount] = {};
  bool OnCurveEnabled = false;
  TCheckState OnCurve = TCheckState::Keep;
  TPanelField X, Y;                 // Position
  TPanelField Width, Height;        // Size
  TPanelField MoveX, MoveY;         // Movement
  TPanelField Angle;                // Rotation, degrees
  TPanelField ScaleX, ScaleY;       // Scale, percent
  TPanelField SkewX, SkewY;         // Skew, percent
  bool Enabled(TTransformTab Tab) const { return TabEnabled[int(Tab)]; }
};

// The state of every tab for glyph G in Mode (emContour or emPoint).
// PositionAnchor picks the frame anchor that X and Y show in contour mode.
// Anything but a simple glyph disables every tab.
TTransformPanelState TransformPanelState(const TTrueTypeFontManager& M, int G, uint8_t Mode, int PositionAnchor);

// X and Y of the Position tab in contour mode: the anchor of the selection
// frame with each side rounded first, so middles come out as halves.
TRealPoint RoundedFrameAnchor(const TFloatRect& Frame, int Anchor);

// The Apply actions. Each runs at most one of the manager's commands on G's
// current selection (so at most one undo level, plus the manager's own
// "Remove Hinting" level when G has instructions) and returns whether it
// recorded one. Values that are not finite, factors or sizes of zero, and changes
// that would leave everything as it is never reach a command.
//
// Position: contour mode moves the selected contours so that Anchor lands on
// (X, Y); point mode sets the selected points' coordinates and, unless
// OnCurve is Grayed or Keep, their flag. A missing X or Y leaves that
// coordinate alone.
bool ApplyPosition(TTrueTypeFontManager& M, int G, uint8_t Mode, int Anchor, std::optional<double> X,
                   std::optional<double> Y, TCheckState OnCurve);
// Moves the selected contours (contour mode) or points (point mode).
bool ApplyMovement(TTrueTypeFontManager& M, int G, uint8_t Mode, double Dx, double Dy);
// Counter-clockwise by Degrees about Anchor of the freshly computed frame.
bool ApplyRotation(TTrueTypeFontManager& M, int G, int Anchor, double Degrees);
// Stretches by (H / 100, V / 100) about Anchor.
bool ApplyScale(TTrueTypeFontManager& M, int G, int Anchor, double HorizontalPercent, double VerticalPercent);
// About the frame's centre: Horizontal stretches x by -1, Vertical y by -1.
bool ApplyMirror(TTrueTypeFontManager& M, int G, bool Horizontal, bool Vertical);
// Stretches about Anchor so that the frame becomes Width x Height; refused
// unless both sizes and the frame's own width and height are positive.
bool ApplySize(TTrueTypeFontManager& M, int G, int Anchor, double Width, double Height);
// Skews about the current transformation origin with kx = -H / 100 and
// ky = V / 100.
bool ApplySkew(TTrueTypeFontManager& M, int G, double HorizontalPercent, double VerticalPercent);

// The Glyph toolbar's transforms, about the centre of the recomputed frame.
enum class TGlyphToolbarTransform : uint8_t { Mirror, Flip, RotateLeft, RotateRight };
bool ApplyGlyphToolbarTransform(TTrueTypeFontManager& M, int G, TGlyphToolbarTransform Transform);
// The Glyph toolbar's transform buttons act: a simple glyph in contour mode
// with at least one contour selected.
bool CanTransformContours(const TTrueTypeFontManager& M, int G, uint8_t Mode);

}  // namespace tsy
