#include "tools/previewwindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStandardPaths>
#include <QTextStream>
#include <QVBoxLayout>
#include <cmath>

#include "common/resources.h"
#include "controls/extendedspinedit.h"
#include "controls/glyphdrawing.h"
#include "fontfile/truetypefont.h"
#include "preview/previewlayout.h"
#include "settings/registrysettings.h"

namespace tsy {

// The area the line is drawn into; it shows the window's last picture.
class TPreviewWindow::TPreviewImage : public QWidget {
public:
  explicit TPreviewImage(TPreviewWindow* Owner) : QWidget(Owner), FOwner(Owner) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawImage(0, 0, FOwner->FPicture);
  }

private:
  TPreviewWindow* FOwner;
};

TPreviewWindow::TPreviewWindow(QWidget* Parent) : QWidget(Parent, Qt::Tool) {
  setWindowTitle(QStringLiteral("Preview"));
  setObjectName(QStringLiteral("ToolbarWindowPreview"));
  setMinimumSize(180, 48);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  auto* row = new QHBoxLayout;
  FText = new QComboBox(this);
  FText->setObjectName(QStringLiteral("edPreviewText"));
  FText->setEditable(true);
  FText->setInsertPolicy(QComboBox::NoInsert);
  FText->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  FText->setToolTip(QStringLiteral("Text to preview; \\XXXX is the character with that hexadecimal code"));
  FSize = new TvnxExtendedSpinEdit(this);
  FSize->setObjectName(QStringLiteral("sePreviewSize"));
  FSize->SetDigits(0);
  FSize->SetMinValue(6);
  FSize->SetMaxValue(512);
  FSize->SetValue(32);
  FSize->setMaximumWidth(60);
  FSize->setToolTip(QStringLiteral("Size in points"));
  FKerning = new QCheckBox(QStringLiteral("Kerning"), this);
  FKerning->setObjectName(QStringLiteral("cbKerning"));
  row->addWidget(FText, 1);
  row->addWidget(FSize);
  row->addWidget(FKerning);
  layout->addLayout(row);
  FImage = new TPreviewImage(this);
  FImage->setObjectName(QStringLiteral("imPreview"));
  layout->addWidget(FImage, 1);
  FNotice = new QLabel(this);
  FNotice->setWordWrap(true);
  FNotice->hide();
  layout->addWidget(FNotice);
  connect(FText, &QComboBox::editTextChanged, this, [this] { RedrawPreview(); });
  connect(FSize, &QLineEdit::textChanged, this, [this] { RedrawPreview(); });
  connect(FKerning, &QCheckBox::toggled, this, [this] { RedrawPreview(); });
  resize(420, 120);
}

void TPreviewWindow::SetPreviewFont(const TTrueTypeFont* Font) { FFont = Font; }

QString TPreviewWindow::PreviewText() const { return FText->currentText(); }

void TPreviewWindow::SetPreviewText(const QString& Text) {
  FText->setEditText(Text);
  RedrawPreview();
}

void TPreviewWindow::RedrawPreview() {
  if (!isVisible()) return;
  const QSize size = FImage->size();
  FPicture = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  FPicture.fill(palette().color(QPalette::Button));
  bool gposOnly = false;
  if (FFont && FFont->Outlines.Count() > 0) {
    const std::u16string text = PreviewText().toStdU16String();
    const double points = std::clamp(double(FSize->Value()), 6.0, 512.0);
    const TPreviewLine line =
        LayoutPreview(*FFont, DecodePreviewText(text), points, FKerning->isChecked(), FPicture.width());
    QPainter p(&FPicture);
    p.setRenderHint(QPainter::Antialiasing);
    const double baseline = FPicture.height() - std::nearbyint(0.25 * FPicture.height());
    for (const TPreviewGlyph& g : line.Glyphs)
      DrawGlyphOutline(p, *FFont->Outlines.Items(size_t(g.Glyph)), line.Scale, double(g.OriginX), baseline,
                       Qt::black);
    gposOnly = FKerning->isChecked() && PreviewMissesGposKerning(*FFont);
  }
  // The kerning shown comes from the kern table; say so when the font keeps
  // its pairs elsewhere, rather than let the line look unkerned for no reason.
  FNotice->setText(gposOnly ? QStringLiteral("This font's kerning is in its GPOS table; the preview applies kern "
                                             "table pairs only.")
                            : QString());
  FNotice->setVisible(gposOnly);
  FImage->update();
}

void TPreviewWindow::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  RedrawPreview();
}

void TPreviewWindow::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  RedrawPreview();
}

QString TPreviewWindow::HistoryFileName() {
  const QString own = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                          .filePath(QStringLiteral("preview.txt"));
  if (QFile::exists(own)) return own;
  return QString::fromStdString(ResourceFile("preview.txt"));
}

QStringList TPreviewWindow::ReadHistory(const QString& FileName) {
  QStringList lines;
  QFile file(FileName);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return lines;
  QTextStream in(&file);
  while (!in.atEnd()) {
    const QString line = in.readLine();
    if (!line.isEmpty()) lines << line;
  }
  return lines;
}

void TPreviewWindow::LoadPreviewSettings(TRegistrySettings& Settings) {
  auto read = [](auto&& Get, auto Default) {
    try {
      return Get();
    } catch (const std::exception&) {
      return Default;
    }
  };
  FSize->SetValue(std::clamp(read([&] { return Settings.PreviewSampleFontSize(); }, 32), 6, 512));
  FKerning->setChecked(read([&] { return Settings.PreviewSampleUseKerning(); }, true));
  FText->clear();
  FText->addItems(ReadHistory(HistoryFileName()));
  FText->setEditText(QString::fromStdString(read([&] { return Settings.PreviewSampleText(); },
                                                 std::string("Varnel \\00A9"))));
}

void TPreviewWindow::SavePreviewSettings(TRegistrySettings& Settings) const {
  Settings.SetPreviewSampleFontSize(int32_t(std::lround(double(FSize->Value()))));
  Settings.SetPreviewSampleUseKerning(FKerning->isChecked());
  Settings.SetPreviewSampleText(PreviewText().toStdString());
}

}  // namespace tsy
