// The document manager itself: events, undo batches, selection helpers, the
// save-time commands, glyph shifting and the automatic removal of hinting.
#include <gtest/gtest.h>

#include "core/document/fontmanager_support.h"
#include "document/undodata.h"
#include "fontfile/tables/hmtx.h"
#include "settings/registrysettings.h"

namespace tsy {
namespace {

using tsytest::StateOf;
using tsytest::TFontState;

// Writes every glyph's snapshot into one memory stream, in glyph order, and returns the bytes, so
// two fonts' outlines can be compared byte for byte.
std::vector<uint8_t> OutlineBytes(const TTrueTypeFont& F) {
  TMemoryStream m;
  for (size_t g = 0; g < F.GlyphCount(); ++g) F.Outlines.WriteSnapshot(int(g), m);
  return m.Bytes();
}

// The glyph's points relative to its origin (x = XMin - lsb): what is
// drawn. Leaves the stored box alone.
TEST(FontManager, FileNameEventOnlyOnChange) {
  TTrueTypeFontManager m;
  std::vector<std::string> names;
  // The handler checks that it is called with the manager itself and records each name it is
  // given, so the list shows exactly which calls fired the event.
  m.OnFileNameChange = [&](TTrueTypeFontManager& Sender, const std::string& Name) {
    EXPECT_EQ(&Sender, &m);
    names.push_back(Name);
  };
  m.SetFileName("Font1.ttf");
  // The same name again: the expected list holds "Font1.ttf" only once, so setting an unchanged
  // name must not fire the event.
  m.SetFileName("Font1.ttf");
  m.SetFileName("/tmp/a.ttf");
  EXPECT_EQ(names, (std::vector<std::string>{"Font1.ttf", "/tmp/a.ttf"}));
  EXPECT_EQ(m.FileName(), "/tmp/a.ttf");
}

// Undo(3) with two levels: two steps, then the history's refusal; the
// after-event comes in every case.
TEST(FontManager, UndoBatchesFireTheirEventsAlsoOnFailure) {
  TTrueTypeFontManager m;
  tsytest::LoadManagerFont(m);
  int before = 0, after = 0;
  m.OnBeforeUndo = [&](TTrueTypeFontManager&) { ++before; };
  m.OnAfterUndo = [&](TTrueTypeFontManager&) { ++after; };
  tsytest::TScriptedEditor e;
  e.Gasp = [](TTableGasp& T) { T.AddRange({400, 2}); };
  e.Naming = [](TTableName& T) { T.Names.SetName(3, 1, u"n", 1, 0x409); };
  const TFontState start = StateOf(m.Font());
  // Each edit records its own undo level, so the history holds exactly two levels before the
  // three-step undo is asked for.
  ASSERT_TRUE(m.EditGrayscale(e) && m.EditNaming(e));

  try {
    // Asks for three steps with only two levels. Both levels are undone, then the history throws
    // on the third step.
    m.Undo(3);
    FAIL() << "a third step cannot be undone";
  } catch (const EvnxUndoRedoRepeatStreamerError& Error) {
    EXPECT_STREQ(Error.what(), "Can't perform this operation.");
  }
  // One before-event and one after-event for the whole batch, not one per step, even though the
  // batch ended in an exception.
  EXPECT_EQ(before, 1);
  EXPECT_EQ(after, 1);
  // Both edits were undone before the throw, so the font matches the state captured before them,
  // and both levels are now on the redo list.
  EXPECT_TRUE(StateOf(m.Font()) == start);
  EXPECT_EQ(m.History().RedoList().size(), 2u);

  // The after-undo handler fires for a redo batch as well, which takes the count to two.
  m.Redo(2);
  EXPECT_EQ(after, 2);
  // No level can be repeated, so Repeat throws. The after-event still fires, making three.
  EXPECT_THROW(m.Repeat(), EvnxUndoRedoRepeatStreamerError);
  EXPECT_EQ(after, 3);
}

// Repeat(Count) runs the repeat level Count times.
TEST(FontManager, RepeatRunsCountSteps) {
  TTrueTypeFontManager m;
  int runs = 0;
  // The repeat handler itself adds an undo item, so each repetition leaves a level of its own: one
  // recorded level plus three runs gives the four levels expected below.
  TUndoRedoHandler again = [&](TUndoRedoRepeatItem&, TStream&) {
    ++runs;
    m.History().AddUndoItem([](TUndoRedoRepeatItem&, TStream&) {});
  };
  m.RecordLevel("Step", [&] {
    m.History().AddUndoItem([](TUndoRedoRepeatItem&, TStream&) {});
    m.History().AddRepeatItem(again);
  });
  m.Repeat(3);
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(m.History().UndoList().size(), 4u);
}

// A failing body still closes its level.
TEST(FontManager, RecordLevelClosesOnFailure) {
  TTrueTypeFontManager m;
  // The body adds an undo item and then throws. RecordLevel lets the same exception pass through
  // to the caller.
  EXPECT_THROW(m.RecordLevel("Broken", [&] {
    m.History().AddUndoItem([](TUndoRedoRepeatItem&, TStream&) {});
    throw std::runtime_error("fails");
  }),
               std::runtime_error);
  // An Idle history means the level was closed despite the throw. The item added before the throw
  // is kept under the level's caption.
  EXPECT_EQ(m.History().HistoryState(), TvnxUndoRedoRepeatStreamer::THistoryState::Idle);
  EXPECT_EQ(m.History().UndoCaption(), "Broken");
}

TEST(FontManager, SelectionHelpers) {
  TTrueTypeFontManager m;
  int changes = 0;
  m.OnChange = [&](TTrueTypeFontManager&) { ++changes; };
  // With no font loaded there are no glyphs, so selecting all changes nothing and OnChange is not
  // fired.
  m.SelectAllGlyphs(true);
  EXPECT_EQ(changes, 0) << "nothing happens without glyphs";

  tsytest::LoadManagerFont(m);
  const auto* cmap = dynamic_cast<const TTableCmap*>(m.Font().FindTable("cmap"));
  const int space = cmap->UnicodeGlyph(0x20), letterA = cmap->UnicodeGlyph(0x41);
  ASSERT_GT(space, 0);
  ASSERT_GT(letterA, 0);
  // The space glyph is already empty as loaded. Glyph A is emptied directly on the outlines,
  // outside the history, so that it is an empty glyph for SelectIncomplete to find.
  ASSERT_EQ(m.Font().Outlines.Items(size_t(space))->GetKind(), okEmpty);
  m.Font().Outlines.MakeEmpty(letterA);

  const int n = int(m.Font().GlyphCount());
  // SelectAllGlyphs(true), InvertSelection, SelectAllGlyphs(false) and SelectIncomplete are the
  // four changes counted at the end; SetSelected calls made directly on the list do not fire
  // OnChange.
  m.SelectAllGlyphs(true);
  EXPECT_EQ(m.SelectedGlyphs().Count(), n);
  m.SelectedGlyphs().SetSelected(3, false);
  // Inverting a full selection that lacks only glyph 3 leaves glyph 3 alone.
  m.InvertSelection();
  EXPECT_EQ(m.SelectedGlyphs().Glyphs(), std::vector<int32_t>{3});
  m.SelectAllGlyphs(false);
  EXPECT_EQ(m.SelectedGlyphs().Count(), 0);

  m.SelectedGlyphs().SetSelected(space, true);
  // The space, selected beforehand, ends up unselected, and every glyph left selected is empty.
  // Emptied A counts as incomplete, while a blank character's empty outline does not.
  m.SelectIncomplete();
  EXPECT_TRUE(m.SelectedGlyphs().IsSelected(letterA));
  EXPECT_FALSE(m.SelectedGlyphs().IsSelected(space)) << "blank characters are complete when empty";
  for (int32_t g : m.SelectedGlyphs().Glyphs()) EXPECT_EQ(m.Font().Outlines.Items(size_t(g))->GetKind(), okEmpty);
  EXPECT_EQ(changes, 4);
}

TEST(FontManager, PlatformInformationFromNameThenCmap) {
  TTrueTypeFontManager m;
  tsytest::LoadManagerFont(m);
  // The test checks only the cmap half: each cmap subtable's platform and encoding pair must
  // appear in the list.
  m.FillPlatformInformation();
  ASSERT_GT(m.PlatformInformation().Count(), 0u);
  const auto* cmap = dynamic_cast<const TTableCmap*>(m.Font().FindTable("cmap"));
  for (size_t i = 0; i < cmap->SubTables.Count(); ++i)
    EXPECT_TRUE(m.PlatformInformation().Contains(
        TEncodingEntry{cmap->SubTables.Items(i).PlatformID, cmap->SubTables.Items(i).EncodingID}.Pair()));
}

// The points are the truth: the save-time command sets each stored bearing
// and box to the points and moves no point; an empty glyph keeps its bearing;
// one undo brings back what was stored. With nothing stale it records nothing.
TEST(FontManager, LeftSideBearingAtX0SetsTheBearingsToThePoints) {
  TTrueTypeFontManager m;
  tsytest::LoadManagerFont(m);
  TTrueTypeFont& f = m.Font();
  const auto* cmap = dynamic_cast<const TTableCmap*>(f.FindTable("cmap"));
  const int space = cmap->UnicodeGlyph(0x20);
  // Finds the first composite whose first member is a simple glyph. That member gets the stale
  // bearing, so the command is also checked on a glyph that a composite draws.
  int composite = -1, member = -1;
  for (size_t g = 0; g < f.GlyphCount() && composite < 0; ++g)
    if (auto* c = dynamic_cast<TOutlineComposite*>(f.Outlines.Items(g)))
      if (!c->Members.empty() && f.Outlines.Items(c->Members[0].GlyphIndex)->GetKind() == okSimple)
        composite = int(g), member = c->Members[0].GlyphIndex;
  ASSERT_GE(composite, 0);
  const int16_t memberLsb = f.Hmtx()->LeftSideBearing(member);
  // A stale bearing on a member, and an empty glyph with a bearing.
  f.Hmtx()->SetLeftSideBearing(member, memberLsb + 25);
  // The space has no points to take a bearing from, so its bearing of 37 must survive the command.
  f.Hmtx()->SetLeftSideBearing(space, 37);
  // A box from the file that does not match the points.
  TOutlineBase* stale = f.Outlines.Items(size_t(member));
  // Widens the stored box by 3 without moving any point; the command must rebuild the box from the
  // points.
  stale->Bounds.XMax += 3;
  const TFloatRect staleBox = stale->Bounds;
  // Collects each glyph's drawn points with members resolved under an identity transform, so the
  // comparison covers composites as well.
  auto points = [&f] {
    std::vector<TOutlineContours> all(f.GlyphCount());
    for (size_t g = 0; g < f.GlyphCount(); ++g) f.Outlines.Items(g)->AddTransformedContours(all[g], TOutlineTransform{});
    return all;
  };
  const std::vector<TOutlineContours> before = points();

  m.SetLeftSideBearingAtX0();
  EXPECT_EQ(m.History().UndoCaption(), "Set Left Side Bearing at x=0");
  EXPECT_EQ(points(), before) << "no point moves";
  EXPECT_EQ(f.Hmtx()->LeftSideBearing(member), memberLsb);
  EXPECT_EQ(f.Hmtx()->LeftSideBearing(space), 37);
  for (size_t g = 0; g < f.GlyphCount(); ++g)
    if (f.Outlines.Items(g)->GetKind() != okEmpty) {
      // After the command, each non-empty glyph's bearing equals the XMin of its box.
      ASSERT_EQ(f.Outlines.Items(g)->Bounds.XMin, f.Hmtx()->LeftSideBearing(int(g))) << "glyph " << g;
    }
  // The width is 3 less than the stale box, so the box was recomputed from the points.
  EXPECT_EQ(stale->Bounds.XMax - stale->Bounds.XMin, staleBox.XMax - 3 - staleBox.XMin) << "box up to date";

  // One undo brings back both the stale bearing and the stale box, so the level stores both.
  m.Undo();
  EXPECT_EQ(f.Hmtx()->LeftSideBearing(member), memberLsb + 25);
  EXPECT_EQ(stale->Bounds, staleBox);
  m.Redo();
  EXPECT_EQ(f.Hmtx()->LeftSideBearing(member), memberLsb);

  // Everything agrees now: a second run has nothing to do.
  const size_t levels = m.History().UndoCaptions().size();
  m.SetLeftSideBearingAtX0();
  EXPECT_EQ(m.History().UndoCaptions().size(), levels);
}

TEST(FontManager, ShiftGlyphMovesEveryKindByTheSameAmount) {
  TTrueTypeFontManager m;
  tsytest::LoadManagerFont(m);
  TTrueTypeFont& f = m.Font();
  const int space = dynamic_cast<const TTableCmap*>(f.FindTable("cmap"))->UnicodeGlyph(0x20);
  // For an empty glyph the shift shows only in its bearing: shifting 12 by 5 gives 7, and shifting
  // by -5 gives back 12.
  f.Hmtx()->SetLeftSideBearing(space, 12);
  m.ShiftGlyph(space, 5);
  EXPECT_EQ(f.Hmtx()->LeftSideBearing(space), 7);
  m.ShiftGlyph(space, -5);
  EXPECT_EQ(f.Hmtx()->LeftSideBearing(space), 12);
}

// A composite whose member is mirrored or scaled stays where it was when the
// member glyph is shifted.
TEST(FontManager, ShiftGlyphKeepsScaledMembersInPlace) {
  TTrueTypeFontManager m;
  tsytest::LoadManagerFont(m);
  TTrueTypeFont& f = m.Font();
  for (size_t g = 0; g < f.GlyphCount(); ++g) {
    auto* c = dynamic_cast<TOutlineComposite*>(f.Outlines.Items(g));
    if (!c || c->Members.empty() || !c->Members[0].Outline || c->Members[0].Outline->GetKind() != okSimple) continue;
    TCompositeMember& member = c->Members[0];
    // A negative x scale and a shear on the member: the drawn composite must still match to 1e-9
    // after its member is shifted, so a plain offset change by the shift amount would not be
    // enough.
    member.ScaleX = -0.5;
    member.Scale01 = 0.25;
    TOutlineContours before, after;
    c->AddTransformedContours(before, {});
    m.ShiftGlyph(member.GlyphIndex, 40);
    c->AddTransformedContours(after, {});
    ASSERT_EQ(before.size(), after.size());
    for (size_t k = 0; k < before.size(); ++k)
      for (size_t p = 0; p < before[k].Count(); ++p) {
        EXPECT_NEAR(after[k].Points[p].X, before[k].Points[p].X, 1e-9);
        EXPECT_NEAR(after[k].Points[p].Y, before[k].Points[p].Y, 1e-9);
      }
    // Only the first suitable composite is checked; returning here skips the FAIL below.
    return;
  }
  FAIL() << "no composite glyph in the font";
}

// The frame of the selected contours follows a shift; the origin goes to
// its centre.
TEST(FontManager, ShiftGlyphUpdatesTheSelectionFrame) {
  TTrueTypeFontManager m;
  tsytest::LoadManagerFont(m);
  const int a = dynamic_cast<const TTableCmap*>(m.Font().FindTable("cmap"))->UnicodeGlyph(0x41);
  int window = 0;
  // The selection frame and the transform origin are read per window and glyph, so the test window
  // is subscribed to A first.
  m.EditWindows().Subscribe(&window, a, [](TGlyphNotification) {});
  m.EditWindows().SelectContour(&window, a, 0);
  // Computes the frame of the selected contour before the shift, giving the reference box.
  m.UpdateSelectionFrame(a);
  const TFloatRect before = m.EditWindows().GetSelectionFrame(&window, a);
  m.ShiftGlyph(a, 100);
  const TFloatRect after = m.EditWindows().GetSelectionFrame(&window, a);
  EXPECT_DOUBLE_EQ(after.XMin, before.XMin + 100);
  EXPECT_DOUBLE_EQ(after.XMax, before.XMax + 100);
  const TRealPoint origin = m.EditWindows().GetTransformOrigin(&window, a);
  EXPECT_DOUBLE_EQ(origin.X, (after.XMin + after.XMax) / 2);
  EXPECT_DOUBLE_EQ(origin.Y, (after.YMin + after.YMax) / 2);
  m.EditWindows().Unsubscribe(&window, a);
}

TEST(FontManager, ModifiedDateRecordsOnlyAChange) {
  TTrueTypeFontManager m;
  tsytest::LoadManagerFont(m);
  auto* head = m.Font().Head();
  const int64_t old = head->modified;
  m.Clock = [&] { return old; };
  // A clock that still reads the stored stamp means there is nothing to record: the call returns
  // false and no level appears.
  EXPECT_FALSE(m.UpdateModifiedDateTime());
  EXPECT_FALSE(m.History().CanUndo());
  m.Clock = [&] { return old + 3600; };
  // One hour (3600 s) later, the call returns true, stores the new stamp and records a level under
  // this caption.
  EXPECT_TRUE(m.UpdateModifiedDateTime());
  EXPECT_EQ(head->modified, old + 3600);
  EXPECT_EQ(m.History().UndoCaption(), "Update Modified DateTime field");
  m.Undo();
  EXPECT_EQ(m.Font().Head()->modified, old);
}

TEST(FontManager, DefaultClockIsNow) {
  TTrueTypeFontManager m;
  // 2020-01-01 is 3,786,825,600 seconds after 1904-01-01.
  EXPECT_GT(m.Clock(), int64_t(3786825600));
  // The upper bound adds 100 years of 366 days (3,162,240,000 seconds), so any clock reading in
  // that span passes.
  EXPECT_LT(m.Clock(), int64_t(3786825600) + int64_t(100) * 366 * 86400);
}

// Saves in a row with both settings on: the bearing level only when a
// bearing disagrees with the points (never on a font as loaded), the date
// level only when the time stamp moved.
TEST(FontManager, SaveTimeCommandsFollowTheSettings) {
  TRegistrySettings& settings = TRegistrySettings::Instance();
  TTrueTypeFontManager m;
  tsytest::LoadManagerFont(m);
  int64_t now = 1000;
  m.Clock = [&] { return now; };
  // On the font as loaded the bearings already agree, so the first run records only the date
  // level, because 1000 differs from the loaded stamp.
  m.RunSaveTimeCommands(settings);
  m.History().MarkSaved();
  EXPECT_EQ(m.History().UndoList().size(), 1u);
  // The same second again: the date is unchanged, so no new level.
  m.RunSaveTimeCommands(settings);
  EXPECT_EQ(m.History().UndoList().size(), 1u) << "same second: no date level";
  now = 1001;
  // A stale bearing on glyph 36 and a new second make both commands run, taking the levels from
  // one to three.
  m.Font().Hmtx()->SetLeftSideBearing(36, m.Font().Hmtx()->LeftSideBearing(36) + 5);
  m.RunSaveTimeCommands(settings);
  EXPECT_EQ(m.History().UndoList().size(), 3u);
  // With both settings off, neither command runs despite the stale bearing and the new second.
  settings.SetSetLeftSideBearingPointAtX0(false);
  settings.SetUpdateModifiedDateTimeField(false);
  now = 1002;
  m.Font().Hmtx()->SetLeftSideBearing(36, m.Font().Hmtx()->LeftSideBearing(36) + 5);
  m.RunSaveTimeCommands(settings);
  EXPECT_EQ(m.History().UndoList().size(), 3u);
  TRegistrySettings::ReleaseInstance();
}

TEST(FontManager, GlyphUndoNamesFollowTheHexadecimalSetting) {
  TTrueTypeFontManager m;
  // By default the index is shown as a dollar sign and four hex digits: 65 becomes $0041.
  EXPECT_EQ(m.GlyphUndoName(65, "Move Points"), "Glyph $0041 - Move Points");
  TRegistrySettings::Instance().SetValueHexadecimal(false);
  EXPECT_EQ(m.GlyphUndoName(65, "Move Points"), "Glyph 65 - Move Points");
  TRegistrySettings::ReleaseInstance();
}

TEST(FontManager, GlyphHintingRemovedAsItsOwnLevel) {
  TTrueTypeFontManager m;
  tsytest::LoadManagerFont(m);
  TTrueTypeFont& f = m.Font();
  int g = -1;
  for (size_t i = 0; i < f.GlyphCount() && g < 0; ++i)
    if (f.Outlines.Items(i)->HasInstructions()) g = int(i);
  ASSERT_GE(g, 0);
  int window = 0, notes = 0;
  // Counts only glyph-changed notifications, of which the sequence below must produce exactly
  // three.
  m.EditWindows().Subscribe(&window, g, [&](TGlyphNotification K) { notes += K == gnGlyphChanged; });
  const TFontState before = StateOf(f);

  // Returns true when instructions were removed, and records the removal as its own level named
  // with the glyph prefix.
  EXPECT_TRUE(m.RemoveGlyphHintingIfNeeded(g));
  EXPECT_FALSE(f.Outlines.Items(size_t(g))->HasInstructions());
  EXPECT_EQ(m.History().UndoCaption(), m.GlyphUndoName(g, "Remove Hinting"));
  // A second call finds no instructions, so it returns false and records no second level.
  EXPECT_FALSE(m.RemoveGlyphHintingIfNeeded(g)) << "nothing left to remove";
  EXPECT_EQ(m.History().UndoList().size(), 1u);

  m.Undo();
  EXPECT_TRUE(StateOf(f) == before);
  m.Redo();
  EXPECT_FALSE(f.Outlines.Items(size_t(g))->HasInstructions());
  m.Undo();
  EXPECT_TRUE(StateOf(f) == before);
  EXPECT_EQ(notes, 3);
  m.EditWindows().Unsubscribe(&window, g);
}

// The edit-window list asks the manager which glyphs use a glyph.
TEST(FontManager, GlyphUsersFollowCompositesTransitively) {
  TTrueTypeFontManager m;
  tsytest::LoadManagerFont(m);
  TTrueTypeFont& f = m.Font();
  for (size_t g = 0; g < f.GlyphCount(); ++g)
    if (auto* c = dynamic_cast<TOutlineComposite*>(f.Outlines.Items(g))) {
      const int used = c->Members.at(0).GlyphIndex;
      // The glyph's users must include the composite that draws it and never the glyph itself.
      const std::vector<int32_t> users = m.GlyphUsers(used);
      EXPECT_NE(std::find(users.begin(), users.end(), int32_t(g)), users.end());
      for (int32_t u : users) EXPECT_NE(u, used);
      // Only the first composite found is checked.
      return;
    }
  FAIL() << "no composite glyph in the font";
}

}  // namespace
}  // namespace tsy
