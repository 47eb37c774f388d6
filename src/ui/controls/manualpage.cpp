/*
 * Manual pages are located under the resources, opened through a replaceable opener, and wired to
 * Help buttons and OK/Cancel boxes. Buttons are created only when the page file exists, and each
 * click opens the page anew through OpenManualPage. When nothing could show the page,
 * OpenManualPage warns the user.
 */
#include "controls/manualpage.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QPushButton>
#include <QUrl>

#include "common/resources.h"
#include "controls/fieldrange.h"

namespace tsy {

namespace {

// A function-local static is built on first use. While it is empty, pages go to QDesktopServices.
TUrlOpener& Opener() {
  static TUrlOpener opener;
  return opener;
}

}  // namespace

TUrlOpener SetManualOpener(TUrlOpener NewOpener) {
  // The old opener is returned so a test can put it back. The moved-from static is overwritten at
  // once.
  TUrlOpener previous = std::move(Opener());
  Opener() = std::move(NewOpener);
  return previous;
}

QString ManualPageFile(const QString& Page) {
  // Page "addmapping" becomes the resource "manual/addmapping.html". isFile is false both for a
  // missing path and for a directory.
  const QString file = QString::fromStdString(ResourceFile("manual/" + Page.toStdString() + ".html"));
  return QFileInfo(file).isFile() ? file : QString();
}

bool OpenManualPage(const QString& Page) {
  const QString file = ManualPageFile(Page);
  if (file.isEmpty()) return false;
  const QUrl url = QUrl::fromLocalFile(file);
  // A set opener replaces QDesktopServices entirely, and its result decides success.
  if (Opener() ? Opener()(url) : QDesktopServices::openUrl(url)) return true;
  // Without xdg-open or a browser the desktop opens nothing and says
  // nothing: the user learns why, and where the page is to open it by hand.
  QMessageBox::warning(QApplication::activeWindow(), QStringLiteral("Help"),
                       QStringLiteral("The manual page could not be opened: no program to show it was found.\n"
                                      "The page is %1")
                           .arg(file));
  return false;
}

QPushButton* NewHelpButton(QWidget* Parent, const QString& Page) {
  if (ManualPageFile(Page).isEmpty()) return nullptr;
  auto* help = new QPushButton(QStringLiteral("&Help"), Parent);
  // Page is captured by value. Because the connection's context is the button, the connection ends
  // with the button.
  QObject::connect(help, &QPushButton::clicked, help, [Page] { OpenManualPage(Page); });
  return help;
}

QPushButton* AddHelpButton(QDialogButtonBox* Buttons, const QString& Page) {
  if (ManualPageFile(Page).isEmpty()) return nullptr;
  // HelpRole lets the style place the button in its own button order.
  QPushButton* help = Buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
  QObject::connect(help, &QPushButton::clicked, help, [Page] { OpenManualPage(Page); });
  return help;
}

QDialogButtonBox* OkCancel(QDialog* Dialog, const QString& Page) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Dialog);
  AddHelpButton(buttons, Page);
  // A number typed beyond its field's range stops OK here, whatever the
  // dialog would store.
  QObject::connect(buttons, &QDialogButtonBox::accepted, Dialog, [Dialog] {
    // The dialog stays open while RefuseFieldOutOfRange reports a refused field.
    if (!RefuseFieldOutOfRange(Dialog)) Dialog->accept();
  });
  QObject::connect(buttons, &QDialogButtonBox::rejected, Dialog, &QDialog::reject);
  return buttons;
}

}  // namespace tsy
