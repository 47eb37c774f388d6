// A double click as a windowing system delivers it. QTest::mouseDClick on a
// widget sends the double-click event alone, which item views take as a fresh
// press (they emit doubleClicked only for the index the first press hit).
#pragma once

#include <QPoint>
#include <QTest>
#include <QWidget>

namespace tsy::test {

inline void DoubleClick(QWidget* Widget, QPoint Position, Qt::MouseButton Button = Qt::LeftButton) {
  QTest::mousePress(Widget, Button, {}, Position);
  QTest::mouseRelease(Widget, Button, {}, Position);
  QTest::mouseDClick(Widget, Button, {}, Position);
  QTest::mouseRelease(Widget, Button, {}, Position);
}

}  // namespace tsy::test
