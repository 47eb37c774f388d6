/*
 * A numeric line edit that shows a long double with a fixed number of decimals, clamps it to
 * optional limits, filters keystrokes and steps the value from a child spin button or the arrow
 * keys. FLastValue is the shared memory of the last good number: SetValue, Value and focus-out
 * write it, and unreadable text falls back to it. Text is read and written through ReadText and
 * FormatValue, which swap the locale's decimal separator for the '.' that ParseNumberText and
 * FormatNumberText use. FEdited is set only by user edits and cleared by SetValue, so callers can
 * tell typed text from text the program set.
 */
#include "controls/extendedspinedit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QStyle>
#include <cmath>

#include "controls/numbertext.h"
#include "controls/spinbutton.h"

namespace tsy {

namespace {

// Read on every call, so a locale change applies to the next format or parse.
QString DecimalSeparator() { return QLocale().decimalPoint(); }

struct TIntegerLimits {
  long double Min, Max;
};

// Bounds of each fixed-width integer kind as long doubles. itUserDefined falls through to {0, 0},
// which LimitValue treats as no limits.
TIntegerLimits LimitsOf(TIntegerType Type) {
  switch (Type) {
    case itInteger_Generic:
    case itLongint: return {-2147483648.0L, 2147483647.0L};
    case itCardinal_Generic:
    case itLongword: return {0.0L, 4294967295.0L};
    case itShortint: return {-128.0L, 127.0L};
    case itSmallint: return {-32768.0L, 32767.0L};
    case itInt64: return {-9223372036854775808.0L, 9223372036854775807.0L};
    case itByte: return {0.0L, 255.0L};
    case itWord: return {0.0L, 65535.0L};
    case itUserDefined: break;
  }
  return {0.0L, 0.0L};
}

}  // namespace

// The button gets focus and clicks forwarded to this edit. The right text margin of ButtonWidth +
// 2 = 17 pixels keeps the caret clear of it. The initial "0" is set before the textEdited
// connection, and setText does not emit textEdited, so FEdited starts false.
TvnxExtendedSpinEdit::TvnxExtendedSpinEdit(QWidget* Parent)
    : TvnxExtendedCustomEdit(Parent), FButton(new TvnxSpinButton(this)) {
  FButton->SetFocusControl(this);
  FButton->setCursor(Qt::ArrowCursor);
  connect(FButton, &TvnxSpinButton::UpClick, this, &TvnxExtendedSpinEdit::Up);
  connect(FButton, &TvnxSpinButton::DownClick, this, &TvnxExtendedSpinEdit::Down);
  // Typed text must never run under the buttons.
  setTextMargins(0, 0, ButtonWidth + 2, 0);
  setText(QStringLiteral("0"));
  LayoutButton();
  connect(this, &QLineEdit::textEdited, this, [this] { FEdited = true; });
}

// ---------------------------------------------------------------------------
// Value, limits and text

QString TvnxExtendedSpinEdit::FormatValue(long double X) const {
  // The value is clamped before formatting, so with limits 0 to 100, X = 250 shows as "100.00" at
  // two decimals.
  QString text = QString::fromStdString(FormatNumberText(LimitValue(X), FDigits));
  const QString separator = DecimalSeparator();
  if (separator != QLatin1String(".")) text.replace(QLatin1Char('.'), separator);
  return text;
}

long double TvnxExtendedSpinEdit::LimitValue(long double X) const {
  // Equal limits, including the default 0 and 0, mean the field is unlimited and X passes through
  // unchanged.
  if (FMinValue == FMaxValue) return X;
  if (X < FMinValue) return FMinValue;
  if (X > FMaxValue) return FMaxValue;
  return X;
}

// With a ',' separator, "1,5" becomes "1.5" before parsing, while "1.5" is refused outright.
std::optional<long double> TvnxExtendedSpinEdit::ReadText(const QString& Text) const {
  QString text = Text;
  const QString separator = DecimalSeparator();
  if (separator != QLatin1String(".")) {
    // Only the locale's separator counts; a '.' there is as wrong as a letter.
    if (text.contains(QLatin1Char('.'))) return std::nullopt;
    text.replace(separator, QLatin1String("."));
  }
  return ParseNumberText(text.toStdString());
}

std::optional<long double> TvnxExtendedSpinEdit::TypedValue() const {
  // A disabled field reads the text kept aside for it rather than what it currently shows.
  const QString t = isEnabled() ? text() : KeptText();
  if (IsEmptyText(t)) return std::nullopt;
  return ReadText(t);
}

bool TvnxExtendedSpinEdit::OutOfRange() const {
  const std::optional<long double> typed = TypedValue();
  // Limits 0 to 65535 and typed 70000: the limited value 65535 differs from 70000, so the result
  // is true. Empty or unreadable text is never out of range.
  return typed && LimitValue(*typed) != *typed;
}

bool TvnxExtendedSpinEdit::IsEmptyText(const QString& Text) const {
  // A lone "-" is what typing a negative number passes through, so it counts as empty rather than
  // unreadable.
  return Text.isEmpty() || Text == QLatin1String("-");
}

// FEdited is cleared first so that a value the program sets is never taken for user input.
// FLastValue keeps X unlimited, and only the shown text is limited.
void TvnxExtendedSpinEdit::SetValue(long double X) {
  FEdited = false;
  FLastValue = X;
  SetShownText(FormatValue(X));
}

// Empty text yields 0 without touching FLastValue. Readable text becomes the new FLastValue.
// Unreadable text is replaced by the formatted FLastValue. Every branch returns a limited value,
// so with limits 5 to 10 an empty field reads as 5.
long double TvnxExtendedSpinEdit::Value() {
  long double value;
  if (isEnabled()) {
    const QString t = text();
    if (IsEmptyText(t)) {
      value = 0;
    } else if (const auto read = ReadText(t)) {
      value = *read;
      FLastValue = value;
    } else {
      value = FLastValue;
      // Rewriting the text also clears FEdited, because the field now shows a program value.
      SetValue(FLastValue);
    }
  } else if (const auto read = ReadText(KeptText())) {
    value = *read;
    FLastValue = value;
  } else {
    value = FLastValue;
    SetValue(FLastValue);
  }
  return LimitValue(value);
}

void TvnxExtendedSpinEdit::CheckText() {
  // When the disabled field is meant to show nothing, the new text is hidden and not validated.
  if (!isEnabled() && ClearTextWhileDisabled()) {
    HideNewTextWhileDisabled();
    return;
  }
  const QString t = text();
  // Text that cannot be read is replaced by the last value, unless empty text is allowed and this
  // text counts as empty. A disabled field then copies the result into its kept text, which
  // TypedValue and Value read.
  if (!(FAllowEmpty && IsEmptyText(t)) && !ReadText(t)) SetShownText(FormatValue(FLastValue));
  if (!isEnabled()) SetKeptText(text());
}

void TvnxExtendedSpinEdit::SetMinValue(long double Value) {
  if (Value == FMinValue) return;
  // Setting a limit directly gives up any integer type. Raising the minimum above the maximum
  // drags the maximum up with it, so Min <= Max holds.
  FIntegerType = itUserDefined;
  FMinValue = Value;
  if (FMaxValue < Value) FMaxValue = Value;
}

void TvnxExtendedSpinEdit::SetMaxValue(long double Value) {
  if (Value == FMaxValue) return;
  FIntegerType = itUserDefined;
  FMaxValue = Value;
  // The mirror of SetMinValue: a maximum below the minimum pulls the minimum down.
  if (FMinValue > Value) FMinValue = Value;
}

void TvnxExtendedSpinEdit::SetDigits(int Value) {
  // The range is clamped to 0..18 decimals, and an unchanged count does nothing.
  Value = std::clamp(Value, 0, 18);
  if (Value == FDigits) return;
  // The comparison must run before FDigits changes, because FormatValue depends on it.
  const bool showsLast = ContentText() == FormatValue(FLastValue);
  FDigits = Value;
  Reformat(showsLast);
}

void TvnxExtendedSpinEdit::SetIntegerType(TIntegerType Type) {
  FIntegerType = Type;
  if (Type == itUserDefined) return;
  // Compared before the limits and digits change, since both affect FormatValue.
  const bool showsLast = ContentText() == FormatValue(FLastValue);
  const TIntegerLimits limits = LimitsOf(Type);
  FMinValue = limits.Min;
  FMaxValue = limits.Max;
  // Integer types show no decimals, and the maximum length is reset to QLineEdit's default of
  // 32767.
  FDigits = 0;
  setMaxLength(32767);
  Reformat(showsLast);
}

void TvnxExtendedSpinEdit::Reformat(bool ShowsLastValue) {
  // A text that is just the formatted last value is redrawn from that value,
  // so more decimals show what was set, not zeros.
  if (FAllowEmpty && IsEmptyText(ContentText())) return;
  // Any other text goes through Value(), which may rewrite FLastValue or restore unreadable text.
  SetShownText(FormatValue(ShowsLastValue ? FLastValue : Value()));
}

// ---------------------------------------------------------------------------
// Stepping

void TvnxExtendedSpinEdit::Up() { Step(true); }
// Both the spin button's signals and the arrow keys arrive here.
void TvnxExtendedSpinEdit::Down() { Step(false); }

// Steps from Value(), which is already limited. The result is shown through FormatValue, so it is
// limited again but not stored in FLastValue until the text is next read.
void TvnxExtendedSpinEdit::Step(bool Upward) {
  if (FReadOnly) {
    QApplication::beep();
    return;
  }
  const long double v = Value();
  const long double s = FIncrement;
  long double result;
  // Steps of 1 or more snap to whole numbers first: with v = 2.5 and s = 1, Up gives floor(2.5) +
  // 1 = 3 and Down gives ceil(2.5) - 1 = 2. A step of 0.5 from 2.5 gives 3.0 or 2.0 without
  // snapping.
  if (std::fabs(s) >= 1)
    result = Upward ? std::floor(v) + s : std::ceil(v) - s;
  else
    result = Upward ? v + s : v - s;
  SetShownText(FormatValue(result));
}

// ---------------------------------------------------------------------------
// Editing state

void TvnxExtendedSpinEdit::SetEditorEnabled(bool Value) {
  // After either flag changes, the line edit's read-only state is recomputed from both.
  FEditorEnabled = Value;
  UpdateEditorState();
}

void TvnxExtendedSpinEdit::SetReadOnly(bool Value) {
  FReadOnly = Value;
  UpdateEditorState();
}

void TvnxExtendedSpinEdit::UpdateEditorState() {
  // The line edit's own read-only state blocks typing, cutting, pasting and
  // dropping; stepping is governed by FReadOnly alone.
  QLineEdit::setReadOnly(!CanEditText());
}

// Keys handled here: arrows step, and Return/Enter and Escape go on to the parent. Paste, cut,
// Backspace and Delete are refused with a beep when editing is off. Typed characters must be
// digits, '+', '-' or the decimal separator.
void TvnxExtendedSpinEdit::keyPressEvent(QKeyEvent* Event) {
  switch (Event->key()) {
    case Qt::Key_Up:
      Up();
      Event->accept();
      return;
    case Qt::Key_Down:
      Down();
      Event->accept();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // The line edit reports returnPressed and passes the key on to the
      // dialog, so its default button acts.
      QLineEdit::keyPressEvent(Event);
      // Ignored after the base handler has run, so the key still propagates to the parent.
      Event->ignore();
      return;
    case Qt::Key_Escape:
      // Ignored so that the dialog can close on Escape.
      Event->ignore();
      return;
    default: break;
  }
  if (Event->matches(QKeySequence::Paste) || Event->matches(QKeySequence::Cut)) {
    if (!CanEditText()) {
      QApplication::beep();
      Event->accept();
      return;
    }
    QLineEdit::keyPressEvent(Event);
    return;
  }
  // Only the editor flag is checked here; read-only is already enforced by the line edit's own
  // read-only state.
  if ((Event->key() == Qt::Key_Backspace || Event->key() == Qt::Key_Delete) && !FEditorEnabled) {
    QApplication::beep();
    Event->accept();
    return;
  }
  // Shortcuts (select all, copy, undo) are not typed characters.
  const Qt::KeyboardModifiers shortcutModifiers = Qt::ControlModifier | Qt::MetaModifier;
  const QString typed = Event->text();
  if (!(Event->modifiers() & shortcutModifiers) && !typed.isEmpty()) {
    const QString separator = DecimalSeparator();
    bool allowed = true;
    for (const QChar c : typed) {
      const char16_t u = c.unicode();
      // Control characters other than carriage return are let through to the base handler.
      if (u < 32 && u != u'\r') continue;  // control characters pass
      if (u == 127) continue;              // Delete, handled above
      const bool numberChar = (u >= u'0' && u <= u'9') || u == u'+' || u == u'-' || separator.contains(c);
      // Every character must pass: pasting-like input such as "12a" is refused whole, and so is
      // any character while the editor is disabled.
      if (!numberChar || !FEditorEnabled) allowed = false;
    }
    if (!allowed) {
      QApplication::beep();
      Event->accept();
      return;
    }
  }
  QLineEdit::keyPressEvent(Event);
}

void TvnxExtendedSpinEdit::focusInEvent(QFocusEvent* Event) {
  QLineEdit::focusInEvent(Event);
  // Clicks keep the caret where the user put it, and returning from a popup or another window
  // keeps the previous selection. Only other reasons, such as Tab, apply FAutoSelect.
  if (Event->reason() == Qt::MouseFocusReason || Event->reason() == Qt::PopupFocusReason ||
      Event->reason() == Qt::ActiveWindowFocusReason)
    return;
  if (FAutoSelect)
    selectAll();
  else
    deselect();
}

void TvnxExtendedSpinEdit::focusOutEvent(QFocusEvent* Event) {
  // A context menu or another window taking the focus is not leaving the field.
  if (Event->reason() != Qt::PopupFocusReason && Event->reason() != Qt::ActiveWindowFocusReason && isEnabled()) {
    // An emptied field that may not be empty gets its last value back.
    if (text().isEmpty() && !FAllowEmpty) SetShownText(FormatValue(FLastValue));
    if (OutOfRange()) {
      // Written out with the field's decimals but not limited: the value
      // stays the user's until OK refuses it.
      const long double typed = *TypedValue();
      FLastValue = typed;
      QString shown = QString::fromStdString(FormatNumberText(typed, FDigits));
      const QString separator = DecimalSeparator();
      if (separator != QLatin1String(".")) shown.replace(QLatin1Char('.'), separator);
      SetShownText(shown);
    } else if (!(FAllowEmpty && text().isEmpty())) {
      // An in-range number is normalised to the field's decimals, and unreadable text is restored
      // by Value(). Allowed empty text stays empty.
      SetShownText(FormatValue(Value()));
    }
  }
  QLineEdit::focusOutEvent(Event);
}

// ---------------------------------------------------------------------------
// Layout

void TvnxExtendedSpinEdit::resizeEvent(QResizeEvent* Event) {
  QLineEdit::resizeEvent(Event);
  LayoutButton();
}

void TvnxExtendedSpinEdit::LayoutButton() {
  // The button sits inside the frame on the right, with the full inner height.
  const int frame = hasFrame() ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) : 0;
  FButton->setGeometry(width() - ButtonWidth - frame, frame, ButtonWidth, height() - 2 * frame);
}

int TvnxExtendedSpinEdit::MinimumHeight() const {
  // Room for the text with a little air, and for two usable arrow halves.
  const QFontMetrics fm(font());
  const QFontMetrics system(QApplication::font());
  const int textHeight = fm.height();
  const int border = 1;
  // With text and system font heights of 16: 4 + 16 + 16 / 4 + 2 = 26 pixels.
  return 4 * border + textHeight + std::min(textHeight, system.height()) / 4 + 2;
}

QSize TvnxExtendedSpinEdit::sizeHint() const {
  QSize size = QLineEdit::sizeHint();
  size.setHeight(std::max(size.height(), MinimumHeight()));
  return size;
}

QSize TvnxExtendedSpinEdit::minimumSizeHint() const {
  QSize size = QLineEdit::minimumSizeHint();
  size.setHeight(std::max(size.height(), MinimumHeight()));
  // At least 24 pixels of text beside the button, so 39 pixels in all.
  size.setWidth(std::max(size.width(), ButtonWidth + 24));
  return size;
}

}  // namespace tsy
