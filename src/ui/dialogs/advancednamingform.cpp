#include "dialogs/advancednamingform.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "controls/manualpage.h"
#include "dialogs/advancededitform.h"
#include "dialogs/namingfieldedit.h"
#include "dialogs/namingrows.h"
#include "fontfile/tables/name.h"

namespace tsy {

namespace {

const std::vector<TNamingRowLayout>& AdvancedRows() {
  static const std::vector<TNamingRowLayout> rows = {
      {8, "Include Font &Vendor:", "Font Vendor", 1024},
      {9, "Include Font &Designer:", "Font Designer", 1024},
      {10, "Include De&scription:", "Description", 1024},
      {11, "Include Font Vend&or Link:", nullptr, 1024},
      {12, "Include Font Design&er Link:", nullptr, 1024},
      {13, "Include License &Agreement:", "License Agreement", 1024},
      {14, "Include License Agree&ment Link:", nullptr, 1024},
      {16, "Include &Preferred Family (Windows only):", nullptr, 1024},
      {17, "Include P&referred Subfamily (Windows only):", nullptr, 1024},
      {18, "Include Compa&tible Full (Macintosh only):", nullptr, 1024},
      {19, "Samp&le Text:", nullptr, 1024},
      {20, "PostScript CID &Findfont Name:", nullptr, 1024},
  };
  return rows;
}

}  // namespace

TAdvancedNamingForm::TAdvancedNamingForm(TNameLanguageList& Group, uint16_t PlatformID, TRegistrySettings& Settings,
                                         QWidget* Parent)
    : QDialog(Parent), FGroup(Group), FPlatform(PlatformID), FSettings(Settings) {
  setWindowTitle(QStringLiteral("Advanced Naming"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  FRows = std::make_unique<TNamingRows>(AdvancedRows(), this, grid);
  layout->addLayout(grid);
  layout->addStretch(1);
  FButtons = OkCancel(this, QStringLiteral("advancednaming"));
  layout->addWidget(FButtons);
  for (TNamingRow& row : FRows->Rows()) {
    connect(row.Box, &QCheckBox::toggled, this, [this] { FRows->UpdateEnabled(); });
    if (row.More)
      connect(row.More, &QToolButton::clicked, this, [this, &row] { EditRowInMemo(this, row, FPlatform, FSettings); });
  }
  LoadAdvancedFields();
  resize(620, sizeHint().height());
}

TAdvancedNamingForm::~TAdvancedNamingForm() = default;

void TAdvancedNamingForm::LoadAdvancedFields() { FRows->Load(&FGroup, FPlatform); }

void TAdvancedNamingForm::StoreAdvancedFields() { FRows->Store(FGroup); }

void TAdvancedNamingForm::accept() {
  const int bad = FRows->OversizedRow();
  if (bad >= 0) {
    const TNamingRow& row = FRows->Rows()[size_t(bad)];
    TNamingHooks::Warn(this, QStringLiteral("The text of \"%1\" is longer than a name string can hold (65535 bytes).")
                                 .arg(row.Box->text().remove(QLatin1Char('&'))));
    row.Field->setFocus();
    return;
  }
  QDialog::accept();
}

}  // namespace tsy
