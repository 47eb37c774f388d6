#include "tools/importimageform.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "controls/extendedspinedit.h"
#include "controls/fieldrange.h"
#include "controls/manualpage.h"
#include "image/traceimage.h"
#include "settings/registrysettings.h"
#include "tools/importimage.h"
#include "tracing/tracesettings.h"

namespace tsy {

namespace {
constexpr int kViewSize = 200;

TvnxExtendedSpinEdit* IntegerEdit(QWidget* Parent, int Min, int Max, int Value) {
  auto* e = new TvnxExtendedSpinEdit(Parent);
  e->SetDigits(0);
  e->SetMinValue(Min);
  e->SetMaxValue(Max);
  e->SetValue(Value);
  return e;
}

int IntegerOf(TvnxExtendedSpinEdit* Edit) { return int(std::lround(double(Edit->Value()))); }

// The nine reference points, in the order the anchor numbers go.
const char* const kAnchorTips[9] = {"Left top",    "Middle top",    "Right top",
                                    "Left middle", "Centre",        "Right middle",
                                    "Left bottom", "Middle bottom", "Right bottom"};
}  // namespace

TConvertBitmapToContoursForm::TConvertBitmapToContoursForm(TRegistrySettings& Settings, QWidget* Parent)
    : QDialog(Parent), FSettings(Settings) {
  setWindowTitle(QStringLiteral("Import Image"));
  setObjectName(QStringLiteral("ConvertBitmapToContoursForm"));
  auto* layout = new QVBoxLayout(this);
  FTabs = new QTabWidget(this);
  FTabs->addTab(CreateImagePage(), QStringLiteral("Image"));
  FTabs->addTab(CreateGlyphPage(), QStringLiteral("Glyph"));
  layout->addWidget(FTabs);

  auto* bottom = new QHBoxLayout;
  FDefault = new QCheckBox(QStringLiteral("Default"), this);
  FDefault->setToolTip(QStringLiteral("Store these values for dropped and pasted images"));
  bottom->addWidget(FDefault);
  bottom->addStretch();
  auto* buttons = new QDialogButtonBox(this);
  FGenerate = buttons->addButton(QStringLiteral("&Generate"), QDialogButtonBox::AcceptRole);
  FCancel = buttons->addButton(QDialogButtonBox::Cancel);
  AddHelpButton(buttons, QStringLiteral("importimage"));
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    if (!RefuseFieldOutOfRange(this)) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  bottom->addWidget(buttons);
  layout->addLayout(bottom);
  FGenerate->setDefault(true);

  FTimer.setSingleShot(true);
  FTimer.setInterval(500);
  connect(&FTimer, &QTimer::timeout, this, [this] { RecomputePreview(); });

  // The dialog starts from fixed values; only the smoothing comes from the
  // stored settings.
  TTraceOptions start;
  try {
    start.SmoothFilter = std::clamp(int(FSettings.SmoothFilter()), 0, 2);
  } catch (const std::exception&) {
  }
  SetOptions(start);
  UpdateButtons();
}

QWidget* TConvertBitmapToContoursForm::CreateImagePage() {
  auto* page = new QWidget;
  auto* columns = new QHBoxLayout(page);
  auto* left = new QVBoxLayout;
  auto* load = new QPushButton(QStringLiteral("&Load..."), page);
  connect(load, &QPushButton::clicked, this, [this] { btnLoadClick(); });
  left->addWidget(load, 0, Qt::AlignLeft);
  FNegative = new QCheckBox(QStringLiteral("&Negative"), page);
  left->addWidget(FNegative);

  auto* threshold = new QGroupBox(QStringLiteral(" &Threshold "), page);
  auto* tl = new QHBoxLayout(threshold);
  FThresholdBar = new QSlider(Qt::Horizontal, threshold);
  FThresholdBar->setRange(0, 255);
  FThresholdEdit = IntegerEdit(threshold, 0, 255, 63);
  FThresholdEdit->setMaximumWidth(64);
  tl->addWidget(FThresholdBar, 1);
  tl->addWidget(FThresholdEdit);
  left->addWidget(threshold);

  auto* mode = new QGroupBox(QStringLiteral(" Import Mode "), page);
  auto* ml = new QHBoxLayout(mode);
  FTrace = new QRadioButton(QStringLiteral("Trace"), mode);
  FPixels = new QRadioButton(QStringLiteral("Pixels"), mode);
  ml->addWidget(FTrace);
  ml->addWidget(FPixels);
  left->addWidget(mode);

  auto* smooth = new QGroupBox(QStringLiteral(" Smooth Filter "), page);
  auto* sl = new QHBoxLayout(smooth);
  const char* names[3] = {"None", "Smooth", "Super"};
  for (int i = 0; i < 3; ++i) {
    FSmooth[size_t(i)] = new QRadioButton(QString::fromLatin1(names[i]), smooth);
    sl->addWidget(FSmooth[size_t(i)]);
    connect(FSmooth[size_t(i)], &QRadioButton::toggled, this, [this](bool On) {
      if (On) SettingChanged();
    });
  }
  left->addWidget(smooth);

  auto* erode = new QGroupBox(QStringLiteral(" Erode - Dilate "), page);
  auto* el = new QHBoxLayout(erode);
  FErodeKind = new QComboBox(erode);
  FErodeKind->addItems({QStringLiteral("No filter"), QStringLiteral("Dilate"), QStringLiteral("Erode")});
  FErodeAmount = IntegerEdit(erode, 0, 80, 1);
  FErodeAmount->setMaximumWidth(64);
  el->addWidget(FErodeKind, 1);
  el->addWidget(FErodeAmount);
  left->addWidget(erode);
  left->addStretch();
  columns->addLayout(left);

  auto* views = new QGridLayout;
  FSourceView = new QLabel(page);
  FPreviewView = new QLabel(page);
  for (QLabel* v : {FSourceView, FPreviewView}) {
    v->setFixedSize(kViewSize, kViewSize);
    v->setAlignment(Qt::AlignCenter);
    v->setFrameShape(QFrame::StyledPanel);
    v->setAutoFillBackground(true);
    QPalette p = v->palette();
    p.setColor(QPalette::Window, Qt::white);  // the picture's own background
    v->setPalette(p);
  }
  views->addWidget(new QLabel(QStringLiteral("Image"), page), 0, 0);
  views->addWidget(FSourceView, 1, 0);
  views->addWidget(new QLabel(QStringLiteral("Preview"), page), 0, 1);
  views->addWidget(FPreviewView, 1, 1);
  views->setRowStretch(2, 1);
  columns->addLayout(views);

  connect(FNegative, &QCheckBox::toggled, this, [this] { SettingChanged(); });
  connect(FThresholdBar, &QSlider::valueChanged, this, [this](int V) {
    if (IntegerOf(FThresholdEdit) != V) FThresholdEdit->SetValue(V);
    SettingChanged();
  });
  connect(FThresholdEdit, &QLineEdit::textChanged, this, [this] {
    const int v = std::clamp(IntegerOf(FThresholdEdit), 0, 255);
    if (FThresholdBar->value() != v) FThresholdBar->setValue(v);
  });
  connect(FErodeKind, &QComboBox::currentIndexChanged, this, [this] {
    FErodeAmount->setEnabled(FErodeKind->currentIndex() != 0);
    SettingChanged();
  });
  connect(FErodeAmount, &QLineEdit::textChanged, this, [this] { SettingChanged(); });
  return page;
}

QWidget* TConvertBitmapToContoursForm::CreateGlyphPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* position = new QGroupBox(QStringLiteral(" Position "), page);
  auto* pl = new QHBoxLayout(position);
  auto* grid = new QGridLayout;
  auto* group = new QButtonGroup(position);
  group->setExclusive(true);
  for (int i = 0; i < 9; ++i) {
    auto* b = new QToolButton(position);
    b->setCheckable(true);
    b->setFixedSize(24, 24);
    b->setToolTip(QString::fromLatin1(kAnchorTips[i]));
    b->setAccessibleName(QString::fromLatin1(kAnchorTips[i]));
    // A dot in the button's corner, edge or middle shows which point of the
    // box is placed.
    b->setText(QStringLiteral("\u25CB"));
    connect(b, &QToolButton::toggled, b, [b](bool On) {
      b->setText(On ? QStringLiteral("\u25CF") : QStringLiteral("\u25CB"));
    });
    grid->addWidget(b, i / 3, i % 3);
    group->addButton(b, i);
    FAnchors[size_t(i)] = b;
  }
  pl->addLayout(grid);
  auto* xy = new QGridLayout;
  FX = IntegerEdit(position, -32768, 32767, 0);
  FY = IntegerEdit(position, -32768, 32767, 0);
  FX->setMaximumWidth(90);
  FY->setMaximumWidth(90);
  auto* xLabel = new QLabel(QStringLiteral("&X position"), position);
  auto* yLabel = new QLabel(QStringLiteral("&Y position"), position);
  xLabel->setBuddy(FX);
  yLabel->setBuddy(FY);
  xy->addWidget(xLabel, 0, 0);
  xy->addWidget(FX, 0, 1);
  xy->addWidget(yLabel, 1, 0);
  xy->addWidget(FY, 1, 1);
  pl->addLayout(xy);
  pl->addStretch();
  layout->addWidget(position);

  auto* size = new QGroupBox(QStringLiteral(" Size "), page);
  auto* sl = new QHBoxLayout(size);
  FMultiplier = IntegerEdit(size, 1, 100, 4);
  FMultiplier->setMaximumWidth(90);
  auto* mLabel = new QLabel(QStringLiteral("&Multiplier"), size);
  mLabel->setBuddy(FMultiplier);
  sl->addWidget(mLabel);
  sl->addWidget(FMultiplier);
  sl->addStretch();
  layout->addWidget(size);

  auto* bounding = new QGroupBox(QStringLiteral(" &Bounding "), page);
  auto* bl = new QHBoxLayout(bounding);
  FBoundImage = new QRadioButton(QStringLiteral("Image"), bounding);
  FBoundContours = new QRadioButton(QStringLiteral("Contours"), bounding);
  bl->addWidget(FBoundImage);
  bl->addWidget(FBoundContours);
  bl->addStretch();
  layout->addWidget(bounding);
  layout->addStretch();
  return page;
}

void TConvertBitmapToContoursForm::SetOptions(const TTraceOptions& O) {
  FLoading = true;
  FNegative->setChecked(O.Negative);
  FThresholdBar->setValue(255 - std::clamp(O.Threshold, 0, 255));
  FThresholdEdit->SetValue(255 - std::clamp(O.Threshold, 0, 255));
  (O.PixelsMode ? FPixels : FTrace)->setChecked(true);
  FSmooth[size_t(std::clamp(O.SmoothFilter, 0, 2))]->setChecked(true);
  // Erode n is a positive amount, Dilate n a negative one.
  FErodeKind->setCurrentIndex(O.GrowShrink == 0 ? 0 : O.GrowShrink < 0 ? 1 : 2);
  FErodeAmount->SetValue(O.GrowShrink == 0 ? 1 : std::min(80, std::abs(O.GrowShrink)));
  FErodeAmount->setEnabled(O.GrowShrink != 0);
  FAnchors[size_t(std::clamp(O.Anchor, 0, 8))]->setChecked(true);
  FX->SetValue(O.X);
  FY->SetValue(O.Y);
  FMultiplier->SetValue(std::clamp(O.Multiplier, 1.0, 100.0));
  (O.BoundByContours ? FBoundContours : FBoundImage)->setChecked(true);
  FLoading = false;
}

TTraceOptions TConvertBitmapToContoursForm::Options() const {
  TTraceOptions o;
  o.Negative = FNegative->isChecked();
  o.Threshold = 255 - std::clamp(IntegerOf(FThresholdEdit), 0, 255);
  o.PixelsMode = FPixels->isChecked();
  for (int i = 0; i < 3; ++i)
    if (FSmooth[size_t(i)]->isChecked()) o.SmoothFilter = i;
  const int amount = std::clamp(IntegerOf(FErodeAmount), 0, 80);
  o.GrowShrink = FErodeKind->currentIndex() == 1 ? -amount : FErodeKind->currentIndex() == 2 ? amount : 0;
  o.MinPoints = 10;
  o.MaxPoints = 100000;
  for (int i = 0; i < 9; ++i)
    if (FAnchors[size_t(i)]->isChecked()) o.Anchor = i;
  o.X = IntegerOf(FX);
  o.Y = IntegerOf(FY);
  o.Multiplier = std::clamp(IntegerOf(FMultiplier), 1, 100);
  o.BoundByContours = FBoundContours->isChecked();
  return o;
}

void TConvertBitmapToContoursForm::btnLoadClick() {
  const QString file = QFileDialog::getOpenFileName(
      this, QStringLiteral("Load"), QString::fromStdString(FSettings.OpenDialogInitialDirImportImage()),
      QStringLiteral("Images (*.bmp *.png *.jpg *.jpeg *.gif *.pbm *.pgm *.ppm *.tif *.tiff *.webp);;All files (*)"));
  if (file.isEmpty()) return;
  FSettings.SetOpenDialogInitialDirImportImage(QFileInfo(file).absolutePath().toStdString() + "/");
  LoadImageFile(file);
}

bool TConvertBitmapToContoursForm::LoadImageFile(const QString& FileName) {
  QString error;
  const QImage image = TImageImport::LoadPicture(this, FileName, error);
  if (image.isNull()) {
    if (!error.isEmpty())
      TImageImport::ShowError(this, QStringLiteral("The file %1 cannot be read as a picture: %2").arg(FileName, error));
    return false;
  }
  SetImage(image);
  return true;
}

void TConvertBitmapToContoursForm::SetImage(const QImage& Image) {
  FImage = Image;
  FPreviewSource = ScaleDownPixels(TracePixelsFromImage(Image), kPreviewPixels);
  FPreviewScale = Image.width() > 0 ? double(FPreviewSource.Width) / Image.width() : 1;
  ShowSource();
  RecomputePreview();
  UpdateButtons();
}

TTracePixels TConvertBitmapToContoursForm::Pixels() const { return TracePixelsFromImage(FImage); }

TTracePixels TConvertBitmapToContoursForm::TakePixels() {
  TTracePixels pixels = TracePixelsFromImage(FImage);
  FImage = QImage();
  return pixels;
}

void TConvertBitmapToContoursForm::ShowSource() {
  if (FImage.isNull()) {
    FSourceView->clear();
    return;
  }
  // The small copy the preview traces, already on white as it will be
  // traced: a large picture is not composited again at full size.
  const QImage shown(FPreviewSource.Rgb.data(), FPreviewSource.Width, FPreviewSource.Height,
                     qsizetype(FPreviewSource.Width) * 3, QImage::Format_RGB888);
  FSourceView->setPixmap(QPixmap::fromImage(
      shown.scaled(kViewSize - 4, kViewSize - 4, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TConvertBitmapToContoursForm::SettingChanged() {
  if (FLoading || FImage.isNull()) return;
  FTimer.start();
}

void TConvertBitmapToContoursForm::RecomputePreview() {
  FTimer.stop();
  if (FImage.isNull()) return;
  // A value typed beyond a field's limits is not traced at the limit: the
  // last picture stays until the value is one the field takes (OK refuses
  // it with a message).
  if (FieldOutOfRange(this)) return;
  TTraceOptions o = Options();
  // The copy is smaller than the picture: erode and dilate by the same
  // distance on it, at least one pixel when asked for any.
  if (o.GrowShrink != 0) {
    const int scaled = int(std::lround(std::abs(o.GrowShrink) * FPreviewScale));
    o.GrowShrink = (o.GrowShrink < 0 ? -1 : 1) * std::max(1, scaled);
  }
  FPreview = ImageFromBlackGrid(TBitmapTracer(o).BlackPixels(FPreviewSource));
  FPreviewView->setPixmap(QPixmap::fromImage(
      FPreview.convertToFormat(QImage::Format_RGB32)
          .scaled(kViewSize - 4, kViewSize - 4, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TConvertBitmapToContoursForm::UpdateButtons() { FGenerate->setEnabled(!FImage.isNull()); }

void TConvertBitmapToContoursForm::accept() {
  if (FImage.isNull()) return;
  if (FDefault->isChecked()) StoreTraceOptions(FSettings, Options());
  QDialog::accept();
}

}  // namespace tsy
