#include "glyphedit/backgroundwindow.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QImageReader>
#include <QPushButton>
#include <cmath>

#include "application/tsyapplication.h"
#include "controls/extendedspinedit.h"
#include "glyphedit/glypheditform.h"
#include "settings/registrysettings.h"

namespace tsy {

namespace {

TBackgroundWindow::TFileQuestion& FileQuestion() {
  static TBackgroundWindow::TFileQuestion question;
  return question;
}

QString AskForPicture(QWidget* Parent) {
  QStringList patterns;
  for (const QByteArray& format : QImageReader::supportedImageFormats())
    patterns.append(QStringLiteral("*.") + QString::fromLatin1(format));
  TRegistrySettings& settings = TRegistrySettings::Instance();
  const QString name = QFileDialog::getOpenFileName(
      Parent, QStringLiteral("Open"), QString::fromStdString(settings.OpenDialogInitialDirImportImage()),
      QStringLiteral("Pictures (%1);;All Files (*)").arg(patterns.join(QLatin1Char(' '))));
  return name;
}

}  // namespace

TBackgroundWindow::TFileQuestion TBackgroundWindow::SetFileQuestion(TFileQuestion Question) {
  TFileQuestion previous = std::move(FileQuestion());
  FileQuestion() = std::move(Question);
  return previous;
}

TBackgroundWindow::TBackgroundWindow(QWidget* Parent)
    : TToolWindow(QStringLiteral("Background Image"), QStringLiteral("ToolbarWindowBackground"), Parent) {
  auto* body = new QWidget(this);
  auto* form = new QFormLayout(body);
  auto field = [this](const QString& Name, double Min, double Max, int Digits) {
    auto* f = new TvnxExtendedSpinEdit;
    f->setObjectName(Name);
    f->SetMinValue(Min);
    f->SetMaxValue(Max);
    f->SetDigits(Digits);
    connect(f, &QLineEdit::textChanged, this, [this] { FieldsChanged(); });
    return f;
  };
  PositionX = field(QStringLiteral("X position"), -32768, 32767, 0);
  PositionY = field(QStringLiteral("Y position"), -32768, 32767, 0);
  Scale = field(QStringLiteral("Scale"), 0.01, 10000, 2);
  Scale->SetValue(100);
  Visible = new QCheckBox(QStringLiteral("Visible"));
  Load = new QPushButton(QStringLiteral("Load..."));
  form->addRow(QStringLiteral("X position"), PositionX);
  form->addRow(QStringLiteral("Y position"), PositionY);
  form->addRow(QStringLiteral("Scale:"), Scale);
  form->addRow(Visible);
  form->addRow(Load);
  setWidget(body);
  connect(Visible, &QCheckBox::toggled, this, [this](bool On) {
    if (!FShowing && FEditor) FEditor->SetBackgroundImageVisible(On);
  });
  connect(Load, &QPushButton::clicked, this, Guarded([this] { LoadPicture(); }));
  Refresh(nullptr);
}

void TBackgroundWindow::Refresh(TGlyphEditForm* Editor) {
  FEditor = Editor;
  FShowing = true;
  widget()->setEnabled(Editor != nullptr);
  if (Editor) {
    PositionX->SetValue(Editor->BackgroundImageX());
    PositionY->SetValue(Editor->BackgroundImageY());
    Scale->SetValue(Editor->BackgroundImageScale() * 100);
    Visible->setChecked(Editor->BackgroundImageVisible());
  }
  FShowing = false;
}

void TBackgroundWindow::FieldsChanged() {
  if (FShowing || !FEditor) return;
  // A number beyond a field's limits moves nothing: the picture stays where
  // it is until the text is a value the field can hold.
  for (const TvnxExtendedSpinEdit* field : {PositionX, PositionY, Scale})
    if (field->OutOfRange()) return;
  // Whole font units, rounded half to even like every other screen value.
  FEditor->SetBackgroundImageX(int(std::nearbyint(PositionX->ValueDouble())));
  FEditor->SetBackgroundImageY(int(std::nearbyint(PositionY->ValueDouble())));
  const double scale = Scale->ValueDouble() / 100;
  if (std::isfinite(scale) && scale > 0) FEditor->SetBackgroundImageScale(scale);
}

void TBackgroundWindow::LoadPicture() {
  if (!FEditor) return;
  const QString name = FileQuestion() ? FileQuestion()(this) : AskForPicture(this);
  if (name.isEmpty() || !FEditor) return;
  FEditor->LoadBackgroundImage(name);
  FEditor->SetBackgroundImageVisible(true);
  Visible->setChecked(true);
}

}  // namespace tsy
