#pragma once
// "Preview": a line of text in the active font at a size in points, redrawn
// whenever the font or the text changes. "Shaped" sets the text as
// applications do (HarfBuzz over the font's current tables, with a script,
// a language and the font's features switched on or off); "Character map"
// places each character's glyph with the kern table's pairs alone.
#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <map>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;

namespace tsy {

class TRegistrySettings;
class TShapingFont;
class TTrueTypeFont;
class TvnxExtendedSpinEdit;

class TPreviewWindow : public QWidget {
  Q_OBJECT
public:
  explicit TPreviewWindow(QWidget* Parent = nullptr);
  ~TPreviewWindow() override;

  enum TMode : int { pmShaped = 0, pmCharacterMap = 1 };

  // The font drawn (null: none, the picture stays an empty area). Font may
  // be set only while no worker owns it. Another font than before starts in
  // the shaped mode when it has GSUB or GPOS, else in the character map mode.
  void SetPreviewFont(const TTrueTypeFont* Font);
  void RedrawPreview();
  // The overview's P key: the text replaces the typed one and is drawn.
  void SetPreviewText(const QString& Text);
  QString PreviewText() const;

  // Size, kerning and text from the settings, the history list from
  // "preview.txt" (the user's copy, else the one shipped with the program).
  void LoadPreviewSettings(TRegistrySettings& Settings);
  void SavePreviewSettings(TRegistrySettings& Settings) const;
  // One entry a line; a missing or unreadable file gives nothing.
  static QStringList ReadHistory(const QString& FileName);
  static QString HistoryFileName();

  const QImage& Picture() const { return FPicture; }
  QComboBox* TextBox() const { return FText; }
  TvnxExtendedSpinEdit* SizeEdit() const { return FSize; }
  QCheckBox* KerningBox() const { return FKerning; }
  QLabel* Notice() const { return FNotice; }
  QComboBox* ModeBox() const { return FMode; }
  QComboBox* ScriptBox() const { return FScript; }
  QLineEdit* LanguageEdit() const { return FLanguage; }
  QToolButton* FeaturesButton() const { return FFeaturesButton; }
  // The features as HarfBuzz gets them: "-kern,smcp" for the switches the
  // user changed from what applications do by default.
  QString FeatureList() const;
  // Switches a feature (the menu's check boxes do the same).
  void SetFeature(const QString& Tag, bool On);
  // The line drawn last, in pixels; for comparisons with other renderers.
  int BaselineY() const { return FBaseline; }

protected:
  void resizeEvent(QResizeEvent* Event) override;
  void showEvent(QShowEvent* Event) override;
  void changeEvent(QEvent* Event) override;

private:
  class TPreviewImage;
  void FillLayoutChoices();
  void ModeChanged();
  bool Shaped() const;
  const TTrueTypeFont* FFont = nullptr;
  std::unique_ptr<TShapingFont> FShaper;
  QComboBox* FMode;
  QComboBox* FScript;
  QLineEdit* FLanguage;
  QToolButton* FFeaturesButton;
  QMenu* FFeatures;
  // The user's switches, by tag; features not named here keep HarfBuzz's
  // default.
  std::map<QString, bool> FFeatureSwitches;
  int FBaseline = 0;
  QComboBox* FText;
  TvnxExtendedSpinEdit* FSize;
  QCheckBox* FKerning;
  TPreviewImage* FImage;
  QLabel* FNotice;
  QImage FPicture;
};

}  // namespace tsy
