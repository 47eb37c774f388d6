#pragma once
// The program's manual: one HTML page per window or dialog in the
// resources' "manual" folder. A dialog's Help button opens its page in the
// desktop's browser; without the page the button is not shown at all.
#include <QString>
#include <functional>

class QDialog;
class QDialogButtonBox;
class QPushButton;
class QWidget;
class QUrl;

namespace tsy {

// The page's file ("<resources>/manual/<Page>.html"), empty when missing.
QString ManualPageFile(const QString& Page);

// Opens Page in the desktop's browser; false when the page is missing.
bool OpenManualPage(const QString& Page);

// A "&Help" button for Page, for a row of buttons laid out by hand; nullptr
// when the page is missing.
QPushButton* NewHelpButton(QWidget* Parent, const QString& Page);
// Adds a "&Help" button for Page to Buttons when the page exists; returns
// it (nullptr when the page is missing).
QPushButton* AddHelpButton(QDialogButtonBox* Buttons, const QString& Page);
// OK and Cancel wired to Dialog's accept and reject, with the Help button of
// Page. OK first refuses a number field holding a value out of its range.
QDialogButtonBox* OkCancel(QDialog* Dialog, const QString& Page);

// How pages are opened; replaceable for tests.
using TUrlOpener = std::function<bool(const QUrl&)>;
TUrlOpener SetManualOpener(TUrlOpener Opener);

}  // namespace tsy
