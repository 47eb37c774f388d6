// Alt + a letter must reach one control: two items of a menu, two menus of
// the menu bar or two controls of a dialog with the same underlined letter
// make Alt cycle between them, and Alt+E, T ran Cut instead of Repeat. The
// walk covers the menu bar and its menus with an overview and with a glyph
// editor active, and every dialog that a menu item ending in "..." opens,
// each page of a wizard as its Next button turns to it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <map>

#include "application/tsyapplication.h"
#include "settings/registrysettings.h"
#include "shell/fontoverviewform.h"
#include "shell/mainformtsy4.h"

namespace tsy {
namespace {

const QString kDejaVu = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

// The letter after the single '&' of Text, lower case; 0 when none.
QChar Mnemonic(const QString& Text) {
  for (qsizetype i = 0; i + 1 < Text.size(); ++i) {
    if (Text[i] != QLatin1Char('&')) continue;
    if (Text[i + 1] == QLatin1Char('&')) {
      ++i;
      continue;
    }
    return Text[i + 1].toLower();
  }
  return QChar();
}

// Letters used twice among Captions, as "x: first, second".
QStringList Clashes(const QStringList& Captions) {
  std::map<QChar, QStringList> byLetter;
  for (const QString& c : Captions)
    if (const QChar m = Mnemonic(c); !m.isNull()) byLetter[m].append(c);
  QStringList clashes;
  for (const auto& [letter, captions] : byLetter)
    if (captions.size() > 1) clashes.append(QString(letter) + QStringLiteral(": ") + captions.join(QStringLiteral(", ")));
  return clashes;
}

// The captions of the shown controls of Window that take Alt+letter:
// buttons, check and radio boxes, group boxes, tabs and labels with a buddy.
// Controls of a hidden page do not count: Qt ignores their shortcuts.
QStringList WindowCaptions(QWidget* Window) {
  QStringList captions;
  for (QWidget* w : Window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(Window)) continue;
    if (auto* button = qobject_cast<QAbstractButton*>(w))
      captions.append(button->text());
    else if (auto* group = qobject_cast<QGroupBox*>(w))
      captions.append(group->title());
    else if (auto* label = qobject_cast<QLabel*>(w); label && label->buddy())
      captions.append(label->text());
    else if (auto* tabs = qobject_cast<QTabBar*>(w))
      for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i)) captions.append(tabs->tabText(i));
  }
  return captions;
}

// Every menu reachable from Actions, each checked on its own.
void CheckMenus(const QList<QAction*>& Actions, const QString& Where, QStringList& Faults) {
  QStringList captions;
  for (QAction* a : Actions) {
    if (!a->isVisible() || a->isSeparator()) continue;
    captions.append(a->text());
    if (a->menu()) CheckMenus(a->menu()->actions(), Where + QLatin1Char('/') + a->text(), Faults);
  }
  for (const QString& clash : Clashes(captions)) Faults.append(Where + QStringLiteral(" - ") + clash);
}

// The items of the menus that open a dialog.
void DialogItems(const QList<QAction*>& Actions, const QString& Where, QList<QPair<QString, QAction*>>& Items) {
  for (QAction* a : Actions) {
    if (!a->isVisible() || a->isSeparator()) continue;
    const QString path = Where + QLatin1Char('/') + a->text();
    if (a->menu())
      DialogItems(a->menu()->actions(), path, Items);
    else if (a->text().endsWith(QStringLiteral("...")))
      Items.append({path, a});
  }
}

// A wizard's enabled "Next >" button; null on its last page and elsewhere.
// The validation wizard's Next runs the checks over the whole font, minutes
// in this build: only its first page is walked here.
QAbstractButton* NextPageButton(QWidget* Window) {
  if (Window->windowTitle().contains(QStringLiteral("Validat"))) return nullptr;
  for (QAbstractButton* b : Window->findChildren<QAbstractButton*>())
    if (b->text() == QStringLiteral("&Next >") && b->isVisibleTo(Window) && b->isEnabled()) return b;
  return nullptr;
}

class TMnemonics : public ::testing::Test {
protected:
  void SetUp() override {
    Previous = TTsyApplication::SetErrorDisplay([](const QString&) {});
    PreviousQuestion = TFontOverviewForm::SetQuestion([](QWidget*, const QString&) { return QMessageBox::No; });
  }
  void TearDown() override {
    TTsyApplication::SetErrorDisplay(Previous);
    TFontOverviewForm::SetQuestion(PreviousQuestion);
  }
  TTsyApplication::TErrorDisplay Previous;
  TFontOverviewForm::TQuestion PreviousQuestion;
  QTemporaryDir Temp;
};

TEST_F(TMnemonics, NoLetterLeadsToTwoPlaces) {
  if (!QFileInfo::exists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is not installed";
  const QString copy = Temp.filePath(QStringLiteral("a.ttf"));
  ASSERT_TRUE(QFile::copy(kDejaVu, copy));
  QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  TMainFormTSY4 frame;
  frame.show();
  ASSERT_TRUE(frame.OpenFontFile(copy));
  TFontOverviewForm* overview = frame.ActiveOverview();
  ASSERT_NE(overview, nullptr);

  QStringList faults;
  // Each dialog a menu item opens, looked at and closed again. A watcher on
  // the event loop that the dialog's exec() runs finds it.
  QSet<QDialog*> seen;
  QString current;
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    // Back after a dialog its page opened: looked at already.
    if (seen.contains(dialog)) return dialog->reject();
    seen.insert(dialog);
    for (int page = 1; page <= 10; ++page) {
      for (const QString& clash : Clashes(WindowCaptions(dialog)))
        faults.append(current + QStringLiteral(" (") + dialog->windowTitle() + QStringLiteral(", page %1) - ").arg(page) +
                      clash);
      QAbstractButton* next = NextPageButton(dialog);
      if (!next) break;
      next->click();
      QApplication::processEvents();
      if (QApplication::activeModalWidget() != dialog) return;
    }
    dialog->reject();
  });
  auto walk = [&](const QString& State) {
    CheckMenus(frame.menuBar()->actions(), State, faults);
    watcher.start(20);
    QList<QPair<QString, QAction*>> items;
    DialogItems(frame.menuBar()->actions(), State, items);
    for (const auto& [path, action] : items) {
      if (!action->isEnabled()) continue;
      current = path;
      action->trigger();
      QApplication::processEvents();
      seen.clear();
    }
    watcher.stop();
  };
  walk(QStringLiteral("overview"));
  ASSERT_EQ(frame.Overviews().size(), 1);
  frame.OpenGlyphEditor(frame.ActiveOverview(), 36);
  QApplication::processEvents();
  ASSERT_NE(frame.ActiveGlyphEditor(), nullptr);
  walk(QStringLiteral("editor"));
  EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace tsy
