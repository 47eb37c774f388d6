/*
 * Keeps a line edit's content while it is disabled. On the change to disabled, the shown text is
 * copied into FKeptText and, with ClearTextWhileDisabled, the field is emptied; on enabling it is
 * shown again and FKeptText is cleared. Text set while disabled goes through OnTextChanged and
 * CheckText, so the kept text follows it. The background is written into the palette's Base role,
 * from the caller's chosen colour or else from the parent's palette.
 */
#include "controls/extendedcustomedit.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>

namespace tsy {

TvnxExtendedCustomEdit::TvnxExtendedCustomEdit(QWidget* Parent) : QLineEdit(Parent) {
  TakePaletteColors();
  // FWasEnabled lets changeEvent act only when isEnabled() really changes, not on every
  // EnabledChange event.
  FWasEnabled = isEnabled();
  connect(this, &QLineEdit::textChanged, this, &TvnxExtendedCustomEdit::OnTextChanged);
  ApplyColor();
}

void TvnxExtendedCustomEdit::TakePaletteColors() {
  // The field's own palette holds its chosen background; the colours to
  // follow are those of the window around it.
  const QPalette pal = parentWidget() ? parentWidget()->palette() : QApplication::palette(this);
  if (!FColorEnabledChosen) FColorEnabled = pal.color(QPalette::Active, QPalette::Base);
  if (!FColorDisabledChosen) FColorDisabled = pal.color(QPalette::Active, QPalette::Button);
}

void TvnxExtendedCustomEdit::SetColorEnabled(const QColor& Color) {
  FColorEnabled = Color;
  FColorEnabledChosen = true;
  if (isEnabled()) ApplyColor();
}

void TvnxExtendedCustomEdit::SetColorDisabled(const QColor& Color) {
  FColorDisabled = Color;
  FColorDisabledChosen = true;
  if (!isEnabled()) ApplyColor();
}

QColor TvnxExtendedCustomEdit::Color() const { return isEnabled() ? FColorEnabled : FColorDisabled; }

void TvnxExtendedCustomEdit::SetColor(const QColor& Color) {
  if (isEnabled())
    SetColorEnabled(Color);
  else
    SetColorDisabled(Color);
}

void TvnxExtendedCustomEdit::ApplyColor() {
  // The one colour stands for every palette group, so the style cannot swap
  // in its own disabled background.
  QPalette pal = palette();
  pal.setColor(QPalette::Base, Color());
  // setPalette sends a PaletteChange event. The flag keeps changeEvent from taking the palette
  // colours again in answer to this change.
  FApplyingColor = true;
  setPalette(pal);
  FApplyingColor = false;
}

void TvnxExtendedCustomEdit::SetClearTextWhileDisabled(bool Value) {
  if (Value == FClearTextWhileDisabled) return;
  FClearTextWhileDisabled = Value;
  if (isEnabled()) return;
  if (Value) {
    // An empty shown text leaves the earlier kept text in place, so text hidden before is not
    // lost.
    if (!text().isEmpty()) FKeptText = text();
    SetShownText(QString());
  } else {
    SetShownText(FKeptText);
  }
}

QString TvnxExtendedCustomEdit::ContentText() const { return isEnabled() ? text() : FKeptText; }

void TvnxExtendedCustomEdit::changeEvent(QEvent* Event) {
  QLineEdit::changeEvent(Event);
  const QEvent::Type type = Event->type();
  if ((type == QEvent::ApplicationPaletteChange || type == QEvent::PaletteChange || type == QEvent::ParentChange) &&
      !FApplyingColor) {
    TakePaletteColors();
    ApplyColor();
  }
  if (Event->type() == QEvent::EnabledChange && isEnabled() != FWasEnabled) {
    FWasEnabled = isEnabled();
    EnabledChanged();
  }
}

void TvnxExtendedCustomEdit::EnabledChanged() {
  ApplyColor();
  if (!isEnabled()) {
    if (!text().isEmpty()) FKeptText = text();
    if (FClearTextWhileDisabled) SetShownText(QString());
  } else {
    if (FClearTextWhileDisabled && !FKeptText.isEmpty()) SetShownText(FKeptText);
    FKeptText.clear();
  }
}

void TvnxExtendedCustomEdit::SetShownText(const QString& Text) { setText(Text); }

void TvnxExtendedCustomEdit::OnTextChanged() {
  // A setText inside CheckText fires textChanged again, and FChecking stops that nested call. The
  // flag is reset on both paths, so an exception does not leave checking switched off.
  if (FChecking) return;
  FChecking = true;
  try {
    CheckText();
  } catch (...) {
    FChecking = false;
    throw;
  }
  FChecking = false;
}

void TvnxExtendedCustomEdit::HideNewTextWhileDisabled() {
  if (text().isEmpty()) return;
  FKeptText = text();
  // When called from CheckText, this setText re-enters OnTextChanged, which returns at once
  // because FChecking is set.
  setText(QString());
}

void TvnxExtendedCustomEdit::CheckText() {
  if (isEnabled()) return;
  if (FClearTextWhileDisabled)
    HideNewTextWhileDisabled();
  else
    FKeptText = text();  // the shown text is the content; keep the two together
}

}  // namespace tsy
