/*
 * Shows a glyph editor's measuring line as four selectable texts. ReadLine takes the integer start
 * and end points from the editor while it is measuring and converts them to doubles. ShowLine
 * passes them to MeasureTexts and copies each resulting string into its label.
 */
#include "glyphedit/measurewindow.h"

#include <QFormLayout>
#include <QLabel>

#include "glyphedit/glypheditform.h"
#include "glyphview/measurepanel.h"

namespace tsy {

std::optional<TMeasureLine> TMeasureWindow::ReadLine(const TGlyphEditForm& Editor) {
  // Returning nothing lets callers tell an editor that is not measuring apart from a zero-length
  // line.
  if (!Editor.IsMeasuring()) return std::nullopt;
  const TIntPoint start = Editor.MeasureStart(), end = Editor.MeasureEnd();
  return TMeasureLine{{double(start.X), double(start.Y)}, {double(end.X), double(end.Y)}};
}

TMeasureWindow::TMeasureWindow(QWidget* Parent)
    : TToolWindow(QStringLiteral("Measure"), QStringLiteral("ToolbarWindowMeasure"), Parent) {
  auto* body = new QWidget(this);
  auto* form = new QFormLayout(body);
  auto value = [body] {
    auto* label = new QLabel(body);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setMinimumWidth(90);
    return label;
  };
  StartText = value();
  DifferenceText = value();
  DistanceText = value();
  AngleText = value();
  form->addRow(QStringLiteral("Start:"), StartText);
  form->addRow(QStringLiteral("Difference:"), DifferenceText);
  form->addRow(QStringLiteral("Distance:"), DistanceText);
  form->addRow(QStringLiteral("Angle:"), AngleText);
  setWidget(body);
}

void TMeasureWindow::ShowLine(const TMeasureLine& Line) {
  const TMeasureTexts t = MeasureTexts(Line.Start, Line.End);
  StartText->setText(QString::fromStdString(t.Start));
  DifferenceText->setText(QString::fromStdString(t.Difference));
  DistanceText->setText(QString::fromStdString(t.Distance));
  AngleText->setText(QString::fromStdString(t.Angle));
}

}  // namespace tsy
