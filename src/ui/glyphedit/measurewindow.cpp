#include "glyphedit/measurewindow.h"

#include <QFormLayout>
#include <QLabel>

#include "glyphview/measurepanel.h"

namespace tsy {

namespace {

TMeasureWindow::TLineReader& LineReader() {
  static TMeasureWindow::TLineReader reader;
  return reader;
}

}  // namespace

TMeasureWindow::TLineReader TMeasureWindow::SetLineReader(TLineReader Reader) {
  TLineReader previous = std::move(LineReader());
  LineReader() = std::move(Reader);
  return previous;
}

std::optional<TMeasureLine> TMeasureWindow::ReadLine(const TGlyphEditForm& Editor) {
  return LineReader() ? LineReader()(Editor) : std::nullopt;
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
