#pragma once
// "Edit Naming Field": a long name string (copyright, licence...) in a memo,
// loaded from or saved to a text file. The memo holds the escaped form of the
// record's platform; files hold plain text (UTF-8 when saved).
#include <QDialog>
#include <cstdint>

class QDialogButtonBox;
class QPlainTextEdit;
class QPushButton;

namespace tsy {

class TRegistrySettings;

class TAdvancedEditForm : public QDialog {
  Q_OBJECT
 public:
  TAdvancedEditForm(const QString& Title, const QString& Text, uint16_t PlatformID, TRegistrySettings& Settings,
                    QWidget* Parent = nullptr);
  // The memo's lines joined by CR LF.
  QString Text() const;
  // Replaces the memo with a file's text (false, with a message, when the
  // file cannot be read or is above 64 KiB).
  bool LoadFile(const QString& FileName);
  bool SaveFile(const QString& FileName);

  QPlainTextEdit* Memo() const { return FMemo; }
  QPushButton* LoadButton() const { return FLoad; }
  QPushButton* SaveButton() const { return FSave; }
  QDialogButtonBox* Buttons() const { return FButtons; }

 private:
  void LoadClick();
  void SaveClick();
  QString FOriginal;
  uint16_t FPlatform;
  TRegistrySettings& FSettings;
  QPlainTextEdit* FMemo;
  QPushButton* FLoad;
  QPushButton* FSave;
  QDialogButtonBox* FButtons;
};

// The "..." buttons: runs the memo dialog on Text; true with the new text in
// Text when it was confirmed.
bool EditNamingField(QWidget* Parent, const QString& Title, QString& Text, uint16_t PlatformID,
                     TRegistrySettings& Settings);

constexpr qint64 kMaxNamingFieldFile = 64 * 1024;

}  // namespace tsy
