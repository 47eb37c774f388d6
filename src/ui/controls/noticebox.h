#pragma once
// A window's notice to the user: an error or a piece of information.
#include <QString>
#include <functional>

class QWidget;

namespace tsy {

// Who shows a notice instead of a message box (tests set one to read it).
using TNoticeHandler = std::function<void(QWidget* Parent, const QString& Text, bool Error)>;

// Text through Handler when one is set, else in a message box over Parent:
// "Error" for an error, "Information" otherwise.
void ShowNotice(const TNoticeHandler& Handler, QWidget* Parent, const QString& Text, bool Error);

}  // namespace tsy
