#pragma once
// "Find": the modeless window that moves the focus of the active font's
// overview to a glyph found by part of its PostScript name, by a character
// code of a chosen platform, or by its index. It is created once with the
// main window; the font it searches is asked for at every click, since
// fonts can close while it stays open.
#include <QDialog>
#include <functional>

#include "controls/noticebox.h"
#include "document/glyphfinder.h"
#include "settings/platforminformation.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tsy {

class TFontWindow;
class TPlatformList;
class TRegistrySettings;

class TFindForm : public QDialog {
  Q_OBJECT
 public:
  using TActiveFont = std::function<TFontWindow*()>;
  TFindForm(TActiveFont ActiveFont, TRegistrySettings& Settings, QWidget* Parent = nullptr);

  enum TPage { pgName = 0, pgMapping = 1, pgIndex = 2 };

  // What activation does: buttons, platform list, search start, page, focus.
  void Activated();
  // What deactivation does: the page and the platform choice are stored.
  void Deactivated();

  void FindNext();
  void FindCode();
  void GoTo();

  // How messages reach the user; replaceable for tests (Error: true for an
  // error, false for the end-of-search information).
  using TMessage = TNoticeHandler;
  static TMessage SetMessageHandler(TMessage Handler);

  const TGlyphFinder& Finder() const { return FFinder; }
  QTabWidget* Pages() const { return FPages; }
  QLineEdit* NameField() const { return FName; }
  QCheckBox* MatchCaseBox() const { return FMatchCase; }
  QCheckBox* WholeWordsBox() const { return FWholeWords; }
  TPlatformList* PlatformList() const { return FPlatforms; }
  QLineEdit* CodeField() const { return FCode; }
  QLineEdit* IndexField() const { return FIndex; }
  QPushButton* FindNextButton() const { return FFindNext; }
  QPushButton* FindButton() const { return FFind; }
  QPushButton* GoToButton() const { return FGoTo; }

 protected:
  void changeEvent(QEvent* Event) override;

 private:
  QWidget* NumberRow(QLineEdit*& Field, QWidget* Parent);
  void Step(QLineEdit* Field, int Delta);
  void Report(int Glyph, TFontWindow* Form);
  void Message(const QString& Text, bool Error);
  TFontWindow* ResolveFont();

  TActiveFont FActiveFont;
  TRegistrySettings& FSettings;
  TGlyphFinder FFinder;
  TPlatformInformation FInfo;
  QTabWidget* FPages;
  QLineEdit* FName;
  QCheckBox* FMatchCase;
  QCheckBox* FWholeWords;
  TPlatformList* FPlatforms;
  QLineEdit* FCode = nullptr;
  QLineEdit* FIndex = nullptr;
  QPushButton* FFindNext;
  QPushButton* FFind;
  QPushButton* FGoTo;
};

}  // namespace tsy
