/*
 * Helpers for a dialog's OK check of its spin fields. FieldOutOfRange walks the dialog's focus
 * chain for the first enabled, user-edited field whose text is out of range. RefuseFieldOutOfRange
 * then brings that field's stacked pages forward, builds a message from FieldCaption and the
 * limits, shows it, and focuses and selects the field. The message goes through a replaceable
 * process-wide display function, and a dialog property lets a dialog opt out of the whole check.
 */
#include "controls/fieldrange.h"

#include <QLabel>
#include <QMessageBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

#include "controls/extendedspinedit.h"
#include "controls/numbertext.h"

namespace tsy {

namespace {

// Name of the dynamic property that SetChecksOwnFieldRanges sets on a dialog.
const char* const kOwnCheck = "tsyChecksOwnFieldRanges";

// "&Upper limit:" becomes "Upper limit".
QString Plain(QString Text) {
  Text.remove(QLatin1Char('&'));
  Text = Text.trimmed();
  if (Text.endsWith(QLatin1Char(':'))) Text.chop(1);
  return Text;
}

QString Formatted(const TvnxExtendedSpinEdit* Field, long double Value) {
  return QString::fromStdString(FormatNumberText(Value, Field->Digits()));
}

// Every page between Field and Dialog comes forward, so the field can be seen.
void BringForward(QWidget* Field, QWidget* Dialog) {
  // Walks up from the field, and each stacked widget on the way shows the child that contains the
  // field.
  for (QWidget* w = Field; w && w != Dialog; w = w->parentWidget())
    if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget())) stack->setCurrentWidget(w);
}

TFieldRangeDisplay& Display() {
  // A function-local static, empty until a display is set, in which case the warning box is used.
  static TFieldRangeDisplay display;
  return display;
}

}  // namespace

TFieldRangeDisplay SetFieldRangeDisplay(TFieldRangeDisplay NewDisplay) {
  // The stored display is moved out before the new one is moved in, so the caller gets the old one
  // back.
  TFieldRangeDisplay previous = std::move(Display());
  Display() = std::move(NewDisplay);
  return previous;
}

QString FieldCaption(const TvnxExtendedSpinEdit* Field) {
  // The first label in the window whose buddy is the field wins. The accessible name is used only
  // when no label has the field as its buddy.
  if (QWidget* top = Field->window())
    for (const QLabel* label : top->findChildren<QLabel*>())
      if (label->buddy() == Field) return Plain(label->text());
  return Plain(Field->accessibleName());
}

QString FieldRangeMessage(const TvnxExtendedSpinEdit* Field) {
  // The text is quoted as typed, and the limits are written with the field's decimal count.
  const QString value = Field->ContentText().trimmed();
  const QString range = QStringLiteral("%1 is not a value from %2 to %3.")
                            .arg(value, Formatted(Field, Field->MinValue()), Formatted(Field, Field->MaxValue()));
  const QString caption = FieldCaption(Field);
  return caption.isEmpty() ? range : QStringLiteral("%1: %2").arg(caption, range);
}

TvnxExtendedSpinEdit* FieldOutOfRange(QWidget* Dialog) {
  // Focus order is the order the user meets the fields in.
  QWidget* first = Dialog->nextInFocusChain();
  // The chain is circular. The walk stops on returning to the dialog or, for a chain that does not
  // pass through the dialog, on reaching the first widget again.
  for (QWidget* w = first; w && w != Dialog; w = w->nextInFocusChain()) {
    auto* field = qobject_cast<TvnxExtendedSpinEdit*>(w);
    // The ancestor test skips widgets of other windows that share the chain. Values the dialog set
    // itself are skipped by the Edited test.
    if (field && Dialog->isAncestorOf(field) && field->isEnabled() && field->Edited() && field->OutOfRange())
      return field;
    if (w->nextInFocusChain() == first) break;
  }
  return nullptr;
}

void SetChecksOwnFieldRanges(QWidget* Dialog) { Dialog->setProperty(kOwnCheck, true); }

bool RefuseFieldOutOfRange(QWidget* Dialog) {
  // A dialog that checks its own fields is never refused here.
  if (Dialog->property(kOwnCheck).toBool()) return false;
  TvnxExtendedSpinEdit* field = FieldOutOfRange(Dialog);
  if (!field) return false;
  BringForward(field, Dialog);
  const QString message = FieldRangeMessage(field);
  if (Display())
    Display()(Dialog, message);
  else
    QMessageBox::warning(Dialog, Dialog->windowTitle(), message);
  // The field is focused only after the message has been shown.
  field->setFocus(Qt::OtherFocusReason);
  field->selectAll();
  return true;
}

}  // namespace tsy
