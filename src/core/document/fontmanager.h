#pragma once
// The document of one open font: the font object, its undo history, the
// overview's glyph selection, the registry of open glyph edit windows and the
// commands that change the font.
//
// Every command follows one pattern: open a named undo level, write a snapshot
// of each piece of state it is about to change, change the model, close the
// level (also when the change fails), and notify. A handler restores a
// snapshot after recording the state it overwrites for the opposite
// direction, so the same handler serves undo and redo.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "document/editwindowlist.h"
#include "document/reversememberindex.h"
#include "document/tableeditor.h"
#include "document/undoredo.h"
#include "fontfile/truetypefont.h"
#include "outline/selections.h"
#include "settings/platforminformation.h"

namespace tsy {

class TRegistrySettings;
class TTableCmap;
struct TAutohintResult;
struct TGposPairEdit;

class TTrueTypeFontManager {
public:
  using TNotifyEvent = std::function<void(TTrueTypeFontManager& Sender)>;
  using TFileNameEvent = std::function<void(TTrueTypeFontManager& Sender, const std::string& FileName)>;
  // The current local date and time as seconds since 1904-01-01 00:00:00.
  using TClock = std::function<int64_t()>;

  TTrueTypeFontManager();
  ~TTrueTypeFontManager();
  TTrueTypeFontManager(const TTrueTypeFontManager&) = delete;
  TTrueTypeFontManager& operator=(const TTrueTypeFontManager&) = delete;

  TTrueTypeFont& Font() { return FFont; }
  const TTrueTypeFont& Font() const { return FFont; }
  TvnxUndoRedoRepeatStreamer& History() { return FHistory; }
  const TvnxUndoRedoRepeatStreamer& History() const { return FHistory; }
  TPlatformInformation& PlatformInformation() { return FPlatformInformation; }
  const TPlatformInformation& PlatformInformation() const { return FPlatformInformation; }
  TSelectedGlyphList& SelectedGlyphs() { return FSelectedGlyphs; }
  const TSelectedGlyphList& SelectedGlyphs() const { return FSelectedGlyphs; }
  TSelectedGlyphEditWindowList& EditWindows() { return FEditWindows; }
  const TSelectedGlyphEditWindowList& EditWindows() const { return FEditWindows; }

  const std::string& FileName() const { return FFileName; }
  // Fires OnFileNameChange when the name differs from the current one.
  void SetFileName(const std::string& Name);
  bool IsModified() const { return FHistory.IsModified(); }

  TNotifyEvent OnChange;
  TFileNameEvent OnFileNameChange;
  TNotifyEvent OnBeforeUndo;
  TNotifyEvent OnAfterUndo;
  // Asked before a command that changes the glyph order removes tables that
  // cannot follow it, or takes the colour from glyphs whose colour uses a
  // deleted glyph (the question names them); false cancels the command before anything changes.
  // Unset: the command goes on. Never asked by undo, redo or repeat.
  std::function<bool(TTrueTypeFontManager& Sender, const std::string& Question)> OnConfirmTableLoss;
  // Told once such a command has finished, when it removed tables or colour.
  std::function<void(TTrueTypeFontManager& Sender, const std::string& Message)> OnTablesRemoved;
  // Replaceable for tests; the default reads the system clock.
  TClock Clock;

  // Housekeeping.
  void Changed();
  // Count single steps; OnBeforeUndo before, OnAfterUndo after in every case,
  // also when a step fails (the failure then propagates).
  void Undo(int Count = 1);
  void Redo(int Count = 1);
  void Repeat(int Count = 1);

  // Overview selection.
  void SelectAllGlyphs(bool Flag);
  void InvertSelection();
  // Selects exactly the empty glyphs that are not blank characters.
  void SelectIncomplete();
  // Glyphs that a blank character (space, no-break space, ...) maps to.
  std::vector<bool> BlankGlyphs() const;

  // The platform/encoding pairs of the font's name and cmap tables.
  void FillPlatformInformation();

  // Table commands. Each returns true when it recorded an undo level.
  bool EditGrayscale(TFontTableEditor& Editor);
  bool EditPlatforms(TFontTableEditor& Editor);
  bool EditFontSettings(TFontTableEditor& Editor);
  bool EditNaming(TFontTableEditor& Editor);
  bool AutomaticNaming(TFontTableEditor& Editor);
  bool EditKerning(TFontTableEditor& Editor);
  // Where kerning pairs are edited: in GPOS (the default for a font whose
  // GPOS kerns) or in the kern table; the Kerning dialog's choice, kept for
  // the automatic kerning and the Metrics window.
  bool KerningInGpos() const;
  void SetKerningInGpos(bool InGpos) { FKerningInGpos = InGpos; }
  // "Edit Kerning" of single pairs (kerningcommands.cpp): in GPOS as
  // kerning/gposkerning.h edits it, or in the kern table (created when
  // missing). A value outside 16 bits raises ERangeError and nothing
  // changes. Returns whether a level was recorded.
  bool EditGposKerningPairs(const std::vector<TGposPairEdit>& Edits);
  bool EditKernTablePairs(const std::vector<TGposPairEdit>& Edits);
  // The kerning of Left followed by Right where KerningInGpos says pairs
  // are edited (0 when nothing kerns them), and one pair set there as
  // "Edit Kerning". A damaged GPOS raises FontException.
  int KerningPairValue(int Left, int Right) const;
  bool SetKerningPair(int Left, int Right, int64_t Value);
  bool EditPCL5(TFontTableEditor& Editor);
  bool EditPostscriptNames(TFontTableEditor& Editor);
  bool EditCharacterMappings(TFontTableEditor& Editor);
  bool EditFontTables(TFontTableEditor& Editor);
  // Brings the summary values up to date first (nothing is recorded: they
  // are what the next save writes anyway).
  void ShowFontInformation(TFontTableEditor& Editor);
  // The update alone; returns the message of a value that does not fit.
  std::string UpdateSummaryValues();

  // Save-time commands, run just before the font is written.
  // Records only when a stored bearing or box disagrees with the points.
  bool SetLeftSideBearingAtX0();
  // Records only when the time stamp changes.
  bool UpdateModifiedDateTime();
  // Both of the above as the settings ask for them.
  void RunSaveTimeCommands(TRegistrySettings& Settings);
  // The editor's Save: the save switches of the settings, the save-time
  // commands, then the file written atomically. The one save path of the
  // program's windows and of tsytool.
  void SaveFontFile(const std::string& FileName, TRegistrySettings& Settings);
  // Its two halves, for a window that writes on a worker thread: the first
  // records undo levels and notifies, so it runs on the main thread; the
  // second only reads the font and writes the file.
  void PrepareSave(TRegistrySettings& Settings);
  void WriteFontFile(const std::string& FileName);

  // Moves glyph G horizontally by Dx without moving the composites that use
  // it (their members take back the move through their own transform). An
  // empty glyph has no points to move: its left side bearing takes the shift
  // instead (lsb - Dx), so the shift can be reversed like any other.
  void ShiftGlyph(int G, double Dx);
  // For an edit that keeps the left side bearing of each glyph of Glyphs
  // while it changed the outline or the bearing itself: moves the points so
  // that their left edge is at the stored bearing again (the origin is x = 0
  // of the points), composites that use them staying in place. Records one
  // undo item for all of them inside the open level.
  void KeepBearings(const std::vector<int>& Glyphs);
  // The stored left side bearing set to the left edge of G's points, where
  // the origin (x = 0) leaves it; the end of every per-glyph command.
  void BearingFollowsPoints(int G);

  // Records the separate "Glyph %s - Remove Hinting" level when glyph G has
  // instructions, and removes them. Returns whether it did.
  bool RemoveGlyphHintingIfNeeded(int G);

  // "Glyph %s - " + Suffix, %s the index in hexadecimal ("$%.4x") or decimal
  // as the ValueHexadecimal setting says.
  std::string GlyphUndoName(int G, const std::string& Suffix) const;
  std::string GlyphIndexText(int G) const;

  // The edit windows' selection frame of G recomputed from its selected
  // contours (simple glyph) or members (composite glyph); nothing selected
  // leaves it as it was. The transformation origin goes to the centre.
  void UpdateSelectionFrame(int G);
  // One of nine anchors of the frame: x at XMin, centre, XMax for 0-2 (and
  // 3-5, 6-8); y at YMax for 0-2, middle for 3-5, YMin for 6-8.
  void SetTransformOrigin(int G, int Anchor);

  // Runs Body inside a named level; the level is closed on every exit.
  template <class F>
  void RecordLevel(const std::string& Name, F&& Body) {
    FHistory.BeginRecord(Name);
    try {
      Body();
    } catch (...) {
      FHistory.EndRecord();
      throw;
    }
    FHistory.EndRecord();
  }

  // While a worker thread changes the font its windows do not read it: they
  // skip their paints and make them up when told after the run.
  bool FontOwnedByWorker() const { return FOwnedByWorker; }
  void SetFontOwnedByWorker(bool On) {
    FOwnedByWorker = On;
    FMemberIndexStale = true;
  }

  // The glyphs whose outline uses G, directly or through members.
  std::vector<int32_t> GlyphUsers(int32_t G) const;
  // Glyph -> the composites naming it, built on first use after a change of
  // the font (a command, undo, redo, a renumbering, a worker run) and kept
  // up to date glyph by glyph as glyph changes are announced.
  const TReverseMemberIndex& MemberIndex() const;
  // For changes made outside the manager's commands (a font loaded into it).
  void MemberIndexChanged() { FMemberIndexStale = true; }
  bool HasGlyphInstructions() const;
  // Takes ttfautohint's hinting into the font as the one level "Autohint":
  // every glyph's instructions, fpgm, prep, cvt, gasp (and the name table
  // when the result has one). A result for another glyph count raises
  // FontException and changes nothing.
  void ApplyAutohint(const TAutohintResult& Result);

  // ---- Glyph commands (glyphcommands_*.cpp)
  //
  // Whole-glyph commands work on SelectedGlyphs(); per-glyph commands on the
  // selection the edit-window list holds for glyph G. A command whose
  // precondition fails (wrong outline kind, empty selection, a parameter
  // that is not a finite number) records nothing. Per-glyph commands that
  // change the outline first record the separate "Remove Hinting" level when
  // G has instructions. Their undo item holds G's whole state (outline
  // snapshot, metrics, selections), so undo and redo restore it exactly.

  enum TInsertPosition : int { ipAtTop = 0, ipAfterLast = 1, ipBeforeEachSelected = 2, ipAfterEachSelected = 3 };
  // Refuses, before changing anything, an insert that would take the font
  // beyond 65535 glyphs (FontException). Only ipAtTop can be repeated.
  void InsertGlyphs(int Count, int Position);
  void DeleteGlyphs();
  // CopyToClipboard (may be empty) runs on the selection before the glyphs
  // are deleted; the clipboard form itself is the caller's.
  using TGlyphCopyEvent = std::function<void(TTrueTypeFontManager& Sender, const TSelectedGlyphList& Glyphs)>;
  void CutGlyphs(const TGlyphCopyEvent& CopyToClipboard);
  // Exchanges two glyphs in every table ("Exchange Glyphs").
  void ExchangeGlyphs(int A, int B);
  // Reorders the whole font: NewOrder[new] is the old glyph placed at new.
  // Returns whether it recorded a level (not for the order the font has, nor
  // when the user declines the removal of tables).
  bool PermuteGlyphs(const std::vector<int32_t>& NewOrder, const std::string& UndoName);
  void MakeEmpty();
  // Replaces each selected composite by its decomposition (the members'
  // placed contours), or an empty glyph when that has none.
  void MakeSimple();

  // The transformation family; all but the point and member moves work on
  // the selected contours of a simple glyph. Repeatable on the same glyph
  // and selection.
  void MovePoints(int G, double Dx, double Dy);
  void MoveContours(int G, double Dx, double Dy);
  void MoveMembers(int G, double Dx, double Dy);
  // About the transformation origin; a mirror (Sx * Sy < 0) also reverses
  // the contours, so outside and inside stay as they were.
  void StretchContours(int G, double Sx, double Sy);
  // Counter-clockwise by Angle radians (y up) about the transformation origin.
  void RotateContours(int G, double Angle);
  // x += (Oy - y) * Kx, then y += (Ox - x) * Ky (the other order for Kx < 0).
  void SkewContours(int G, double Ox, double Oy, double Kx, double Ky);
  // Moves the selected contours so that Anchor (0-8) of the frame lands on (X, Y).
  void MoveSelectionAnchorTo(int G, int Anchor, double X, double Y);

  void SetPointCoordinates(int G, double X, double Y, bool OnCurve, bool SetX, bool SetY, bool SetOnCurve);
  void SetPointsOnCurve(int G, bool OnCurve);
  void DeletePoints(int G);
  void AddPoints(int G);
  void SetFirstPoint(int G);
  void DeleteContours(int G);
  void DeleteMembers(int G);
  void ChangeContourDirection(int G);
  enum TContourOrder : int { coBringToFront = 0, coSendToBack = 1, coBringForward = 2, coSendBackward = 3 };
  void ChangeContourOrder(int G, TContourOrder Order);
  void JoinContours(int G);
  void SplitContour(int G);
  void DuplicateContours(int G, double Dx, double Dy);
  void DuplicateMembers(int G, double Dx, double Dy);

  // The bearing lines at x = A and x = B; the outline does not move.
  void ChangeBearings(int G, double A, double B);
  // Appends members for Glyphs (ascending), skipping G itself, indices
  // outside the font and glyphs that use G, so that no cycle can arise.
  void AddCompositeGlyphMembers(int G, const std::vector<int32_t>& Glyphs,
                                const std::string& Suffix = "Add Composite Glyph Member");

  enum TCleanUpOperation : int {
    cuAddOnCurveExtremes,
    cuRemoveRedundantPoints,
    cuRemoveDuplicateContours,
    cuRemoveDuplicateComponents,
    cuRemoveSmallContours,
    cuRemoveEmptyComponents,
  };
  static const char* CleanUpName(TCleanUpOperation Operation);
  // Parameters come from the settings (validation section).
  void CleanUpGlyph(int G, TCleanUpOperation Operation);
  // Selects and reverses the contours that run the wrong way.
  void CorrectContourDirections(int G);
  // For menus: whether glyph G shows the problem Operation repairs, and
  // whether it has contours that run the wrong way.
  bool GlyphHasCleanUpProblem(int G, TCleanUpOperation Operation) const;
  bool GlyphHasWrongDirections(int G) const;

  // What the property dialogs commit. Cmap (may be null: unchanged) is the
  // dialog's working copy; Name is ignored unless post stores names.
  // Returns whether a level was recorded.
  bool CommitGlyphProperties(int G, const TTableCmap* Cmap, int LeftSideBearing, int AdvanceWidth,
                             const std::string& Name);
  // The Metrics window's spacing: G's left side bearing and advance width
  // as one level "Metrics glyph %s - name" (the glyph's post name, when it
  // has one); the points move with the bearing. Values hmtx cannot hold
  // raise ERangeError and change nothing. Returns whether it recorded.
  bool SetGlyphMetrics(int G, int64_t LeftSideBearing, int64_t AdvanceWidth);
  std::string MetricsUndoName(int G) const;
  bool CommitCompositeGlyphProperties(int G, int MemberIndex, const TOutlineComposite& Copy);
  // The composite properties dialog's Apply: composite G shows Members
  // (refused, before anything changes, with a member that would close a
  // cycle or an offset beyond 16 bits) with member Current alone selected
  // for Caller; RestoreCompositeMembers puts Backup's members back. Neither
  // records a level; both announce G to its windows and the overview.
  void PreviewCompositeMembers(int G, const TCompositeGlyph& Members, int Current,
                               TSelectedGlyphEditWindowList::TWindow Caller);
  void RestoreCompositeMembers(int G, const TOutlineComposite& Backup);

  // Contours through the clipboard (glyphcommands_clipboard.cpp); the byte
  // forms are the caller's. "Paste Glyph Contours" appends Contours to a
  // simple or empty glyph and selects them; "Cut Contours" runs
  // CopyToClipboard on the selected contours, then deletes them in the same
  // level; "Paste Glyphs" adds Glyphs as members of a composite or empty G.
  void PasteContours(int G, const std::vector<TContour>& Contours);
  using TContourCopyEvent = std::function<void(TTrueTypeFontManager& Sender, int G)>;
  void CutContours(int G, const TContourCopyEvent& CopyToClipboard);
  void PasteGlyphsAsMembers(int G, const std::vector<int32_t>& Glyphs);
  // "New Contour": a contour drawn point by point joins an empty or simple
  // glyph (an empty one becomes simple) and becomes the contour selection.
  // Fewer than three points or a composite glyph record nothing.
  void AddNewContour(int G, const TContour& Contour);
  // "Drag Sample" (glyphcommands_dragsample.cpp): a sample glyph's contours
  // appended to simple or empty G and selected; composites refuse them.
  void AddSampleContours(int G, const std::vector<TContour>& Contours);
  // "Import Image" (glyphcommands_importimage.cpp): traced contours join
  // simple or empty G as a dropped sample's do; ERangeError names the cause
  // when G could not hold them, and nothing is recorded.
  void ImportImageContours(int G, const std::vector<TContour>& Contours);
  // Why Contours cannot join G; empty when they can.
  std::string ContoursRefusal(int G, const std::vector<TContour>& Contours) const;

private:
  template <class Step>
  void RunSteps(int Count, Step&& S);

  // What an undo item of a table command holds.
  enum class TSnapshotKind {
    Table,         // one table's file form; empty when the font lacks it
    Platforms,     // 32-bit offset of the name part, cmap, name
    FontSettings,  // OS/2, head, hhea and the post settings, each as a piece
  };
  enum class TNotify { None, Changed, ChangedAndWindows };

  std::vector<uint8_t> CurrentState(TSnapshotKind Kind, const std::string& Tag) const;
  void ApplyState(TSnapshotKind Kind, const std::string& Tag, const std::vector<uint8_t>& Bytes);
  void ApplyTableBytes(const std::string& Tag, const std::vector<uint8_t>& Bytes);
  TUndoRedoHandler StateHandler(TSnapshotKind Kind, const std::string& Tag, TNotify Notify);
  void RecordState(TSnapshotKind Kind, const std::string& Tag, TNotify Notify);
  // Records and applies Target when it differs from the current state.
  bool CommitState(TSnapshotKind Kind, const std::string& Tag, const std::string& UndoName,
                   const std::vector<uint8_t>& Target, TNotify Notify);
  void NotifyAfter(TNotify Notify);

  TUndoRedoHandler ReAddHandler();
  TUndoRedoHandler RemoveAgainHandler();
  TUndoRedoHandler InstructionsHandler();
  void RecordAndRemoveTable(const std::string& Tag);
  void ReAddTable(TStream& Data);
  void RemoveTableAgain(TStream& Data);
  void SwapAllInstructions(TStream& Data);
  void RestoreGlyphInstructions(TStream& Data);
  void RemoveGlyphInstructionsAgain(TStream& Data);
  void UndoShiftGlyphs(TStream& Data);
  void SwapBounds(TStream& Data);
  void SwapBearings(TStream& Data);

  // Glyph command internals.
  enum class TTransformKind : uint16_t { MovePoints, MoveContours, MoveMembers, Stretch, Rotate, Skew };
  struct TTransformParams {
    double A = 0, B = 0, C = 0, D = 0;
  };
  void CheckGlyph(int G) const;
  void TransformCommand(int G, TTransformKind Kind, const TTransformParams& P);
  // Applies the transformation to G's current selection; false when it has
  // nothing to work on or would produce non-finite coordinates.
  bool ApplyTransform(int G, TTransformKind Kind, const TTransformParams& P, bool Check);
  void RepeatTransform(TStream& Data);
  // The undo item of a per-glyph command: G's outline, metrics and selections.
  void RecordGlyphState(int G);
  void SwapGlyphState(TStream& Data);
  // Removes hinting when asked, opens the named level with G's state item,
  // runs Body, then notifies.
  template <class F>
  void GlyphLevel(int G, const std::string& Suffix, bool RemoveHinting, F&& Body);
  // The same with the level's whole name.
  template <class F>
  void NamedGlyphLevel(int G, const std::string& Name, bool RemoveHinting, F&& Body);
  // Opens the named level and runs Body in it, then tells G's windows and the
  // font's that G changed, whether Body finished or threw.
  template <class F>
  void NotifyingGlyphLevel(int G, const std::string& Name, F&& Body);
  // GlyphLevel (hinting removed) for a command on G's selected contours,
  // points or members (Sel): when G's outline is an Outline, Usable holds and
  // some selected item exists in it, runs Body(outline, items), the items read
  // again inside the level; otherwise only notifies.
  template <class Outline, class Sel, class F>
  void SelectionLevel(int G, const std::string& Suffix, bool Usable, F&& Body);
  // Left side bearing follows a change of the outline's XMin.
  void FollowXMin(int G, double OldXMin);

  // Appends Contours to G (an empty glyph becomes simple) and keeps its
  // origin: an empty glyph takes its bearing from the new outline, any other
  // glyph's bearing follows the change of XMin. Returns the first new
  // contour's index; inside an open level.
  size_t AppendContoursKeepingOrigin(int G, const std::vector<TContour>& Contours);
  // AppendContoursKeepingOrigin, with the new contours as the contour
  // selection in contour mode.
  void AppendContoursSelected(int G, const std::vector<TContour>& Contours);
  void DeleteContourIndices(int G, std::vector<int32_t> Contours);

  int InsertAdvanceWidth() const;
  // Works out the renumbering of Map; when it would remove tables or take
  // colour from glyphs, asks
  // through OnConfirmTableLoss. False: the user declined, nothing changed.
  bool PrepareGlyphMap(const TGlyphMap& Map, const std::string& CommandName, TGlyphRenumbering& Plan);
  // Undo items with the present bytes of every table Plan rewrites or drops.
  void RecordTablesOf(const TGlyphRenumbering& Plan);
  // Tells the edit windows, renumbers every table, reports removed tables.
  void ApplyGlyphRenumbering(const TGlyphRenumbering& Plan, uint16_t InsertedAdvance);
  // OnTablesRemoved for what Plan removed, once the command has finished.
  void ReportRemovedTables(const TGlyphRenumbering& Plan);
  // Runs Body in the level Name; then the selection is cleared, the
  // windows told and the removed tables reported.
  void RenumberingLevel(const std::string& Name, const TGlyphRenumbering& Plan, const std::function<void()>& Body);
  TGlyphMap InsertionMap(int Count, int Position, const std::vector<int32_t>& Selected) const;
  std::vector<int32_t> DoInsertGlyphs(const TGlyphRenumbering& Plan);
  void RepeatInsertGlyphs(TStream& Data);
  void UndoInsertGlyphs(TStream& Data);
  // Deletes Glyphs in one renumbering; Prepared, when given, is the plan
  // the command already worked out (and asked about).
  void DeleteGlyphList(const std::vector<int32_t>& Glyphs, const TGlyphRenumbering* Prepared = nullptr);
  void DoPermuteGlyphs(const TGlyphRenumbering& Plan);
  void UndoPermuteGlyphs(TStream& Data);
  void RestoreComposites(TStream& Data);
  void RestoreGlyphData(TStream& Data);
  void RecreateGlyphSlots(TStream& Data);
  void DeleteGlyphsAgain(TStream& Data);
  void SwapGlyphSnapshots(TStream& Data);
  void ReplaceSelectedGlyphs(const std::string& Name, bool Decompose);

  // Creation order; members are destroyed in reverse, so the edit-window
  // list goes before the font it was created on.
  TTrueTypeFont FFont;
  bool FOwnedByWorker = false;
  std::optional<bool> FKerningInGpos;
  TvnxUndoRedoRepeatStreamer FHistory;
  TPlatformInformation FPlatformInformation;
  TSelectedGlyphList FSelectedGlyphs;
  mutable TReverseMemberIndex FMemberIndex;
  mutable bool FMemberIndexStale = true;
  TSelectedGlyphEditWindowList FEditWindows;
  std::string FFileName;
};

}  // namespace tsy
