#pragma once
// "Font Settings": the font-wide values of OS/2, head, hhea and the post
// header on six pages, edited in the working copies the command hands over.
// Every field is limited to what its table field holds and checked at OK,
// which keeps the dialog open on the first bad field. Only what the user
// changed is written back, so OK without an edit leaves every byte as it
// was: values the lists do not name, bits no page shows, the fields of OS/2
// versions 3 to 5 and 16.16 values of any precision all stay as stored.
#include <QDate>
#include <QDialog>
#include <QString>
#include <QTime>
#include <cstdint>
#include <functional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDialogButtonBox;
class QFormLayout;
class QLabel;
class QPushButton;
class QTabWidget;
class QTimeEdit;
class QWidget;

namespace tsy {

class TTableHead;
class TTableHhea;
class TTableOS_2;
class TTablePost;
class TTrueTypeFont;
class TvnxExtendedSpinEdit;

class TFontSettingsForm : public QDialog {
  Q_OBJECT
 public:
  TFontSettingsForm(const TTrueTypeFont& Font, TTableOS_2& OS2, TTableHead& Head, TTableHhea& Hhea, TTablePost& Post,
                    QWidget* Parent = nullptr);

  // Shows the tables' values (the constructor calls it).
  void LoadSettings();
  // Writes back what the user changed; the fields must have passed
  // CheckFields.
  void StoreSettings();
  // The first field whose text is not a value of its table field, with the
  // message for the user; nullptr when all fit.
  QWidget* CheckFields(QString& Problem) const;

  void accept() override;

  // How messages reach the user and how the bit dialogs run; replaceable
  // for tests.
  using TMessage = std::function<void(QWidget* Parent, const QString& Text)>;
  static TMessage SetMessageHandler(TMessage Handler);
  using TRunner = std::function<int(QDialog&)>;
  static TRunner SetBitDialogRunner(TRunner Runner);

  // The controls, by the table field they edit ("unitsPerEm",
  // "usWinDescent", "PANOSE3", "sFamilyClass", "usWeightClass"...).
  QTabWidget* Pages() const { return FPages; }
  TvnxExtendedSpinEdit* NumberField(const QString& Name) const;
  QComboBox* Choice(const QString& Name) const;
  QCheckBox* Box(const QString& Name) const;
  QPushButton* Button(const QString& Name) const;
  QLabel* Label(const QString& Name) const;
  QDateEdit* DateField(const QString& Name) const;
  QTimeEdit* TimeField(const QString& Name) const;
  QButtonGroup* DirectionGroup() const { return FDirection; }
  QDialogButtonBox* Buttons() const { return FButtons; }

  int ChosenVersion() const;
  uint32_t UnicodeRange(int Word) const { return FUnicode[Word]; }
  uint32_t CodePageRange(int Word) const { return FCodePage[Word]; }
  uint16_t HeadFlags() const { return FHeadFlags; }
  uint16_t EmbeddingRights() const { return FFsType; }

 private:
  struct TNumber {
    TvnxExtendedSpinEdit* Field;
    QString Caption;
    long double Min, Max;
    int Digits;
    int MinVersion;  // the OS/2 version that has the field; 0 for all
    std::function<void(long double)> Store;
    QString Shown;  // the text as loaded: an unchanged text is not written back
  };

  bool Writes(const TNumber& Number, int Version) const;

  // Each page builds its controls, shows the tables' values and writes back
  // what is not a number field (those the frame checks and stores).
  QWidget* BuildHeaderPage();
  void LoadHeaderPage();
  void StoreHeaderPage();
  QWidget* BuildGeneralPage();
  void LoadGeneralPage();
  void StoreGeneralPage();
  QWidget* CheckVendor(QString& Problem) const;
  QWidget* BuildClassificationPage();
  void LoadClassificationPage();
  void StoreClassificationPage();
  QWidget* BuildWindowsPage();
  void LoadWindowsPage();
  void StoreWindowsPage();
  QWidget* BuildRangesPage();
  void LoadRangesPage();
  void StoreRangesPage(int Version);
  QWidget* BuildPostPage();
  void LoadPostPage();

  TvnxExtendedSpinEdit* AddNumber(QFormLayout* Form, const QString& Caption, const char* Name, long double Min,
                                  long double Max, std::function<void(long double)> Store, int Digits = 0,
                                  int MinVersion = 0);
  void SetNumber(const char* Name, long double Value);
  QCheckBox* AddBox(QWidget* Parent, const QString& Caption, const char* Name);
  QLabel* AddBitString(QFormLayout* Form, const QString& Caption, const char* Name);
  void ShowBitStrings();
  void ShowVendorName();
  void FillSubclasses(int Class);
  void VersionChanged();
  void EditHeadFlags();
  void EditEmbedding();
  void EditUnicodeRanges();
  void EditCodePageRanges();
  void CalculateUnicodeRanges();
  void CalculateCodePageRanges();
  void CalculateAverageWidth();
  int RunBitDialog(QDialog& Dialog);
  void Message(const QString& Text);
  int64_t DateTimeSeconds(const char* Name) const;

  const TTrueTypeFont& FFont;
  TTableOS_2& FOS2;
  TTableHead& FHead;
  TTableHhea& FHhea;
  TTablePost& FPost;
  int FLoadedVersion = 0;

  // Held between opening and OK, edited by the bit dialogs and calculations.
  uint32_t FUnicode[4] = {};
  uint32_t FCodePage[2] = {};
  uint16_t FFsType = 0, FHeadFlags = 0;

  // What was shown when the dialog opened, to write back only changes.
  int FDirectionShown = -1;
  int FClassShown = -1, FSubclassShown = -1;
  int FPanoseShown[10] = {};
  QString FVendorShown;
  struct TShownDate {
    QDate Date;
    QTime Time;
  };
  TShownDate FCreatedShown, FModifiedShown;

  std::vector<TNumber> FNumbers;
  QTabWidget* FPages;
  QButtonGroup* FDirection;
  QDialogButtonBox* FButtons;
};

}  // namespace tsy
