#include "tools/previewwindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStandardPaths>
#include <QTextStream>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "common/resources.h"
#include "controls/extendedspinedit.h"
#include "controls/fieldrange.h"
#include "controls/glyphdrawing.h"
#include "fontfile/truetypefont.h"
#include "fontfile/fontexception.h"
#include "preview/previewlayout.h"
#include "preview/shapedpreview.h"
#include "settings/registrysettings.h"
#include "shaping/shapingfont.h"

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
  FSize->setAccessibleName(QStringLiteral("Size"));
  FKerning = new QCheckBox(QStringLiteral("Kerning"), this);
  FKerning->setObjectName(QStringLiteral("cbKerning"));
  row->addWidget(FText, 1);
  row->addWidget(FSize);
  row->addWidget(FKerning);
  layout->addLayout(row);
  auto* shaping = new QHBoxLayout;
  FMode = new QComboBox(this);
  FMode->setObjectName(QStringLiteral("cbPreviewMode"));
  FMode->addItem(QStringLiteral("Shaped"));
  FMode->addItem(QStringLiteral("Character map"));
  FMode->setToolTip(QStringLiteral("Shaped: the text as applications set it (ligatures, marks, GPOS kerning). "
                                   "Character map: one glyph per character, kern table pairs only."));
  FScript = new QComboBox(this);
  FScript->setObjectName(QStringLiteral("cbPreviewScript"));
  FScript->setToolTip(QStringLiteral("Script the text is shaped for"));
  FLanguage = new QLineEdit(this);
  FLanguage->setObjectName(QStringLiteral("edPreviewLanguage"));
  FLanguage->setPlaceholderText(QStringLiteral("Language"));
  FLanguage->setToolTip(QStringLiteral("Language the text is shaped for (a tag like en, tr or hi); empty: the "
                                       "desktop's language"));
  FLanguage->setMaximumWidth(90);
  FFeaturesButton = new QToolButton(this);
  FFeaturesButton->setObjectName(QStringLiteral("btPreviewFeatures"));
  FFeaturesButton->setText(QStringLiteral("Features"));
  FFeaturesButton->setPopupMode(QToolButton::InstantPopup);
  FFeaturesButton->setToolTip(QStringLiteral("The font's layout features, on or off"));
  FFeatures = new QMenu(FFeaturesButton);
  FFeaturesButton->setMenu(FFeatures);
  shaping->addWidget(FMode);
  shaping->addWidget(FScript);
  shaping->addWidget(FLanguage);
  shaping->addWidget(FFeaturesButton);
  shaping->addStretch(1);
  layout->addLayout(shaping);
  connect(FMode, &QComboBox::currentIndexChanged, this, [this] { ModeChanged(); });
  connect(FScript, &QComboBox::currentIndexChanged, this, [this] { RedrawPreview(); });
  connect(FLanguage, &QLineEdit::textChanged, this, [this] { RedrawPreview(); });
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
  resize(420, 150);
  FillLayoutChoices();
  ModeChanged();
}

TPreviewWindow::~TPreviewWindow() = default;

void TPreviewWindow::SetPreviewFont(const TTrueTypeFont* Font) {
  if (Font == FFont) return;
  FFont = Font;
  FShaper = Font ? std::make_unique<TShapingFont>(*Font) : nullptr;
  FFeatureSwitches.clear();
  FillLayoutChoices();
  if (Font) FMode->setCurrentIndex(FShaper->HasLayoutTables() ? pmShaped : pmCharacterMap);
}

bool TPreviewWindow::Shaped() const { return FMode->currentIndex() == pmShaped; }

void TPreviewWindow::ModeChanged() {
  const bool shaped = Shaped();
  FKerning->setVisible(!shaped);
  FScript->setVisible(shaped);
  FLanguage->setVisible(shaped);
  FFeaturesButton->setVisible(shaped);
  RedrawPreview();
}

// The script list and the feature menu of the font's layout tables.
void TPreviewWindow::FillLayoutChoices() {
  const QSignalBlocker block(FScript);
  const QString script = FScript->currentData().toString();
  FScript->clear();
  FScript->addItem(QStringLiteral("Automatic"), QString());
  FFeatures->clear();
  if (!FShaper) return;
  for (const std::string& code : FShaper->ScriptCodes())
    FScript->addItem(QString::fromStdString(code), QString::fromStdString(code));
  const int again = FScript->findData(script);
  FScript->setCurrentIndex(again >= 0 ? again : 0);
  std::vector<TLayoutTag> features;
  try {
    features = FShaper->Features();
  } catch (const std::exception&) {
  }
  for (const TLayoutTag& f : features) {
    const QString tag = QString::fromStdString(f.Tag);
    QAction* a = FFeatures->addAction(tag);
    a->setCheckable(true);
    const auto it = FFeatureSwitches.find(tag);
    a->setChecked(it != FFeatureSwitches.end() ? it->second : IsDefaultFeature(f.Tag));
    connect(a, &QAction::toggled, this, [this, tag](bool On) { SetFeature(tag, On); });
  }
  FFeaturesButton->setEnabled(!features.empty());
}

QString TPreviewWindow::FeatureList() const {
  QStringList out;
  for (const auto& [tag, on] : FFeatureSwitches)
    if (on != IsDefaultFeature(tag.toStdString())) out << (on ? tag : QStringLiteral("-") + tag);
  return out.join(QLatin1Char(','));
}

void TPreviewWindow::SetFeature(const QString& Tag, bool On) {
  FFeatureSwitches[Tag] = On;
  for (QAction* a : FFeatures->actions())
    if (a->text() == Tag && a->isChecked() != On) {
      const QSignalBlocker block(a);
      a->setChecked(On);
    }
  RedrawPreview();
}

QString TPreviewWindow::PreviewText() const { return FText->currentText(); }

void TPreviewWindow::SetPreviewText(const QString& Text) {
  FText->setEditText(Text);
  RedrawPreview();
}

void TPreviewWindow::RedrawPreview() {
  if (!isVisible()) return;
  // Drawn at the screen's pixel ratio, so a high-density screen gets sharp
  // edges rather than a picture scaled up; layout stays in window units.
  const QSize size = FImage->size().expandedTo(QSize(1, 1));
  const qreal ratio = std::max<qreal>(1.0, FImage->devicePixelRatioF());
  FPicture = QImage(size * ratio, QImage::Format_RGB32);
  FPicture.setDevicePixelRatio(ratio);
  // The line stands on the text area's colours, so it reads in a dark
  // palette as in a light one.
  FPicture.fill(palette().color(QPalette::Base));
  const QColor ink = palette().color(QPalette::Text);
  QString notice;
  if (FSize->OutOfRange()) {
    // A size beyond the field's limits is not drawn at some other size: the
    // line waits until the size is one the window can draw.
    notice = FieldRangeMessage(FSize);
  } else if (FFont && FFont->Outlines.Count() > 0) {
    const std::u16string text = PreviewText().toStdU16String();
    const double points = double(FSize->Value());
    QPainter p(&FPicture);
    p.setRenderHint(QPainter::Antialiasing);
    const double baseline = size.height() - std::nearbyint(0.25 * size.height());
    FBaseline = int(baseline);
    if (Shaped() && FShaper) {
      TShapeOptions options;
      options.Script = FScript->currentData().toString().toStdString();
      options.Language = FLanguage->text().trimmed().toStdString();
      options.Features = FeatureList().toStdString();
      try {
        const TShapedPreviewLine line =
            LayoutShapedPreview(*FShaper, *FFont, DecodePreviewText(text), points, options, size.width());
        for (const TShapedPreviewGlyph& g : line.Glyphs)
          DrawGlyphOutline(p, *FFont->Outlines.Items(size_t(g.Glyph)), line.Scale, double(g.OriginX),
                           baseline - double(g.OffsetY), ink);
      } catch (const FontException& e) {
        notice = QString::fromStdString(e.what());
      }
    } else {
      const TPreviewLine line =
          LayoutPreview(*FFont, DecodePreviewText(text), points, FKerning->isChecked(), size.width());
      for (const TPreviewGlyph& g : line.Glyphs)
        DrawGlyphOutline(p, *FFont->Outlines.Items(size_t(g.Glyph)), line.Scale, double(g.OriginX), baseline, ink);
      // The kerning shown comes from the kern table; say so when the font
      // keeps its pairs elsewhere, rather than let the line look unkerned
      // for no reason.
      if (FKerning->isChecked() && PreviewMissesGposKerning(*FFont))
        notice = QStringLiteral("This font's kerning is in its GPOS table; this mode applies kern table pairs "
                                "only. Choose \"Shaped\" to see it as applications do.");
    }
  }
  FNotice->setText(notice);
  FNotice->setVisible(!notice.isEmpty());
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

// The picture holds the palette's colours: a new palette (the user chose
// another appearance) draws it again.
void TPreviewWindow::changeEvent(QEvent* Event) {
  QWidget::changeEvent(Event);
  if (Event->type() == QEvent::PaletteChange) RedrawPreview();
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
  if (!FSize->OutOfRange()) Settings.SetPreviewSampleFontSize(int32_t(std::lround(double(FSize->Value()))));
  Settings.SetPreviewSampleUseKerning(FKerning->isChecked());
  Settings.SetPreviewSampleText(PreviewText().toStdString());
}

}  // namespace tsy
