// The frame's Window menu: cascading and tiling the windows of the window
// area, minimizing them, and the list of open windows after the menu's own
// items, the active one checked.
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

#include "shell/framemdiarea.h"
#include "shell/mainformtsy4.h"

namespace tsy {

// FWindowActions holds only these five fixed items; UpdateInterface disables them while the area
// has no child windows. The window-list entries are not part of it.
void TMainFormTSY4::CreateWindowCommands(QMenu* Window) {
  FWindowActions = {Window->addAction(QStringLiteral("&Cascade"), FMdiArea, &QMdiArea::cascadeSubWindows),
                    Window->addAction(QStringLiteral("&Tile Horizontal"), this,
                                      [this] {
                                        // Full-width windows stacked from top to bottom.
                                        const QList<QMdiSubWindow*> list = FMdiArea->subWindowList();
                                        if (list.isEmpty()) return;
                                        // Integer division: a 700-pixel viewport and 3 windows
                                        // give h = 233, leaving 1 pixel unused at the bottom.
                                        const int h = FMdiArea->viewport()->height() / int(list.size());
                                        int y = 0;
                                        for (QMdiSubWindow* sub : list) {
                                          // A maximized or minimized window would not take the new
                                          // geometry, so it is restored first.
                                          sub->showNormal();
                                          sub->setGeometry(0, y, FMdiArea->viewport()->width(), h);
                                          y += h;
                                        }
                                      }),
                    Window->addAction(QStringLiteral("Tile &Vertical"), FMdiArea, &QMdiArea::tileSubWindows),
                    Window->addAction(QStringLiteral("&Arrange Icons"), this,
                                      [this] {
                                        // Minimized windows in a row along the bottom edge.
                                        int x = 0;
                                        // Each minimized window is placed with its bottom edge on
                                        // the viewport's bottom. x advances by each window's width
                                        // with no wrapping.
                                        const int bottom = FMdiArea->viewport()->height();
                                        for (QMdiSubWindow* sub : FMdiArea->subWindowList())
                                          if (sub->isMinimized()) {
                                            sub->move(x, bottom - sub->height());
                                            x += sub->width();
                                          }
                                      }),
                    Window->addAction(QStringLiteral("&Minimize All"), this, [this] {
                      for (QMdiSubWindow* sub : FMdiArea->subWindowList()) sub->showMinimized();
                    })};
  // The open windows follow the menu's own items, the active one checked.
  connect(Window, &QMenu::aboutToShow, this, [this, Window] {
    // Only the entries tagged windowEntry are removed, so the menu's own five items stay.
    // actions() returns a copy, so removing items during the loop is allowed.
    for (QAction* item : Window->actions())
      if (item->property("windowEntry").toBool()) Window->removeAction(item), item->deleteLater();
    const QList<QMdiSubWindow*> list = FMdiArea->subWindowList();
    if (list.isEmpty()) return;
    // The separator is tagged too, so the next showing removes it with the list.
    QAction* separator = Window->addSeparator();
    separator->setProperty("windowEntry", true);
    for (int i = 0; i < list.size(); ++i) {
      QMdiSubWindow* sub = list[i];
      // The "[*]" placeholder is removed from the title. Ampersands are then doubled so they show
      // literally: the second window "Sans & Serif" becomes "&2 Sans && Serif", shown as "2 Sans &
      // Serif" with 2 as the mnemonic.
      const QString title = sub->windowTitle().replace(QStringLiteral("[*]"), QString());
      QAction* item = Window->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QString(title).replace(
                                                                      QLatin1Char('&'), QStringLiteral("&&"))));
      item->setProperty("windowEntry", true);
      item->setCheckable(true);
      item->setChecked(sub == FMdiArea->activeSubWindow());
      // The QPointer becomes null if the child window is destroyed while the menu is open, so a
      // stale entry does nothing.
      connect(item, &QAction::triggered, this, [this, sub = QPointer<QMdiSubWindow>(sub)] {
        if (!sub) return;
        // A minimized window is restored first so that activating it also makes it visible.
        if (sub->isMinimized()) sub->showNormal();
        FMdiArea->setActiveSubWindow(sub);
      });
    }
  });
}

}  // namespace tsy
