#include "dialogs/selectrangeform.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "common/indexranges.h"
#include "controls/manualpage.h"

namespace tsy {

TSelectRangeForm::TSelectRangeForm(int GlyphCount, bool Hexadecimal, const std::vector<int32_t>& Current,
                                   QWidget* Parent)
    : QDialog(Parent), FGlyphCount(GlyphCount), FHexadecimal(Hexadecimal) {
  setWindowTitle(QStringLiteral("Select Range"));
  auto* layout = new QVBoxLayout(this);
  const QString last = Hexadecimal ? QStringLiteral("$%1").arg(GlyphCount - 1, 4, 16, QLatin1Char('0')).toUpper()
                                   : QString::number(GlyphCount - 1);
  auto* prompt = new QLabel(QStringLiteral("&Glyphs (0 to %1), for example 5, 9-12, %2:")
                                .arg(last, Hexadecimal ? QStringLiteral("$0100-$01FF") : QStringLiteral("1000-4800")),
                            this);
  FField = new QLineEdit(QString::fromStdString(FormatIndexRanges(Current, Hexadecimal)), this);
  FField->setMinimumWidth(fontMetrics().averageCharWidth() * 44);
  FField->selectAll();
  prompt->setBuddy(FField);
  FError = new QLabel(this);
  FError->setWordWrap(true);
  FError->setStyleSheet(QStringLiteral("color: #d03030"));
  FError->hide();
  layout->addWidget(prompt);
  layout->addWidget(FField);
  layout->addWidget(FError);
  FButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  AddHelpButton(FButtons, QStringLiteral("selectrange"));
  connect(FButtons, &QDialogButtonBox::accepted, this, &TSelectRangeForm::Accept);
  connect(FButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(FField, &QLineEdit::textEdited, this, [this] {
    FEdited = true;
    FError->hide();
  });
  layout->addWidget(FButtons);
}

void TSelectRangeForm::Accept() {
  if (!FEdited) {
    accept();
    return;
  }
  try {
    FGlyphs = ExpandIndexRanges(
        ParseIndexRanges(FField->text().toStdString(), uint32_t(std::max(FGlyphCount, 0)), "glyph", FHexadecimal));
  } catch (const TIndexRangeError& e) {
    FError->setText(QString::fromStdString(e.what()));
    FError->show();
    FField->setFocus();
    return;
  }
  accept();
}

}  // namespace tsy
