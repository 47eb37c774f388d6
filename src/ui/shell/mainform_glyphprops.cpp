// The frame's Insert > "G&lyph..." item and its Standard toolbar button: a
// member for the composite (or empty) glyph of the active glyph editor.
#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>

#include "application/tsyapplication.h"
#include "document/fontmanager.h"
#include "glyphedit/glypheditform.h"
#include "shell/mainformtsy4.h"

namespace tsy {

namespace {

// Two overlapping glyph boxes and a plus: a glyph joining another.
QIcon AddMemberIcon() {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(QColor(0x40, 0x40, 0x40));
  p.setBrush(QColor(0xe0, 0xe0, 0xe0));
  p.drawRect(1, 1, 8, 10);
  p.setBrush(QColor(0x80, 0xa0, 0xd0));
  p.drawRect(5, 4, 8, 10);
  p.setPen(QPen(QColor(0, 0x80, 0), 2));
  p.drawLine(12, 1, 12, 7);
  p.drawLine(9, 4, 15, 4);
  return QIcon(pixmap);
}

}  // namespace

void TMainFormTSY4::CreateGlyphPropsCommands() {
  FAddMember = new QAction(QStringLiteral("G&lyph..."), this);
  FAddMember->setToolTip(QStringLiteral("Add composite glyph member"));
  FAddMember->setStatusTip(FAddMember->toolTip());
  FAddMember->setIcon(AddMemberIcon());
  connect(FAddMember, &QAction::triggered, this, Guarded([this] {
            if (TGlyphEditForm* editor = ActiveGlyphEditor()) {
              editor->AddMemberFromChooser();
              UpdateInterface();
            }
          }));
  InsertMenu()->addAction(FAddMember);
  // On the Standard toolbar after "Insert glyph".
  const QList<QAction*> buttons = FToolbar->actions();
  const qsizetype at = buttons.indexOf(ActionInsertGlyph());
  if (at >= 0 && at + 1 < buttons.size())
    FToolbar->insertAction(buttons[at + 1], FAddMember);
  else
    FToolbar->addAction(FAddMember);
}

void TMainFormTSY4::UpdateGlyphPropsCommands() {
  const TGlyphEditForm* editor = ActiveGlyphEditor();
  bool takesMembers = false;
  if (editor && editor->Glyph() >= 0 && size_t(editor->Glyph()) < editor->Manager().Font().GlyphCount())
    takesMembers = editor->Manager().Font().Outlines.Items(size_t(editor->Glyph()))->GetKind() != okSimple;
  FAddMember->setEnabled(takesMembers);
}

}  // namespace tsy
