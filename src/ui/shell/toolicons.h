#pragma once
// The pictures of the Drawing, Glyph and Validation toolbar buttons, drawn here at run
// time: simple pictograms, crisp at any screen scale.
#include <QIcon>

namespace tsy {

enum class TToolIcon {
  ZoomIn, ZoomOut, Freehand, Measure, Selection, ContourMode, PointMode, FitOnScreen, ZoomToSelected,
  PreviousGlyph, NextGlyph, Mirror, Flip, RotateLeft, RotateRight, InsertContour, MakeEmpty, MakeSimple,
  ShowBearings, ShowGrid, SnapToGrid, SnapToGuidelines, ShowGuidelines, LockGuidelines, ShowConnections, FillOutlines,
  FirstAndLastPoint, InsertGlyph, Cut, Copy, Paste, TestFont, InstallFont,
  // The Validation toolbar.
  ValidationReport, RealTimeValidation, ShowIntersections, ShowWarningPoints, CorrectDirections, RemoveDuplicates,
  RemoveEmptyAndSmall, RemoveRedundantPoints, AddOnCurveExtremes
};

QIcon ToolIcon(TToolIcon Icon);

}  // namespace tsy
