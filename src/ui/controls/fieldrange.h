#pragma once
// The check every dialog's OK makes before it stores anything: a number
// field whose text is a number beyond the field's limits is refused with a
// message, brought into view (its page of a tab widget forward), focused and
// selected. Leaving a field never limits its text, so this is where a value
// out of range is caught, by Enter and by a click on OK alike.
#include <QString>
#include <functional>

class QWidget;

namespace tsy {

class TvnxExtendedSpinEdit;

// The field's caption for messages: its buddy label's text without "&" and
// the trailing colon, or else its accessible name.
QString FieldCaption(const TvnxExtendedSpinEdit* Field);
// "Upper limit: 70000 is not a value from 0 to 65535."
QString FieldRangeMessage(const TvnxExtendedSpinEdit* Field);

// The first enabled field below Dialog (in focus order) whose text the user
// typed and which is out of its range, or null.
TvnxExtendedSpinEdit* FieldOutOfRange(QWidget* Dialog);

// A dialog that checks its fields itself when OK is pressed (with messages
// of its own for each field) marks itself so, and the shared check leaves it
// alone.
void SetChecksOwnFieldRanges(QWidget* Dialog);

// Shows the message of the first such field, brings the field forward and
// focuses it; true when a field was refused. The message goes to the
// display below.
bool RefuseFieldOutOfRange(QWidget* Dialog);

// How the message is shown: a warning box over the dialog unless replaced
// (tests). Returns the previous display.
using TFieldRangeDisplay = std::function<void(QWidget* Dialog, const QString& Message)>;
TFieldRangeDisplay SetFieldRangeDisplay(TFieldRangeDisplay Display);

}  // namespace tsy
