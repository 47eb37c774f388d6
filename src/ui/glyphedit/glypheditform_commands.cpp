// The glyph edit window's commands other than the mouse: the keyboard, the
// context menus, selection and clipboard commands, glyph navigation and
// dropped sample glyphs and image files. Every change goes through a manager command on the
// selection the edit-window list keeps for the glyph.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>

#include "clipboard/systemclipboard.h"
#include "document/clipboardcommands.h"
#include "document/fontmanager.h"
#include "document/sampleglyphdrag.h"
#include "fontfile/tables/head.h"
#include "dialogs/compositeglyphpropertiesform.h"
#include "dialogs/glyphpropertiesform.h"
#include "dialogs/selectcompositeglyphmemberform.h"
#include "glyphedit/glypheditform.h"
#include "glyphview/contextmenus.h"
#include "outline/outline.h"
#include "settings/registrysettings.h"
#include "application/tsyapplication.h"
#include "tools/importimage.h"

namespace tsy {

namespace {

// Maps a Qt key event to the key the editing state machine knows. Plus and minus count only when
// the keypad modifier is set, so the main keyboard's plus and minus arrive as Other. Return and
// Enter both become Enter, and any unlisted key is Other.
TEditKey EditKeyOf(const QKeyEvent* E) {
  const bool keypad = E->modifiers() & Qt::KeypadModifier;
  switch (E->key()) {
    case Qt::Key_Left: return TEditKey::Left;
    case Qt::Key_Right: return TEditKey::Right;
    case Qt::Key_Up: return TEditKey::Up;
    case Qt::Key_Down: return TEditKey::Down;
    case Qt::Key_Escape: return TEditKey::Escape;
    case Qt::Key_Delete: return TEditKey::Delete;
    case Qt::Key_A: return TEditKey::A;
    case Qt::Key_F: return TEditKey::F;
    case Qt::Key_G: return TEditKey::G;
    case Qt::Key_N: return TEditKey::N;
    case Qt::Key_Q: return TEditKey::Q;
    case Qt::Key_W: return TEditKey::W;
    case Qt::Key_Plus: return keypad ? TEditKey::KeypadPlus : TEditKey::Other;
    case Qt::Key_Minus: return keypad ? TEditKey::KeypadMinus : TEditKey::Other;
    case Qt::Key_Comma: return TEditKey::Comma;
    case Qt::Key_Period: return TEditKey::Period;
    case Qt::Key_Return:
    case Qt::Key_Enter: return TEditKey::Enter;
    default: return TEditKey::Other;
  }
}

// These are the only modifier bits whose change counts as a change of state; the keypad and meta
// bits are masked out, so they never trigger a replayed mouse move.
constexpr Qt::KeyboardModifiers kShiftState = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

// Reduces Qt's modifier flags to the three booleans the key machine takes, in the order shift,
// control, alt.
TKeyModifiers ModifiersOf(Qt::KeyboardModifiers M) {
  return {(M & Qt::ShiftModifier) != 0, (M & Qt::ControlModifier) != 0, (M & Qt::AltModifier) != 0};
}

}  // namespace

// ---- Keyboard --------------------------------------------------------------------

void TGlyphEditForm::keyPressEvent(QKeyEvent* Event) {
  // The masked modifiers are compared with those of the last key event. Pressing Shift alone
  // already carries Shift in its modifiers, so the change is seen here and the mouse move is
  // replayed before the key itself is handled.
  const int shiftState = int(Event->modifiers() & kShiftState);
  if (shiftState != FLastShiftState) {
    FLastShiftState = shiftState;
    ModifiersChanged(Event->modifiers());
  }
  // H hides the aids while it is held and shows them again on release. Auto-repeats are ignored so
  // holding H does not toggle it again. The early return keeps H away from the key machine and
  // from the base class.
  if (Event->key() == Qt::Key_H) {
    if (!Event->isAutoRepeat()) SetHideAids(true);
    return;
  }
  const TEditKey key = EditKeyOf(Event);
  const TOutlineBase* o = Outline();
  // With no outline the kind is okEmpty. EditKeyPress picks the action from the key, the
  // modifiers, this context and FHeldKeys, which records once-per-press keys that are still down.
  const TEditKeyContext context{o ? o->GetKind() : okEmpty, EditMode(), EditState()};
  const TEditKeyResult action = EditKeyPress(key, ModifiersOf(Event->modifiers()), context, FHeldKeys);
  if (action.Action == TEditKeyAction::None) {
    // A once-per-press key that is held does nothing, but is still ours.
    if (!TEditKeyHeld::OncePerPress(key) || !FHeldKeys.IsHeld(key)) QWidget::keyPressEvent(Event);
    return;
  }
  // A failing command is reported here: an exception must not cross Qt's
  // event delivery.
  try {
    // The action is run only after EditKeyPress has already marked the key as held, so a command
    // that throws still leaves the key counted as pressed until its release.
    RunKeyAction(action);
  } catch (...) {
    TTsyApplication::ShowException(std::current_exception());
  }
}

// Mirrors the modifier tracking of the press. A real (non-repeated) release of a once-per-press
// key clears it in FHeldKeys, so the next press of that key acts again.
void TGlyphEditForm::keyReleaseEvent(QKeyEvent* Event) {
  const int shiftState = int(Event->modifiers() & kShiftState);
  if (shiftState != FLastShiftState) {
    FLastShiftState = shiftState;
    ModifiersChanged(Event->modifiers());
  }
  if (Event->key() == Qt::Key_H) {
    if (!Event->isAutoRepeat()) SetHideAids(false);
    return;
  }
  const TEditKey key = EditKeyOf(Event);
  if (TEditKeyHeld::OncePerPress(key) && !Event->isAutoRepeat())
    FHeldKeys.Release(key, ModifiersOf(Event->modifiers()));
  QWidget::keyReleaseEvent(Event);
}

// Cases that break end in AfterCommand, which repaints and emits stateChanged. Cases that return
// skip it: they call a method that ends its own command, or nothing was done (no selection target,
// no item to step to, the properties dialog gave false).
void TGlyphEditForm::RunKeyAction(const TEditKeyResult& A) {
  switch (A.Action) {
    case TEditKeyAction::Move:
      switch (A.Target) {
        // The kind of item that moves follows the selection target the key machine chose. Dx and
        // Dy come from the key result in font units.
        case TSelectionTarget::Points: FManager.MovePoints(FGlyph, A.Dx, A.Dy); break;
        case TSelectionTarget::Contours: FManager.MoveContours(FGlyph, A.Dx, A.Dy); break;
        case TSelectionTarget::Members: FManager.MoveMembers(FGlyph, A.Dx, A.Dy); break;
        case TSelectionTarget::None: return;
      }
      break;
    case TEditKeyAction::Escape:
      // Escape may clear the selection, always drops back to state 0 and the default cursor, and
      // then re-arms the Selection tool.
      if (A.ClearSelection) SelectNoItems(FManager, this, FGlyph);
      SetEditState(0);
      FPaintBox->unsetCursor();
      emit resetDrawingTools();  // the main window shows the Selection tool again
      break;
    case TEditKeyAction::CancelNewContour: CancelNewContour(); break;
    case TEditKeyAction::Delete: DeleteSelection(); return;
    case TEditKeyAction::AddPoints: FManager.AddPoints(FGlyph); break;
    case TEditKeyAction::OnCurve: FManager.SetPointsOnCurve(FGlyph, true); break;
    case TEditKeyAction::OffCurve: FManager.SetPointsOnCurve(FGlyph, false); break;
    case TEditKeyAction::PreviousItem:
    case TEditKeyAction::NextItem:
      if (!StepSelection(FManager, this, FGlyph, A.Action == TEditKeyAction::NextItem)) return;
      break;
    case TEditKeyAction::AddGuidelines: AddGuidelinesFromSelection(); return;
    // The new zoom is the old one times the key's multiplier; for example, 1.5 with a multiplier
    // of 2 becomes 3.
    case TEditKeyAction::Zoom: SetZoomFactor(ZoomFactor() * A.ZoomMultiplier); return;
    // GotoGlyph checks the range, so Previous on the first glyph or Next on the last does nothing.
    case TEditKeyAction::PreviousGlyph: GotoGlyph(FGlyph - 1); return;
    case TEditKeyAction::NextGlyph: GotoGlyph(FGlyph + 1); return;
    case TEditKeyAction::GlyphProperties:
      if (!EditGlyphProperties(FManager, FGlyph, TRegistrySettings::Instance(), this)) return;
      break;
    case TEditKeyAction::None: return;
  }
  AfterCommand();
}

// The window refreshes after the dialog whether or not anything was changed in it.
void TGlyphEditForm::EditMemberProperties(int Member) {
  EditCompositeGlyphProperties(FManager, FGlyph, Member, this);
  AfterCommand();
}

void TGlyphEditForm::AddMemberFromChooser() {
  AddCompositeGlyphMember(FManager, FGlyph, this);
  AfterCommand();
}

// Repaint only invalidates the cached picture. stateChanged lets the main window re-enable its
// commands for the new state.
void TGlyphEditForm::AfterCommand() {
  Repaint();
  emit stateChanged();
}

void TGlyphEditForm::ModifiersChanged(Qt::KeyboardModifiers Modifiers) { ReplayMouseMove(Modifiers); }

// ---- Selection, clipboard, navigation ----------------------------------------------

void TGlyphEditForm::SelectAll() {
  // Outside the ready states (in the middle of a drag, for example) each selection command does
  // nothing and sends no signal.
  if (!IsReadyState()) return;
  SelectAllItems(FManager, this, FGlyph);
  AfterCommand();
}

void TGlyphEditForm::SelectNone() {
  if (!IsReadyState()) return;
  SelectNoItems(FManager, this, FGlyph);
  AfterCommand();
}

void TGlyphEditForm::InvertSelection() {
  if (!IsReadyState()) return;
  InvertItemSelection(FManager, this, FGlyph);
  AfterCommand();
}

void TGlyphEditForm::DeleteSelection() {
  if (!IsReadyState()) return;
  const TOutlineBase* o = Outline();
  if (!o) return;
  // What gets deleted depends on the glyph kind and the edit mode together. An empty glyph (no
  // outline) or a None target ends without a refresh.
  switch (SelectionTarget(o->GetKind(), EditMode())) {
    case TSelectionTarget::Points: FManager.DeletePoints(FGlyph); break;
    case TSelectionTarget::Contours: FManager.DeleteContours(FGlyph); break;
    case TSelectionTarget::Members: FManager.DeleteMembers(FGlyph); break;
    case TSelectionTarget::None: return;
  }
  AfterCommand();
}

void TGlyphEditForm::CutSelection() {
  if (!IsReadyState()) return;
  // A system clipboard wrapper is made for each command; Cut both changes the glyph and fills the
  // clipboard, so it repaints.
  TSystemClipboard clipboard;
  CutContoursToClipboard(FManager, this, FGlyph, clipboard);
  AfterCommand();
}

void TGlyphEditForm::CopySelection() {
  if (!IsReadyState()) return;
  TSystemClipboard clipboard;
  CopyContours(FManager, this, FGlyph, clipboard);
  emit stateChanged();  // Paste may have become possible
}

void TGlyphEditForm::PasteIntoGlyph() {
  if (!IsReadyState()) return;
  // Contours first, then a picture (traced with the stored settings), then
  // glyphs copied from this font become members.
  const TSystemClipboard clipboard;
  if (CanPasteContours(FManager, FGlyph, clipboard))
    PasteContoursFromClipboard(FManager, FGlyph, clipboard);
  else if (const QImage picture = ClipboardPicture(); !picture.isNull() && TImageImport::CanImport(FManager, FGlyph))
    TImageImport::FromPicture(FManager, FGlyph, picture, this, TRegistrySettings::Instance());
  else if (CanPasteGlyphsAsMembers(FManager, FGlyph, clipboard))
    PasteGlyphsAsMembersFromClipboard(FManager, FGlyph, clipboard);
  else
    return;
  // Reached only when one of the three paste kinds ran; if none applied, the else branch returns
  // without a refresh.
  AfterCommand();
}

void TGlyphEditForm::GotoGlyph(int Glyph) {
  // NeighbourGlyph gets 0 and the font's outline count as bounds. When it refuses Glyph, the
  // window stays on its glyph.
  if (!NeighbourGlyph(Glyph, 0, FManager.Font().Outlines.Count())) return;
  SwitchToGlyph(Glyph);
}

void TGlyphEditForm::JumpToGlyphMember() {
  // SelectedMemberGlyph gives an optional glyph number, which is empty unless one member is
  // selected. The jump still goes through GotoGlyph and its range check.
  if (const auto target = SelectedMemberGlyph(FManager, this, FGlyph)) GotoGlyph(*target);
}

// ---- Context menu ----------------------------------------------------------------------

QMenu* TGlyphEditForm::CreateContextMenu() {
  const TSystemClipboard clipboard;
  // The menu state comes from the manager, this window's selection and the clipboard. The fields
  // set below are the ones this window fills itself, and it always offers both dialogs.
  TEditMenuState state = EditMenuStateOf(FManager, this, FGlyph, clipboard);
  // Pictures on the clipboard are traced.
  state.ClipboardPicture = !ClipboardPicture().isNull();
  state.ImageImport = TImageImport::CanImport(FManager, FGlyph);
  state.MemberDialog = true;
  state.PropertiesDialog = true;
  // The glyph kind and the edit mode choose one of the menus. Its name becomes the object name, so
  // a test can tell which menu was built.
  const TEditMenu which = ChooseEditMenu(state.GlyphKind, state.EditMode);
  auto* menu = new QMenu(this);
  menu->setObjectName(QString::fromLatin1(EditMenuName(which)));
  menu->setToolTipsVisible(true);
  // fill is a std::function rather than a plain lambda so it can call itself by reference for
  // submenus. Separators are added as they come. An item with sub items becomes a submenu,
  // disabled as a whole when the item is.
  const std::function<void(QMenu*, const std::vector<TEditMenuItem>&)> fill = [&](QMenu* Menu,
                                                                                  const std::vector<TEditMenuItem>& Items) {
    for (const TEditMenuItem& item : Items) {
      if (item.IsSeparator()) {
        Menu->addSeparator();
        continue;
      }
      const QString caption = QString::fromStdString(item.Caption);
      if (!item.SubItems.empty()) {
        QMenu* sub = Menu->addMenu(caption);
        sub->setEnabled(item.Enabled);
        fill(sub, item.SubItems);
        continue;
      }
      QAction* action = Menu->addAction(caption);
      action->setEnabled(item.Enabled);
      if (!item.Hint.empty()) {
        action->setToolTip(QString::fromStdString(item.Hint));
        action->setStatusTip(QString::fromStdString(item.Hint));
      }
      // The command is copied out of the item because the item vector returned by BuildEditMenu is
      // gone once the menu is built; the slot keeps only this value.
      const TEditMenuCommand command = item.Command;
      connect(action, &QAction::triggered, this, Guarded([this, command] { RunEditCommand(command); }));
    }
  };
  fill(menu, BuildEditMenu(which, state));
  return menu;
}

// The same break/return rule as in RunKeyAction applies. Undo, Redo and Repeat act on the manager
// as a whole, not only on this glyph. Cut, Copy, Paste and Delete check the ready state
// themselves.
void TGlyphEditForm::RunEditCommand(TEditMenuCommand Command) {
  using C = TEditMenuCommand;
  switch (Command) {
    case C::Undo: FManager.Undo(); break;
    case C::Redo: FManager.Redo(); break;
    case C::Repeat: FManager.Repeat(); break;
    case C::Cut: CutSelection(); return;
    case C::Copy: CopySelection(); return;
    case C::Paste: PasteIntoGlyph(); return;
    case C::AddPoints: FManager.AddPoints(FGlyph); break;
    case C::Delete: DeleteSelection(); return;
    case C::OnCurve: FManager.SetPointsOnCurve(FGlyph, true); break;
    case C::OffCurve: FManager.SetPointsOnCurve(FGlyph, false); break;
    case C::JoinContours: FManager.JoinContours(FGlyph); break;
    case C::SplitContour: FManager.SplitContour(FGlyph); break;
    case C::FirstPoint: FManager.SetFirstPoint(FGlyph); break;
    case C::AddGuidelines: AddGuidelinesFromSelection(); return;
    case C::NewContour: StartNewContour(); return;
    case C::ChangeDirection: FManager.ChangeContourDirection(FGlyph); break;
    case C::BringToFront: FManager.ChangeContourOrder(FGlyph, TTrueTypeFontManager::coBringToFront); break;
    case C::SendToBack: FManager.ChangeContourOrder(FGlyph, TTrueTypeFontManager::coSendToBack); break;
    case C::BringForward: FManager.ChangeContourOrder(FGlyph, TTrueTypeFontManager::coBringForward); break;
    case C::SendBackward: FManager.ChangeContourOrder(FGlyph, TTrueTypeFontManager::coSendBackward); break;
    case C::JumpToMember: JumpToGlyphMember(); return;
    case C::AddMember: AddMemberFromChooser(); return;
    case C::Properties: {
      TGlyphSelection members;
      FManager.EditWindows().GetMembers(this, FGlyph, members);
      // The dialog opens at the first selected member, or at member 0 when no member is selected.
      // With members 2 and 5 selected it opens at 2.
      EditMemberProperties(members.Count() > 0 ? members.Items(0) : 0);
      return;
    }
    case C::ImportImage:
      if (!IsReadyState()) return;
      TImageImport::WithDialog(FManager, FGlyph, this, TRegistrySettings::Instance());
      break;
    case C::None: return;
  }
  AfterCommand();
}

void TGlyphEditForm::contextMenuEvent(QContextMenuEvent* Event) {
  // Not in the middle of a left drag, nor while a new contour is entered.
  if (FEdit->LeftButtonDown() || (QApplication::mouseButtons() & Qt::LeftButton) || EditState() == 18) return;
  // Any other running interaction is ended first, so the ready-state checks of the menu commands
  // pass.
  if (!IsReadyState()) SetEditState(0);
  QMenu* menu = CreateContextMenu();
  // popup does not block, so the menu deletes itself when it closes instead of piling up as a
  // child of the window.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(Event->globalPos());
}

// ---- Dropped sample glyphs -----------------------------------------------------------------

QImage TGlyphEditForm::ClipboardPicture() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  // The result is a null image when the clipboard has no MIME data or holds no image.
  return data && data->hasImage() ? qvariant_cast<QImage>(data->imageData()) : QImage();
}

// A dropped file is offered to the image import; one that is not a picture
// is refused there with a message that says where fonts go.
static QString DroppedLocalFile(const QMimeData* Data) {
  // Returns the first local file among the dropped URLs. Remote URLs are skipped, and the result
  // is empty when there is no local file.
  if (!Data || !Data->hasUrls()) return {};
  for (const QUrl& url : Data->urls())
    if (url.isLocalFile()) return url.toLocalFile();
  return {};
}

bool TGlyphEditForm::AcceptsSampleDrop(const QMimeData* Data) const {
  const TOutlineBase* o = Outline();
  // Composite glyphs and windows without an outline refuse every drop. Otherwise a sample glyph,
  // or any local file of any type, is accepted at this stage.
  return Data && o && o->GetKind() != okComposite &&
         (Data->hasFormat(QString::fromStdString(ClipboardMimeType(clipfmt::SampleGlyph))) ||
          !DroppedLocalFile(Data).isEmpty());
}

// Enter and move use the same test, so the drag cursor shows the same answer during the whole
// drag.
void TGlyphEditForm::dragEnterEvent(QDragEnterEvent* Event) {
  if (AcceptsSampleDrop(Event->mimeData()))
    Event->acceptProposedAction();
  else
    Event->ignore();
}

// Repeated on every move because Qt asks again each time the drag moves over the window.
void TGlyphEditForm::dragMoveEvent(QDragMoveEvent* Event) {
  if (AcceptsSampleDrop(Event->mimeData()))
    Event->acceptProposedAction();
  else
    Event->ignore();
}

void TGlyphEditForm::dropEvent(QDropEvent* Event) {
  if (!AcceptsSampleDrop(Event->mimeData())) {
    Event->ignore();
    return;
  }
  // Without the sample-glyph format, the drop got through AcceptsSampleDrop only because it has a
  // local file.
  if (!Event->mimeData()->hasFormat(QString::fromStdString(ClipboardMimeType(clipfmt::SampleGlyph)))) {
    Event->acceptProposedAction();
    const QString file = DroppedLocalFile(Event->mimeData());
    // After the drop has finished: the import shows modal windows.
    QTimer::singleShot(0, this, [this, file] {
      // The timer fires later, and the state may have changed in between, so readiness is checked
      // again. The file name is captured by value.
      if (!IsReadyState()) return;
      Guarded([&] { TImageImport::FromFile(FManager, FGlyph, file, this, TRegistrySettings::Instance()); })();
      AfterCommand();
    });
    return;
  }
  const QByteArray raw = Event->mimeData()->data(QString::fromStdString(ClipboardMimeType(clipfmt::SampleGlyph)));
  TSampleGlyphDrag sample;
  try {
    // The raw bytes are copied into a vector for the decoder; only EClipboardData is caught here.
    sample = DecodeSampleGlyph(std::vector<uint8_t>(raw.begin(), raw.end()));
  } catch (const EClipboardData& e) {
    // Foreign or damaged data: refused, and the status line says why.
    Event->ignore();
    emit showEditStatus(QString::fromUtf8(e.what()), SelectionStatusText());
    return;
  }
  Event->acceptProposedAction();
  // The drop is accepted, but a composite sample or one with no contours adds nothing and causes
  // no refresh.
  if (sample.Kind == okComposite || sample.Contours.empty()) return;
  // A sample from a font of another em size keeps its size against the em.
  const TTableHead* head = FManager.Font().Head();
  // When the font has no head table, 0 is passed as its em size.
  const std::vector<TContour> contours = ScaledSampleContours(sample, head ? head->unitsPerEm : 0);
  Guarded([&] { FManager.AddSampleContours(FGlyph, contours); })();
  AfterCommand();
}

}  // namespace tsy
