#pragma once
// "Import Image": the picture, how it turns black and white (threshold,
// negative, smoothing, erode or dilate, with a preview), how it is traced,
// and where the contours land in the glyph.
#include <QDialog>
#include <QImage>
#include <QTimer>
#include <array>

#include "tracing/bitmaptracer.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QToolButton;

namespace tsy {

class TRegistrySettings;
class TvnxExtendedSpinEdit;

class TConvertBitmapToContoursForm : public QDialog {
  Q_OBJECT
public:
  explicit TConvertBitmapToContoursForm(TRegistrySettings& Settings, QWidget* Parent = nullptr);

  // "&Load...": asks for a file, then LoadImageFile.
  void btnLoadClick();
  // Reads a picture (large ones offered scaled down); false with the error
  // shown when it cannot be read.
  bool LoadImageFile(const QString& FileName);
  void SetImage(const QImage& Image);
  bool HasImage() const { return !FImage.isNull(); }

  // The options as the controls stand (the dialog's own minimum of 10 points).
  TTraceOptions Options() const;
  void SetOptions(const TTraceOptions& Options);
  // The whole picture for the tracer.
  TTracePixels Pixels() const;
  // The same, letting the dialog's own copy of the picture go: a large
  // picture is then not held twice while it is traced.
  TTracePixels TakePixels();

  // What the timer runs: the black-and-white preview of a scaled-down copy.
  void RecomputePreview();
  const QImage& PreviewImage() const { return FPreview; }
  QTimer& PreviewTimer() { return FTimer; }

  // Controls, for tests and screenshots.
  QTabWidget* Tabs() const { return FTabs; }
  QPushButton* GenerateButton() const { return FGenerate; }
  QCheckBox* DefaultBox() const { return FDefault; }
  TvnxExtendedSpinEdit* ThresholdEdit() const { return FThresholdEdit; }
  QCheckBox* NegativeBox() const { return FNegative; }

  // Pixels of the preview copy at most.
  static constexpr int64_t kPreviewPixels = 160'000;

public slots:
  void accept() override;

private:
  QWidget* CreateImagePage();
  QWidget* CreateGlyphPage();
  void SettingChanged();
  void UpdateButtons();
  void ShowSource();

  TRegistrySettings& FSettings;
  QImage FImage, FPreview;
  TTracePixels FPreviewSource;  // the scaled-down copy
  double FPreviewScale = 1;     // preview pixels per picture pixel
  QTimer FTimer;
  bool FLoading = false;

  QTabWidget* FTabs;
  QCheckBox* FNegative;
  QSlider* FThresholdBar;
  TvnxExtendedSpinEdit* FThresholdEdit;
  QRadioButton *FTrace, *FPixels;
  std::array<QRadioButton*, 3> FSmooth{};
  QComboBox* FErodeKind;
  TvnxExtendedSpinEdit* FErodeAmount;
  QLabel *FSourceView, *FPreviewView;
  std::array<QToolButton*, 9> FAnchors{};
  TvnxExtendedSpinEdit *FX, *FY, *FMultiplier;
  QRadioButton *FBoundImage, *FBoundContours;
  QCheckBox* FDefault;
  QPushButton *FGenerate, *FCancel;
};

}  // namespace tsy
