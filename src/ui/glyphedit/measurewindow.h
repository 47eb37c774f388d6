#pragma once
// The "Measure" tool window: start, difference, distance and angle of the
// line the active glyph editor is measuring.
#include <optional>

#include "common/numeric.h"
#include "glyphedit/toolwindow.h"

class QLabel;

namespace tsy {

class TGlyphEditForm;

// The measuring line of an editor, in font units.
struct TMeasureLine {
  TRealPoint Start, End;
};

class TMeasureWindow : public TToolWindow {
  Q_OBJECT
public:
  explicit TMeasureWindow(QWidget* Parent = nullptr);

  void ShowLine(const TMeasureLine& Line);
  QLabel *StartText, *DifferenceText, *DistanceText, *AngleText;

  // The line an editor is measuring (interaction state 36), or nothing.
  static std::optional<TMeasureLine> ReadLine(const TGlyphEditForm& Editor);
};

}  // namespace tsy
