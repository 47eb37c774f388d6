// Errors escaping event handlers and slots reach the application's message
// box, and the program goes on.
#include "application/tsyapplication.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "settings/registrysettings.h"

namespace tsy {
namespace {

// Closes the next modal message box and remembers its text and icon.
struct TMessageBoxCloser {
  // Text and Icon hold the last box closed; Seen counts every box closed, so a second Arm adds to
  // it.
  QString Text;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  int Seen = 0;
  void Arm() {
    QTimer::singleShot(0, [this] { CloseWhenShown(); });
  }
  // Polls every 10 ms until a message box is the active modal widget, then closes it once.
  void CloseWhenShown() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
      QTimer::singleShot(10, [this] { CloseWhenShown(); });
      return;
    }
    ++Seen;
    Text = box->text();
    Icon = box->icon();
    // Accepting closes the box, so the code that showed it returns and the test's wait can finish.
    box->accept();
  }
};

// An object whose event handler fails, as a window's handler might.
class TFailingObject : public QObject {
public:
  int Events = 0;
  bool event(QEvent* Event) override {
    // Only User events throw; every other event goes to QObject, so the object otherwise behaves
    // normally.
    if (Event->type() != QEvent::User) return QObject::event(Event);
    ++Events;
    throw ERegistrySettings(kSettingsErrorWrite);
  }
};

TEST(TsyApplication, ErrorEscapingAnEventHandlerIsShownInAMessageBoxAndTheProgramGoesOn) {
  // Nothing catches the handler's throw unless the test program runs with a TTsyApplication.
  ASSERT_NE(qobject_cast<TTsyApplication*>(QCoreApplication::instance()), nullptr);
  TFailingObject failing;
  TMessageBoxCloser closer;
  // Armed before the event is posted, so the polling is already queued when the box appears.
  closer.Arm();
  QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
  // 50 ms lets the posted event be delivered, the box appear and the closer's poll close it.
  QTest::qWait(50);
  EXPECT_EQ(failing.Events, 1);
  EXPECT_EQ(closer.Seen, 1);
  EXPECT_EQ(closer.Text, "Error writing registry values");
  EXPECT_EQ(closer.Icon, QMessageBox::Critical);

  // The event loop still works: timers fire and the next event is handled.
  bool fired = false;
  // A zero timer shows that timers still fire after a handler threw.
  QTimer::singleShot(0, [&] { fired = true; });
  closer.Arm();
  QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
  QTest::qWait(50);
  EXPECT_TRUE(fired);
  EXPECT_EQ(failing.Events, 2);
  EXPECT_EQ(closer.Seen, 2);
}

TEST(TsyApplication, GuardedSlotShowsItsErrorAndTheButtonKeepsWorking) {
  QStringList shown;
  // SetErrorDisplay returns the display it replaces; it is put back before the checks so later
  // tests do not see this lambda over a local list.
  auto previous = TTsyApplication::SetErrorDisplay([&](const QString& m) { shown << m; });
  QPushButton button("Go");
  int clicks = 0;
  // Guarded sends the first click's throw to the display; the second click returns normally, so
  // exactly one message is expected.
  QObject::connect(&button, &QPushButton::clicked, &button, Guarded([&] {
                     if (++clicks == 1) throw ERegistrySettings(kSettingsErrorRead);
                   }));
  button.show();
  QTest::mouseClick(&button, Qt::LeftButton);
  QTest::mouseClick(&button, Qt::LeftButton);
  TTsyApplication::SetErrorDisplay(previous);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(shown, QStringList{"Error reading registry values"});
  // A click whose slot threw must not leave the button held down.
  EXPECT_FALSE(button.isDown());
}

TEST(TsyApplication, ErrorsFromTimersAndOfAnyTypeReachTheDisplay) {
  QStringList shown;
  auto previous = TTsyApplication::SetErrorDisplay([&](const QString& m) { shown << m; });
  QObject context;
  // The timers are tied to context, which lives until the end of the test.
  QTimer::singleShot(0, &context, [] { throw std::runtime_error("Table head is too short"); });
  // An exception not derived from std::exception, like an empty message, yields the generic text
  // checked below.
  QTimer::singleShot(0, &context, [] { throw 42; });
  QTimer::singleShot(0, &context, [] { throw std::runtime_error(""); });
  // The three zero timers fire in the order queued, giving the order checked.
  QTest::qWait(30);
  TTsyApplication::SetErrorDisplay(previous);
  EXPECT_EQ(shown, (QStringList{"Table head is too short", "An unexpected error occurred.",
                                "An unexpected error occurred."}));
}

}  // namespace
}  // namespace tsy
