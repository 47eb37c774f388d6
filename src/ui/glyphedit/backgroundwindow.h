#pragma once
// The "Background Image" tool window: position, scale and visibility of the
// active glyph editor's background picture, and loading a picture for it.
#include <QPointer>
#include <functional>

#include "glyphedit/toolwindow.h"

class QCheckBox;
class QPushButton;

namespace tsy {

class TGlyphEditForm;
class TvnxExtendedSpinEdit;

class TBackgroundWindow : public TToolWindow {
  Q_OBJECT
public:
  explicit TBackgroundWindow(QWidget* Parent = nullptr);

  // Shows Editor's values (null: everything disabled).
  void Refresh(TGlyphEditForm* Editor);
  TGlyphEditForm* Editor() const { return FEditor; }
  // "Load...": asks for a picture file, loads it into the editor, makes it
  // visible. A picture that cannot be read raises its error to the caller.
  void LoadPicture();

  // The file question of "Load..."; an empty answer cancels. Replaceable for
  // tests; returns the previous one.
  using TFileQuestion = std::function<QString(QWidget* Parent)>;
  static TFileQuestion SetFileQuestion(TFileQuestion Question);

  TvnxExtendedSpinEdit *PositionX, *PositionY, *Scale;
  QCheckBox* Visible;
  QPushButton* Load;

private:
  void FieldsChanged();

  QPointer<TGlyphEditForm> FEditor;
  bool FShowing = false;
};

}  // namespace tsy
