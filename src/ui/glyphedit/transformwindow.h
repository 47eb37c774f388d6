#pragma once
// The "Transform" tool window: seven tabs that move, rotate, scale, mirror,
// resize and skew the selection of the active glyph editor. The fields follow
// the editor on every Refresh; Apply (or Enter in a field of the tab) runs
// the tab's command through the document manager, so every change is one
// undo level.
#include <QPointer>

#include "glyphview/transformpanel.h"
#include "glyphedit/toolwindow.h"

class QButtonGroup;
class QCheckBox;
class QPushButton;
class QTabWidget;
class QWidget;

namespace tsy {

class TGlyphEditForm;
class TvnxExtendedSpinEdit;

// Nine radio buttons in three rows; the checked one's id is its anchor.
class TAnchorPanel : public QWidget {
  Q_OBJECT
public:
  explicit TAnchorPanel(QWidget* Parent = nullptr);
  int Anchor() const;
  void SetAnchor(int Anchor);
  QButtonGroup* Group() const { return FGroup; }

signals:
  void anchorChanged(int Anchor);

private:
  QButtonGroup* FGroup;
};

class TTransformWindow : public TToolWindow {
  Q_OBJECT
public:
  explicit TTransformWindow(QWidget* Parent = nullptr);

  // Follows Editor (null: nothing to act on; every tab is disabled).
  void Refresh(TGlyphEditForm* Editor);
  TGlyphEditForm* Editor() const { return FEditor; }
  // Runs Tab's command on the editor's selection; false when nothing ran.
  bool Apply(TTransformTab Tab);

  // The pieces (tests).
  QTabWidget* Tabs() const { return FTabs; }
  QWidget* Page(TTransformTab Tab) const { return FPages[int(Tab)]; }
  QPushButton* ApplyButton(TTransformTab Tab) const { return FApply[int(Tab)]; }
  TAnchorPanel* Anchors(TTransformTab Tab) const;
  TvnxExtendedSpinEdit *PositionX, *PositionY, *MoveX, *MoveY, *Angle, *ScaleX, *ScaleY, *SizeWidth, *SizeHeight,
      *SkewX, *SkewY;
  QCheckBox *OnCurve, *MirrorHorizontal, *MirrorVertical;

private:
  QWidget* MakePage(TTransformTab Tab, const QString& Title, const QList<QPair<QString, QWidget*>>& Rows,
                    TAnchorPanel* Anchors);
  TvnxExtendedSpinEdit* MakeField(TTransformTab Tab, const QString& Name, double Min, double Max, int Digits,
                                  double Increment = 1);
  void ShowState(const TTransformPanelState& State);

  QPointer<TGlyphEditForm> FEditor;
  QTabWidget* FTabs;
  QWidget* FPages[kTransformTabCount] = {};
  QPushButton* FApply[kTransformTabCount] = {};
  TAnchorPanel *FPositionAnchors, *FRotationAnchors, *FScaleAnchors, *FSizeAnchors;
};

}  // namespace tsy
