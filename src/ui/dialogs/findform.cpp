#include "dialogs/findform.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "application/fontwindow.h"
#include "common/checkednumber.h"
#include "controls/listchoice.h"
#include "controls/manualpage.h"
#include "controls/platformlist.h"
#include "document/fontmanager.h"
#include "fontfile/fontexception.h"
#include "fontfile/tables/cmap.h"
#include "fontfile/tables/name.h"
#include "settings/registrysettings.h"

namespace tsy {

namespace {

TFindForm::TMessage& MessageHandler() {
  static TFindForm::TMessage handler;
  return handler;
}

QPushButton* PageButtons(QVBoxLayout* Layout, QWidget* Page, const QString& Default, QDialog* Dialog) {
  auto* row = new QHBoxLayout;
  auto* main = new QPushButton(Default, Page);
  auto* cancel = new QPushButton(QStringLiteral("&Cancel"), Page);
  row->addStretch(1);
  row->addWidget(main);
  row->addWidget(cancel);
  if (QPushButton* help = NewHelpButton(Page, QStringLiteral("find"))) row->addWidget(help);
  QObject::connect(cancel, &QPushButton::clicked, Dialog, &QWidget::hide);
  Layout->addStretch(1);
  Layout->addLayout(row);
  return main;
}

}  // namespace

TFindForm::TMessage TFindForm::SetMessageHandler(TMessage Handler) {
  TMessage previous = std::move(MessageHandler());
  MessageHandler() = std::move(Handler);
  return previous;
}

TFindForm::TFindForm(TActiveFont ActiveFont, TRegistrySettings& Settings, QWidget* Parent)
    : QDialog(Parent, Qt::Tool), FActiveFont(std::move(ActiveFont)), FSettings(Settings) {
  setWindowTitle(QStringLiteral("Find"));
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  FPages = new QTabWidget(this);
  layout->addWidget(FPages);

  auto* namePage = new QWidget(FPages);
  auto* nameLayout = new QVBoxLayout(namePage);
  auto* nameLabel = new QLabel(QStringLiteral("&Part of Postscript Name:"), namePage);
  FName = new QLineEdit(namePage);
  nameLabel->setBuddy(FName);
  FMatchCase = new QCheckBox(QStringLiteral("Match case"), namePage);
  FWholeWords = new QCheckBox(QStringLiteral("Find whole words only"), namePage);
  for (QWidget* w : std::initializer_list<QWidget*>{nameLabel, FName, FMatchCase, FWholeWords})
    nameLayout->addWidget(w);
  FFindNext = PageButtons(nameLayout, namePage, QStringLiteral("&Find Next"), this);
  FPages->addTab(namePage, QStringLiteral("Postscript Name"));

  auto* mappingPage = new QWidget(FPages);
  auto* mappingLayout = new QVBoxLayout(mappingPage);
  auto* platformGroup = new QGroupBox(QStringLiteral("&Platforms"), mappingPage);
  auto* platformLayout = new QVBoxLayout(platformGroup);
  FPlatforms = new TPlatformList(platformGroup);
  platformLayout->addWidget(FPlatforms);
  mappingLayout->addWidget(platformGroup, 1);
  auto* codeForm = new QFormLayout;
  codeForm->addRow(QStringLiteral("C&ode:"), NumberRow(FCode, mappingPage));
  mappingLayout->addLayout(codeForm);
  FFind = PageButtons(mappingLayout, mappingPage, QStringLiteral("&Find"), this);
  FPages->addTab(mappingPage, QStringLiteral("Mapping"));

  auto* indexPage = new QWidget(FPages);
  auto* indexLayout = new QVBoxLayout(indexPage);
  auto* indexForm = new QFormLayout;
  indexForm->addRow(QStringLiteral("&Index:"), NumberRow(FIndex, indexPage));
  indexLayout->addLayout(indexForm);
  FGoTo = PageButtons(indexLayout, indexPage, QStringLiteral("&Go To"), this);
  FPages->addTab(indexPage, QStringLiteral("Index"));

  connect(FFindNext, &QPushButton::clicked, this, &TFindForm::FindNext);
  connect(FFind, &QPushButton::clicked, this, &TFindForm::FindCode);
  connect(FGoTo, &QPushButton::clicked, this, &TFindForm::GoTo);
  // Each page's own button answers Enter on that page.
  connect(FPages, &QTabWidget::currentChanged, this, [this](int Page) {
    for (QPushButton* b : {FFindNext, FFind, FGoTo}) b->setDefault(false);
    QPushButton* buttons[3] = {FFindNext, FFind, FGoTo};
    if (Page >= 0 && Page < 3) buttons[Page]->setDefault(true);
  });
  FFindNext->setDefault(true);
  connect(FName, &QLineEdit::textChanged, this, [this] { FFinder.Reset(); });
  connect(FCode, &QLineEdit::textChanged, this, [this] { FFinder.Reset(); });
  OnChoiceChanged(FPlatforms, this, [this] { FFinder.Reset(); });
  resize(380, 340);
}

QWidget* TFindForm::NumberRow(QLineEdit*& Field, QWidget* Parent) {
  auto* row = new QWidget(Parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  Field = new QLineEdit(QStringLiteral("0"), row);
  auto* up = new QToolButton(row);
  auto* down = new QToolButton(row);
  up->setArrowType(Qt::UpArrow);
  down->setArrowType(Qt::DownArrow);
  up->setAutoRepeat(true);
  down->setAutoRepeat(true);
  layout->addWidget(Field, 1);
  layout->addWidget(up);
  layout->addWidget(down);
  QLineEdit* field = Field;
  connect(up, &QToolButton::clicked, this, [this, field] { Step(field, 1); });
  connect(down, &QToolButton::clicked, this, [this, field] { Step(field, -1); });
  return row;
}

void TFindForm::Step(QLineEdit* Field, int Delta) {
  const std::optional<uint32_t> v = ParseCheckedNumber(Field->text().toStdString());
  const int64_t value = std::clamp<int64_t>(int64_t(v.value_or(0)) + Delta, 0, 65535);
  Field->setText(FSettings.ValueHexadecimal() ? QStringLiteral("$%1").arg(value, 4, 16, QLatin1Char('0'))
                                              : QString::number(value));
}

void TFindForm::changeEvent(QEvent* Event) {
  QDialog::changeEvent(Event);
  if (Event->type() == QEvent::ActivationChange) {
    if (isActiveWindow())
      Activated();
    else
      Deactivated();
  }
}

TFontWindow* TFindForm::ResolveFont() { return FActiveFont ? FActiveFont() : nullptr; }

void TFindForm::Activated() {
  FPlatforms->SetLines({});
  TFontWindow* form = ResolveFont();
  for (QPushButton* b : {FFindNext, FFind, FGoTo}) b->setEnabled(form != nullptr);
  if (form) {
    const TTrueTypeFont& font = form->Manager().Font();
    FPlatforms->Fill(FInfo, font.Name(), font.Cmap());
  }
  FFinder.Reset();
  FPages->setCurrentIndex(std::clamp(FSettings.FindTabIndex(), 0, 2));
  FPlatforms->SelectDefault(FSettings);
  QWidget* fields[3] = {FName, FPlatforms, FIndex};
  fields[FPages->currentIndex()]->setFocus();
}

void TFindForm::Deactivated() {
  FSettings.SetFindTabIndex(FPages->currentIndex());
  FPlatforms->SaveChoice(FSettings);
}

void TFindForm::Message(const QString& Text, bool Error) { ShowNotice(MessageHandler(), this, Text, Error); }

void TFindForm::Report(int Glyph, TFontWindow* Form) {
  if (Glyph >= 0) {
    Form->FocusGlyph(Glyph);
    return;
  }
  QApplication::beep();
  Message(QString::fromLatin1(kFinishedSearchingText), false);
}

void TFindForm::FindNext() {
  TFontWindow* form = ResolveFont();
  if (!form) return;
  Report(FFinder.FindByName(form->Manager().Font(), FName->text().toStdString(), FWholeWords->isChecked(),
                            FMatchCase->isChecked()),
         form);
}

void TFindForm::FindCode() {
  TFontWindow* form = ResolveFont();
  const std::optional<TEncodingEntry> pair = FPlatforms->SelectedEntry();
  if (!form || !pair) return;
  const std::optional<uint32_t> code = ParseCheckedNumber(FCode->text().toStdString());
  if (!code) {
    Message(QStringLiteral("\"%1\" is not a valid code.").arg(FCode->text()), true);
    return;
  }
  Report(FFinder.FindByCode(form->Manager().Font(), *pair, *code), form);
}

void TFindForm::GoTo() {
  TFontWindow* form = ResolveFont();
  if (!form) return;
  const std::optional<uint32_t> index = ParseCheckedNumber(FIndex->text().toStdString());
  if (!index) {
    Message(QStringLiteral("\"%1\" is not a valid glyph index.").arg(FIndex->text()), true);
    return;
  }
  try {
    const int glyph = FFinder.GoTo(form->Manager().Font(), *index);
    if (glyph >= 0) form->FocusGlyph(glyph);
  } catch (const ERangeError& e) {
    Message(QString::fromUtf8(e.what()), true);
  }
}

}  // namespace tsy
