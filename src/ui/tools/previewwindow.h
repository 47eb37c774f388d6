#pragma once
// "Preview": a line of text in the active font at a size in points, with or
// without kerning, redrawn whenever the font or the text changes.
#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;

namespace tsy {

class TRegistrySettings;
class TTrueTypeFont;
class TvnxExtendedSpinEdit;

class TPreviewWindow : public QWidget {
  Q_OBJECT
public:
  explicit TPreviewWindow(QWidget* Parent = nullptr);

  // The font drawn (null: none, the picture stays an empty area). Font may
  // be set only while no worker owns it.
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

protected:
  void resizeEvent(QResizeEvent* Event) override;
  void showEvent(QShowEvent* Event) override;

private:
  class TPreviewImage;
  const TTrueTypeFont* FFont = nullptr;
  QComboBox* FText;
  TvnxExtendedSpinEdit* FSize;
  QCheckBox* FKerning;
  TPreviewImage* FImage;
  QLabel* FNotice;
  QImage FPicture;
};

}  // namespace tsy
