#include "dialogs/platformmanagerform.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/listchoice.h"
#include "controls/manualpage.h"
#include "controls/platformlist.h"
#include "document/platformeditor.h"
#include "fontfile/tables/cmap.h"
#include "fontfile/tables/name.h"

namespace tsy {

namespace {

TPlatformManagerForm::TAddPlatform& AddHandler() {
  static TPlatformManagerForm::TAddPlatform handler;
  return handler;
}

TPlatformManagerForm::TConfirm& ConfirmHandler() {
  static TPlatformManagerForm::TConfirm handler;
  return handler;
}

}  // namespace

// ---------------------------------------------------------------------------
// Add Platform

TAddPlatformForm::TAddPlatformForm(const TPlatformStrings& Existing, QWidget* Parent)
    : QDialog(Parent), FExisting(Existing) {
  setWindowTitle(QStringLiteral("Add Platform"));
  auto* layout = new QHBoxLayout;
  auto* platformGroup = new QGroupBox(QStringLiteral("Platform"), this);
  auto* platformLayout = new QVBoxLayout(platformGroup);
  FPlatforms = new QListWidget(platformGroup);
  for (const TPlatformChoice& p : AddablePlatforms()) FPlatforms->addItem(QString::fromLatin1(p.Caption));
  platformLayout->addWidget(FPlatforms);
  auto* encodingGroup = new QGroupBox(QStringLiteral("Specific Platform Encoding"), this);
  auto* encodingLayout = new QVBoxLayout(encodingGroup);
  FEncodings = new QListWidget(encodingGroup);
  encodingLayout->addWidget(FEncodings);
  layout->addWidget(platformGroup, 1);
  layout->addWidget(encodingGroup, 2);
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(layout, 1);
  FButtons = OkCancel(this, QStringLiteral("addplatform"));
  outer->addWidget(FButtons);
  OnChoiceChanged(FPlatforms, this, [this] { FillEncodings(); });
  connect(FEncodings, &QListWidget::itemDoubleClicked, this, [this] {
    if (OkButton()->isEnabled()) accept();
  });
  SelectPlatform(0);
  resize(520, 360);
}

QPushButton* TAddPlatformForm::OkButton() const { return FButtons->button(QDialogButtonBox::Ok); }

void TAddPlatformForm::SelectPlatform(int Index) {
  FPlatforms->setCurrentRow(Index);
  FillEncodings();
}

void TAddPlatformForm::FillEncodings() {
  FEncodings->clear();
  const int row = ChosenRow(FPlatforms);
  FOffered.clear();
  if (row >= 0 && size_t(row) < AddablePlatforms().size())
    FOffered = AddableEncodings(AddablePlatforms()[size_t(row)].PlatformID, FExisting);
  for (const TPlatformLine& line : FOffered) FEncodings->addItem(QString::fromStdString(line.Text));
  if (!FOffered.empty()) FEncodings->setCurrentRow(0);
  OkButton()->setEnabled(!FOffered.empty());
}

std::optional<TEncodingEntry> TAddPlatformForm::Choice() const {
  const int row = ChosenRow(FEncodings);
  if (row < 0 || size_t(row) >= FOffered.size()) return std::nullopt;
  return FOffered[size_t(row)].Entry;
}

// ---------------------------------------------------------------------------
// Platform Manager

TPlatformManagerForm::TAddPlatform TPlatformManagerForm::SetAddPlatformHandler(TAddPlatform Handler) {
  TAddPlatform previous = std::move(AddHandler());
  AddHandler() = std::move(Handler);
  return previous;
}

TPlatformManagerForm::TConfirm TPlatformManagerForm::SetConfirmHandler(TConfirm Handler) {
  TConfirm previous = std::move(ConfirmHandler());
  ConfirmHandler() = std::move(Handler);
  return previous;
}

TPlatformManagerForm::TPlatformManagerForm(TTableCmap& Cmap, TTableName& Name, TPlatformInformation& Info,
                                           TRegistrySettings& Settings, QWidget* Parent)
    : QDialog(Parent), FCmap(Cmap), FName(Name), FInfo(Info), FSettings(Settings) {
  setWindowTitle(QStringLiteral("Platform Manager"));
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral("&Platform"), this);
  auto* groupLayout = new QHBoxLayout(group);
  FList = new TPlatformList(group);
  groupLayout->addWidget(FList, 1);
  auto* side = new QVBoxLayout;
  FAdd = new QPushButton(QStringLiteral("&Add..."), group);
  FDelete = new QPushButton(QStringLiteral("&Delete"), group);
  FChange = new QPushButton(QStringLiteral("&Change"), group);
  FChange->setToolTip(QStringLiteral("Switches the Microsoft platform between the Symbol and the Unicode encoding"));
  for (QPushButton* b : {FAdd, FDelete, FChange}) side->addWidget(b);
  side->addStretch(1);
  groupLayout->addLayout(side);
  layout->addWidget(group, 1);
  FButtons = OkCancel(this, QStringLiteral("platformmanager"));
  layout->addWidget(FButtons);
  connect(FList, &QListWidget::itemSelectionChanged, this, &TPlatformManagerForm::UpdatePlatformButtons);
  connect(FAdd, &QPushButton::clicked, this, &TPlatformManagerForm::AddPlatformPair);
  connect(FDelete, &QPushButton::clicked, this, &TPlatformManagerForm::RemovePlatformPair);
  connect(FChange, &QPushButton::clicked, this, &TPlatformManagerForm::ChangeWindowsEncoding);
  // The lines come from the tables as they are when the dialog opens.
  FList->Fill(FInfo, &FName, &FCmap);
  PreparePlatforms();
  resize(460, 340);
}

void TPlatformManagerForm::Refill() { FList->Fill(FInfo, &FName, &FCmap); }

void TPlatformManagerForm::PreparePlatforms() {
  FList->SelectDefault(FSettings);
  FList->setFocus();
  UpdatePlatformButtons();
}

void TPlatformManagerForm::UpdatePlatformButtons() {
  const std::optional<TEncodingEntry> entry = FList->SelectedEntry();
  FDelete->setEnabled(entry.has_value());
  FChange->setEnabled(entry && CanChangeWindowsEncoding(FCmap, FName, *entry));
}

void TPlatformManagerForm::AddPlatformPair() {
  TAddPlatformForm add(FList->Lines(), this);
  const bool ok = AddHandler() ? AddHandler()(add) : add.exec() == QDialog::Accepted;
  const std::optional<TEncodingEntry> choice = add.Choice();
  if (!ok || !choice) return;
  tsy::AddPlatformPair(FCmap, *choice);
  Refill();
  FList->SelectEntry(*choice);
  UpdatePlatformButtons();
}

void TPlatformManagerForm::RemovePlatformPair() {
  const std::optional<TEncodingEntry> entry = FList->SelectedEntry();
  if (!entry) return;
  const int row = ChosenRow(FList);
  tsy::RemovePlatformPair(FCmap, FName, *entry);
  Refill();
  if (FList->count() > 0) FList->setCurrentRow(std::min(row, FList->count() - 1));
  UpdatePlatformButtons();
}

void TPlatformManagerForm::ChangeWindowsEncoding() {
  const std::optional<TEncodingEntry> entry = FList->SelectedEntry();
  if (!entry || !CanChangeWindowsEncoding(FCmap, FName, *entry)) return;
  const QString question = QString::fromLatin1(kChangeWindowsEncodingQuestion);
  const bool ok = ConfirmHandler() ? ConfirmHandler()(this, question)
                                   : QMessageBox::warning(this, QStringLiteral("Warning"), question,
                                                          QMessageBox::Ok | QMessageBox::Cancel,
                                                          QMessageBox::Cancel) == QMessageBox::Ok;
  if (!ok) return;
  const TEncodingEntry changed = tsy::ChangeWindowsEncoding(FCmap, FName, *entry);
  Refill();
  FList->SelectEntry(changed);
  UpdatePlatformButtons();
}

void TPlatformManagerForm::SavePlatformChoice() { FList->SaveChoice(FSettings); }

}  // namespace tsy
