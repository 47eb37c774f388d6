#pragma once
// The "Measure" tool window: start, difference, distance and angle of the
// line the active glyph editor is measuring.
#include <functional>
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

  // Reads the line an editor is measuring (its interaction state 36). The
  // editor's mouse code owns the line; the program connects its accessors
  // here. Without a reader (or when it gives nothing) the window keeps what
  // it shows.
  using TLineReader = std::function<std::optional<TMeasureLine>(const TGlyphEditForm& Editor)>;
  static TLineReader SetLineReader(TLineReader Reader);
  static std::optional<TMeasureLine> ReadLine(const TGlyphEditForm& Editor);
};

}  // namespace tsy
