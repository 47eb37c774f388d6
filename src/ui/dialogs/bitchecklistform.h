#pragma once
// A check list with one line per bit of one or more words, bit 0 of the
// first word first, ticked where the bit is set: the dialogs of the font
// header flags, the embedding rights and the Unicode and code page ranges.
// OK gives back the words with exactly the ticked bits set.
#include <QDialog>
#include <QStringList>
#include <cstdint>
#include <vector>

class QDialogButtonBox;
class QListWidget;

namespace tsy {

class TBitCheckListForm : public QDialog {
  Q_OBJECT
 public:
  // Lines: one caption per bit (16 for a 16-bit field, 32 per word
  // otherwise); the words beyond what Lines covers keep their bits.
  TBitCheckListForm(const QString& Caption, const QStringList& Lines, const std::vector<uint32_t>& Words,
                    const QString& ManualPage = QString(), QWidget* Parent = nullptr);

  std::vector<uint32_t> Words() const;
  // Recaptions the lines (the Unicode ranges change names with the OS/2
  // version) without touching the ticks.
  void SetLines(const QStringList& Lines);

  QListWidget* List() const { return FList; }
  QDialogButtonBox* Buttons() const { return FButtons; }

 private:
  std::vector<uint32_t> FWords;
  QListWidget* FList;
  QDialogButtonBox* FButtons;
};

}  // namespace tsy
