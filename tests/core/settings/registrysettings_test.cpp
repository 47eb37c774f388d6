// The settings store over the in-memory backend: defaults, types, damaged
// values, errors, migration, window placement and the platform list.
#include "settings/registrysettings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <thread>
#include <variant>

#include "fontfile/fonttable.h"

#include "settings/platforminformation.h"
#include "settings/windowposition.h"

namespace tsy {
namespace {

using S = TRegistrySettings;
using V = std::variant<bool, int32_t, std::string, double>;

// Gives each test its own in-memory backend and a settings object over it. Backend is declared
// before Settings, so it is built first and Settings{Backend} never sees an empty pointer;
// swapping the two members would break every test. The program folder is set in the constructor
// because several folder defaults in the table below are derived from it, one with a trailing
// slash and one with the Transform subfolder appended.
struct TStoreFixture : ::testing::Test {
  std::shared_ptr<TMemorySettingsBackend> Backend = std::make_shared<TMemorySettingsBackend>();
  TRegistrySettings Settings{Backend};
  // Must run before any getter: a getter that finds no value writes its default, so a folder
  // default read earlier would be stored from an unset folder and later reads would return that
  // stored value.
  TStoreFixture() { Settings.SetProgramFolder("/opt/tessary"); }
  // Builds the full value path under the fixed version root; for example, Key("Grid") is the root
  // followed by "/Grid". The migration test below uses a sibling root that differs only in the
  // version part.
  std::string Key(const std::string& Sub) { return "Software/Varnel/Tessary/5.0/" + Sub; }
};

// Produces the raw 8-byte form in which the store keeps reals. Tests also use it to plant damaged
// reals such as 0.0 and NaN directly in the backend.
std::vector<uint8_t> DoubleBytes(double D) {
  std::vector<uint8_t> b(8);
  std::memcpy(b.data(), &D, 8);  // the build hosts are little-endian
  return b;
}

// The stored form a default must take: booleans and integers as DWORDs,
// reals as 8 raw bytes, strings as text.
TSettingValue StoredForm(const V& Value) {
  // Booleans become DWORD 1 or 0. Integers are cast to uint32_t, which keeps the bit pattern, so a
  // default of -1 (the PreviewPos values) is compared as the all-ones DWORD. Anything not matched
  // by the three checks must be the double alternative, which std::get then extracts.
  if (auto* b = std::get_if<bool>(&Value)) return TSettingValue::FromDWord(*b ? 1 : 0);
  if (auto* i = std::get_if<int32_t>(&Value)) return TSettingValue::FromDWord(static_cast<uint32_t>(*i));
  if (auto* s = std::get_if<std::string>(&Value)) return TSettingValue::FromString(*s);
  return TSettingValue::FromBinary(DoubleBytes(std::get<double>(Value)));
}

// One row per setting: Key is the section under the root, Name is the value name, and Get reads
// through the public getter. Wrapping the result in the variant V makes the comparison with
// Default check the type as well as the value, so a getter returning int32_t 0 where bool false is
// expected fails.
struct TSettingCase {
  const char* Key;
  const char* Name;
  V Default;
  std::function<V(S&)> Get;
};

// Built once as a function-local static and shared by every test. Section and value names do not
// always match getter names (GuideLines/Color is read by GuideLineColor, Find/TabIndex by
// FindTabIndex), so each row spells out both. No two rows may share a section and value name, or
// the count check in the next test goes wrong.
const std::vector<TSettingCase>& AllSettings() {
  static const std::vector<TSettingCase> cases = {
      {"Options", "IgnoreUnsupportedTables", false, [](S& s) -> V { return s.IgnoreUnsupportedTables(); }},
      {"Options", "IgnoreHintingData", false, [](S& s) -> V { return s.IgnoreHintingData(); }},
      {"Options", "RemoveDSIGTable", false, [](S& s) -> V { return s.RemoveDSIGTable(); }},
      {"Options", "RemoveLTSHTable", true, [](S& s) -> V { return s.RemoveLTSHTable(); }},
      {"Options", "RemoveVDMXTable", true, [](S& s) -> V { return s.RemoveVDMXTable(); }},
      {"Options", "RemoveHdmxTable", true, [](S& s) -> V { return s.RemoveHdmxTable(); }},
      {"Options", "ValueHexadecimal", true, [](S& s) -> V { return s.ValueHexadecimal(); }},
      {"Options", "AutoFitGlyphInWindow", true, [](S& s) -> V { return s.AutoFitGlyphInWindow(); }},
      {"Options", "DefaultZoomFactor", 0.1, [](S& s) -> V { return s.DefaultZoomFactor(); }},
      {"Options", "AlwaysCreateBackupCopy", false, [](S& s) -> V { return s.AlwaysCreateBackupCopy(); }},
      {"Options", "CompressHmtxTable", true, [](S& s) -> V { return s.CompressHmtxTable(); }},
      {"Options", "CompressNameTable", true, [](S& s) -> V { return s.CompressNameTable(); }},
      {"Options", "RecalcGlyphBoundingBoxes", false, [](S& s) -> V { return s.RecalcGlyphBoundingBoxes(); }},
      {"Options", "UpdateModifiedDateTimeField", true, [](S& s) -> V { return s.UpdateModifiedDateTimeField(); }},
      {"Options", "RecalcAverageCharWidth", true, [](S& s) -> V { return s.RecalcAverageCharWidth(); }},
      {"Options", "ExcludeMonospacedFonts", true, [](S& s) -> V { return s.ExcludeMonospacedFonts(); }},
      {"Options", "LongAlignedLocalOffsets", true, [](S& s) -> V { return s.LongAlignedLocalOffsets(); }},
      {"Options", "SetLeftSideBearingPointAtX0", true, [](S& s) -> V { return s.SetLeftSideBearingPointAtX0(); }},
      {"Options", "AutoNamingUseFontRevision", true, [](S& s) -> V { return s.AutoNamingUseFontRevision(); }},
      {"Options", "DefaultNamingCopyrightIncluded", true, [](S& s) -> V { return s.DefaultNamingCopyrightIncluded(); }},
      {"Options", "DefaultNamingCopyrightText", std::string("Typeface \xC2\xA9 <your company>. <year>. All Rights Reserved"), [](S& s) -> V { return s.DefaultNamingCopyrightText(); }},
      {"Options", "DefaultNamingTrademarkIncluded", false, [](S& s) -> V { return s.DefaultNamingTrademarkIncluded(); }},
      {"Options", "DefaultNamingTrademarkText", std::string("<font family>\xC2\xAE Trademark of <your company>."), [](S& s) -> V { return s.DefaultNamingTrademarkText(); }},
      {"Options", "DefaultNamingFontDesignerIncluded", false, [](S& s) -> V { return s.DefaultNamingFontDesignerIncluded(); }},
      {"Options", "DefaultNamingFontDesignerText", std::string(), [](S& s) -> V { return s.DefaultNamingFontDesignerText(); }},
      {"Options", "DefaultNamingFontDesignerLinkIncluded", false, [](S& s) -> V { return s.DefaultNamingFontDesignerLinkIncluded(); }},
      {"Options", "DefaultNamingFontDesignerLinkText", std::string("http://www.example.com/fontdesigner.html"), [](S& s) -> V { return s.DefaultNamingFontDesignerLinkText(); }},
      {"Options", "DefaultNamingLicenseAgreementIncluded", false, [](S& s) -> V { return s.DefaultNamingLicenseAgreementIncluded(); }},
      {"Options", "DefaultNamingLicenseAgreementText", std::string(), [](S& s) -> V { return s.DefaultNamingLicenseAgreementText(); }},
      {"Options", "DefaultNamingLicenseAgreementLinkIncluded", false, [](S& s) -> V { return s.DefaultNamingLicenseAgreementLinkIncluded(); }},
      {"Options", "DefaultNamingLicenseAgreementLinkText", std::string("http://www.example.com/licenseagreement.html"), [](S& s) -> V { return s.DefaultNamingLicenseAgreementLinkText(); }},
      {"Interface Settings", "OverviewSingleWidth", int32_t(62), [](S& s) -> V { return s.OverviewSingleWidth(); }},
      {"Interface Settings", "OverviewSingleHeight", int32_t(55), [](S& s) -> V { return s.OverviewSingleHeight(); }},
      {"Interface Settings", "OverviewUseColor", true, [](S& s) -> V { return s.OverviewUseColor(); }},
      {"Interface Settings", "OverviewShowCaption", true, [](S& s) -> V { return s.OverviewShowCaption(); }},
      {"Interface Settings", "OverviewShowSample", true, [](S& s) -> V { return s.OverviewShowSample(); }},
      {"Interface Settings", "OverviewSampleFont", std::string("Arial"), [](S& s) -> V { return s.OverviewSampleFont(); }},
      {"Interface Settings", "OverviewSmoothGlyphs", true, [](S& s) -> V { return s.OverviewSmoothGlyphs(); }},
      {"Interface Settings", "Appearance", int32_t(0), [](S& s) -> V { return s.Appearance(); }},
      {"Interface Settings", "GlyphCaptionType", int32_t(0), [](S& s) -> V { return s.GlyphCaptionType(); }},
      {"Interface Settings", "OverviewUndoLimitMaxCount", int32_t(0), [](S& s) -> V { return s.OverviewUndoLimitMaxCount(); }},
      {"Interface Settings", "OverviewUndoLimitMaxSize", int32_t(0), [](S& s) -> V { return s.OverviewUndoLimitMaxSize(); }},
      {"Interface Settings", "SampleSingleWidth", int32_t(62), [](S& s) -> V { return s.SampleSingleWidth(); }},
      {"Interface Settings", "SampleSingleHeight", int32_t(55), [](S& s) -> V { return s.SampleSingleHeight(); }},
      {"Interface Settings", "SampleFileName", std::string(), [](S& s) -> V { return s.SampleFileName(); }},
      {"Interface Settings", "ChildWindowState", int32_t(0), [](S& s) -> V { return s.ChildWindowState(); }},
      {"Interface Settings", "OpenDialogInitialDir", std::string("/opt/tessary/"), [](S& s) -> V { return s.OpenDialogInitialDir(); }},
      {"Interface Settings", "OpenDialogInitialDirTransform", std::string("/opt/tessary/Transform"), [](S& s) -> V { return s.OpenDialogInitialDirTransform(); }},
      {"Interface Settings", "OpenDialogInitialDirImportImage", std::string("/opt/tessary/"), [](S& s) -> V { return s.OpenDialogInitialDirImportImage(); }},
      {"Interface Settings", "OpenDialogInitialDirNamingField", std::string("/opt/tessary/"), [](S& s) -> V { return s.OpenDialogInitialDirNamingField(); }},
      {"Interface Settings", "OpenDialogInitialDirAutoKerning", std::string("/opt/tessary/"), [](S& s) -> V { return s.OpenDialogInitialDirAutoKerning(); }},
      {"Interface Settings", "OpenDialogInitialDirExtractFromTTC", std::string("/opt/tessary/"), [](S& s) -> V { return s.OpenDialogInitialDirExtractFromTTC(); }},
      {"Preview", "PreviewSampleText", std::string("Varnel \\00A9"), [](S& s) -> V { return s.PreviewSampleText(); }},
      {"Preview", "PreviewSampleFontSize", int32_t(32), [](S& s) -> V { return s.PreviewSampleFontSize(); }},
      {"Preview", "PreviewSampleUseKerning", true, [](S& s) -> V { return s.PreviewSampleUseKerning(); }},
      {"Preview", "ShowToolbarWindowPreview", true, [](S& s) -> V { return s.ShowToolbarWindowPreview(); }},
      {"Preview", "PreviewFontSize", int32_t(24), [](S& s) -> V { return s.PreviewFontSize(); }},
      {"Preview", "PreviewPosLeft", int32_t(-1), [](S& s) -> V { return s.PreviewPosLeft(); }},
      {"Preview", "PreviewPosTop", int32_t(-1), [](S& s) -> V { return s.PreviewPosTop(); }},
      {"Preview", "PreviewPosWidth", int32_t(-1), [](S& s) -> V { return s.PreviewPosWidth(); }},
      {"Preview", "PreviewPosHeight", int32_t(-1), [](S& s) -> V { return s.PreviewPosHeight(); }},
      {"Glyph Edit Window", "ShowConnectionsBetweenPoints", false, [](S& s) -> V { return s.ShowConnectionsBetweenPoints(); }},
      {"Glyph Edit Window", "FilledOutline", true, [](S& s) -> V { return s.FilledOutline(); }},
      {"Glyph Edit Window", "ShowFirstAndLastPointIndicators", false, [](S& s) -> V { return s.ShowFirstAndLastPointIndicators(); }},
      {"Glyph Edit Window", "ShowToolbarWindowTransformation", true, [](S& s) -> V { return s.ShowToolbarWindowTransformation(); }},
      {"Glyph Edit Window", "ShowToolbarWindowBackground", true, [](S& s) -> V { return s.ShowToolbarWindowBackground(); }},
      {"Grid", "ShowGrid", true, [](S& s) -> V { return s.ShowGrid(); }},
      {"Grid", "GridDistance", int32_t(100), [](S& s) -> V { return s.GridDistance(); }},
      {"Grid", "GridDistancePixels", int32_t(16), [](S& s) -> V { return s.GridDistancePixels(); }},
      {"Grid", "GridColor", int32_t(0x00FFA6A6), [](S& s) -> V { return s.GridColor(); }},
      {"Grid", "GridLineStyle", int32_t(0), [](S& s) -> V { return s.GridLineStyle(); }},
      {"Grid", "ShowFixedGridLines", true, [](S& s) -> V { return s.ShowFixedGridLines(); }},
      {"Grid", "FixedGridColor", int32_t(255), [](S& s) -> V { return s.FixedGridColor(); }},
      {"Grid", "FixedGridLineStyle", int32_t(0), [](S& s) -> V { return s.FixedGridLineStyle(); }},
      {"Grid", "ShowBearings", true, [](S& s) -> V { return s.ShowBearings(); }},
      {"Grid", "SnapToGrid", false, [](S& s) -> V { return s.SnapToGrid(); }},
      {"Grid", "ShowUserDefinedGuidelines", true, [](S& s) -> V { return s.ShowUserDefinedGuidelines(); }},
      {"Grid", "SnapToUserDefinedGuidelines", false, [](S& s) -> V { return s.SnapToUserDefinedGuidelines(); }},
      {"Grid", "LockUserDefinedGuidelines", false, [](S& s) -> V { return s.LockUserDefinedGuidelines(); }},
      {"GuideLines", "Color", int32_t(0), [](S& s) -> V { return s.GuideLineColor(); }},
      {"GuideLines", "LineStyle", int32_t(0), [](S& s) -> V { return s.GuideLineStyle(); }},
      {"Validation", "EnableGlyphProblemDetection", true, [](S& s) -> V { return s.EnableGlyphProblemDetection(); }},
      {"Validation", "ShowIntersections", true, [](S& s) -> V { return s.ShowIntersections(); }},
      {"Validation", "ShowWarningPoints", true, [](S& s) -> V { return s.ShowWarningPoints(); }},
      {"Validation", "ValidationMaxNumberOfPoints", int32_t(400), [](S& s) -> V { return s.ValidationMaxNumberOfPoints(); }},
      {"Validation", "ValidationMaxNumberOfContours", int32_t(40), [](S& s) -> V { return s.ValidationMaxNumberOfContours(); }},
      {"Validation", "ValidationMaxNumberOfCompositeGlyphMembers", int32_t(20), [](S& s) -> V { return s.ValidationMaxNumberOfCompositeGlyphMembers(); }},
      {"Validation", "LocalExtremeCoordinatesDetection", false, [](S& s) -> V { return s.LocalExtremeCoordinatesDetection(); }},
      {"Validation", "DiagonalRedundantOnCurvePointsDetection", false, [](S& s) -> V { return s.DiagonalRedundantOnCurvePointsDetection(); }},
      {"Validation", "MaximumRedundantOnCurvePointsDistance", 0.8, [](S& s) -> V { return s.MaximumRedundantOnCurvePointsDistance(); }},
      {"Validation", "DiagonalRedundantOffCurvePointsDetection", false, [](S& s) -> V { return s.DiagonalRedundantOffCurvePointsDetection(); }},
      {"Validation", "MaximumRedundantOffCurvePointsDistance", 0.2, [](S& s) -> V { return s.MaximumRedundantOffCurvePointsDistance(); }},
      {"Validation", "TestDuplicateComponents", true, [](S& s) -> V { return s.TestDuplicateComponents(); }},
      {"Validation", "TestEmptyComponents", true, [](S& s) -> V { return s.TestEmptyComponents(); }},
      {"Validation", "TestDuplicateContours", true, [](S& s) -> V { return s.TestDuplicateContours(); }},
      {"Validation", "TestContoursWithOneOrTwoPoints", true, [](S& s) -> V { return s.TestContoursWithOneOrTwoPoints(); }},
      {"Validation", "TestOffCurveExtremeCoordinates", true, [](S& s) -> V { return s.TestOffCurveExtremeCoordinates(); }},
      {"Validation", "TestRedundantPoints", true, [](S& s) -> V { return s.TestRedundantPoints(); }},
      {"Validation", "TestDuplicateKnots", true, [](S& s) -> V { return s.TestDuplicateKnots(); }},
      {"Validation", "TestIntersectingCoordinates", true, [](S& s) -> V { return s.TestIntersectingCoordinates(); }},
      {"Validation", "TestContoursWithIncorrectDirection", true, [](S& s) -> V { return s.TestContoursWithIncorrectDirection(); }},
      {"Validation", "TestFixDetectedProblems", false, [](S& s) -> V { return s.TestFixDetectedProblems(); }},
      {"ImportImage", "ImportMode", int32_t(0), [](S& s) -> V { return s.ImportMode(); }},
      {"ImportImage", "BitmapPositionOrigin", int32_t(6), [](S& s) -> V { return s.BitmapPositionOrigin(); }},
      {"ImportImage", "BitmapPositionType", int32_t(1), [](S& s) -> V { return s.BitmapPositionType(); }},
      {"ImportImage", "GlyphPositionX", int32_t(0), [](S& s) -> V { return s.GlyphPositionX(); }},
      {"ImportImage", "GlyphPositionY", int32_t(0), [](S& s) -> V { return s.GlyphPositionY(); }},
      {"ImportImage", "InvertBitmap", false, [](S& s) -> V { return s.InvertBitmap(); }},
      {"Warn", "WarnBeforeSortingGlyphs", true, [](S& s) -> V { return s.WarnBeforeSortingGlyphs(); }},
      {"Warn", "WarnBeforeActivatingFixFeature", true, [](S& s) -> V { return s.WarnBeforeActivatingFixFeature(); }},
      {"Warn", "WarnBeforeActivatingRemoveFeature", true, [](S& s) -> V { return s.WarnBeforeActivatingRemoveFeature(); }},
      {"Warn", "WarnBeforeExecutingGlyphTransformProgram", true, [](S& s) -> V { return s.WarnBeforeExecutingGlyphTransformProgram(); }},
      {"Install", "InstallFontsInFontsFolder", true, [](S& s) -> V { return s.InstallFontsInFontsFolder(); }},
      {"Tip of the Day", "CurrentTip", int32_t(0), [](S& s) -> V { return s.CurrentTip(); }},
      {"Tip of the Day", "ShowTipOnStartup", true, [](S& s) -> V { return s.ShowTipOnStartup(); }},
      {"ImportImage", "Erode", int32_t(0), [](S& s) -> V { return s.Erode(); }},
      {"ImportImage", "SmoothFilter", int32_t(1), [](S& s) -> V { return s.SmoothFilter(); }},
      {"ImportImage", "Threshold", int32_t(192), [](S& s) -> V { return s.Threshold(); }},
      {"ImportImage", "MinimumPointsInCountour", int32_t(6), [](S& s) -> V { return s.MinimumPointsInCountour(); }},
      {"ImportImage", "Multiplier", 4.0, [](S& s) -> V { return s.Multiplier(); }},
      {"Find", "TabIndex", int32_t(0), [](S& s) -> V { return s.FindTabIndex(); }},
      {"Find", "PlatformID", int32_t(3), [](S& s) -> V { return s.FindPlatformID(); }},
      {"Find", "PlatformSpecificEncodingID", int32_t(1), [](S& s) -> V { return s.FindPlatformSpecificEncodingID(); }},
      {"Find", "FindLanguageID", int32_t(1033), [](S& s) -> V { return s.FindLanguageID(); }},
  };
  // Returns a reference to the static, which stays valid for the rest of the program.
  return cases;
}

// Runs every getter on an empty store. The first call must return the default and, as a side
// effect, write it in its stored form. The second call then reads that stored value, so a mismatch
// between write and read encodings shows up here.
TEST_F(TStoreFixture, EverySettingReadsItsDefaultAndStoresIt) {
  for (const TSettingCase& c : AllSettings()) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(c.Get(Settings), c.Default);
    const std::optional<TSettingValue> stored = Backend->Peek(Key(c.Key), c.Name);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(*stored, StoredForm(c.Default));
    EXPECT_EQ(c.Get(Settings), c.Default);  // read back from the store this time
  }
  // The store must hold exactly one value per row. A getter that writes an extra value, or writes
  // under a different section or name than its row says, changes this count.
  EXPECT_EQ(Backend->ValueCount(), AllSettings().size());
}

// A single case of the rule above: reading an absent boolean creates it as DWORD 1.
TEST_F(TStoreFixture, ShowGridOnAnEmptyStore) {
  EXPECT_TRUE(Settings.ShowGrid());
  EXPECT_EQ(Backend->Peek(Key("Grid"), "ShowGrid"), TSettingValue::FromDWord(1));
}

// Setters and getters agree for each stored shape: bool, a positive and a negative integer, a
// UTF-8 string and a real.
TEST_F(TStoreFixture, WrittenValuesAreReadBack) {
  Settings.SetShowGrid(false);
  Settings.SetGridDistance(250);
  Settings.SetPreviewPosLeft(-20);
  Settings.SetOverviewSampleFont("DejaVu Sans \xC3\xA9");
  Settings.SetDefaultZoomFactor(2.5);
  EXPECT_FALSE(Settings.ShowGrid());
  EXPECT_EQ(Settings.GridDistance(), 250);
  EXPECT_EQ(Settings.PreviewPosLeft(), -20);
  EXPECT_EQ(Settings.OverviewSampleFont(), "DejaVu Sans \xC3\xA9");
  EXPECT_EQ(Settings.DefaultZoomFactor(), 2.5);
  // Any non-zero DWORD is true.
  Backend->Put(Key("Grid"), "SnapToGrid", TSettingValue::FromDWord(7));
  EXPECT_TRUE(Settings.SnapToGrid());
  // Deleting removes the value from the backend; the next read finds nothing and writes the
  // default 100 again.
  Settings.DeleteSettingValue(Key("Grid"), "GridDistance");
  EXPECT_FALSE(Backend->Peek(Key("Grid"), "GridDistance").has_value());
  EXPECT_EQ(Settings.GridDistance(), 100);
}

// Small or negative sizes are raised silently to a floor, 32 for width and 24 for height, while
// in-range values pass through. Compare the damaged-value test, where a width of 100000 throws
// instead. All cases share one store, and each Put overwrites the value left by the previous case.
TEST_F(TStoreFixture, OverviewCellSizesHaveAFloor) {
  struct Case {
    const char* Name;
    int32_t Stored, Read;
  };
  for (const Case c : {Case{"OverviewSingleWidth", 10, 32}, Case{"OverviewSingleWidth", 40, 40},
                       Case{"OverviewSingleWidth", -5, 32}, Case{"OverviewSingleHeight", 0, 24},
                       Case{"OverviewSingleHeight", 30, 30}}) {
    // Traces by the stored number, because the same name occurs in several cases.
    SCOPED_TRACE(c.Stored);
    // The uint32_t cast plants -5 as its two's-complement DWORD, which shows the getter treats the
    // value as signed when applying the floor.
    Backend->Put(Key("Interface Settings"), c.Name, TSettingValue::FromDWord(uint32_t(c.Stored)));
    // Chooses the getter from the case name, because Case carries no reader function.
    const int32_t read = std::string(c.Name) == "OverviewSingleWidth" ? Settings.OverviewSingleWidth()
                                                                       : Settings.OverviewSingleHeight();
    EXPECT_EQ(read, c.Read);
  }
}

// A damaged value raises the read error once and is replaced by the default,
// so the next read works.
TEST_F(TStoreFixture, DamagedValuesReportOnceAndFallBackToTheDefault) {
  // Same fields as TSettingCase, but with Get placed before Default, so initialisers below follow
  // that order.
  struct Case {
    const char* Key;
    const char* Name;
    TSettingValue Stored;
    std::function<V(S&)> Get;
    V Default;
  };
  // Each row plants one kind of damage: the wrong type (a string for a DWORD, a DWORD for a string
  // or a real), a value out of the getter's range (zero, negative, too large, or a caption type of
  // 6), a binary of 4 bytes instead of 8, or a real that is zero or NaN. Several rows hit the same
  // value in turn and rely on each Put replacing what the previous row left.
  const Case cases[] = {
      {"Grid", "ShowGrid", TSettingValue::FromString("yes"), [](S& s) -> V { return s.ShowGrid(); }, true},
      {"Grid", "GridDistance", TSettingValue::FromString("100"), [](S& s) -> V { return s.GridDistance(); },
       int32_t(100)},
      {"Grid", "GridDistance", TSettingValue::FromDWord(0), [](S& s) -> V { return s.GridDistance(); }, int32_t(100)},
      {"Grid", "GridDistance", TSettingValue::FromDWord(uint32_t(-50)), [](S& s) -> V { return s.GridDistance(); },
       int32_t(100)},
      {"Grid", "GridDistancePixels", TSettingValue::FromDWord(0), [](S& s) -> V { return s.GridDistancePixels(); },
       int32_t(16)},
      {"Interface Settings", "GlyphCaptionType", TSettingValue::FromDWord(6),
       [](S& s) -> V { return s.GlyphCaptionType(); }, int32_t(0)},
      {"Interface Settings", "OverviewUndoLimitMaxSize", TSettingValue::FromDWord(3000000),
       [](S& s) -> V { return s.OverviewUndoLimitMaxSize(); }, int32_t(0)},
      {"Interface Settings", "OverviewSingleWidth", TSettingValue::FromDWord(100000),
       [](S& s) -> V { return s.OverviewSingleWidth(); }, int32_t(62)},
      {"Interface Settings", "OverviewSampleFont", TSettingValue::FromDWord(1),
       [](S& s) -> V { return s.OverviewSampleFont(); }, std::string("Arial")},
      {"Options", "DefaultZoomFactor", TSettingValue::FromBinary({0, 0, 0x80, 0x3F}),
       [](S& s) -> V { return s.DefaultZoomFactor(); }, 0.1},
      {"Options", "DefaultZoomFactor", TSettingValue::FromBinary(DoubleBytes(0.0)),
       [](S& s) -> V { return s.DefaultZoomFactor(); }, 0.1},
      {"Options", "DefaultZoomFactor", TSettingValue::FromBinary(DoubleBytes(std::nan(""))),
       [](S& s) -> V { return s.DefaultZoomFactor(); }, 0.1},
      {"Validation", "MaximumRedundantOnCurvePointsDistance", TSettingValue::FromDWord(1),
       [](S& s) -> V { return s.MaximumRedundantOnCurvePointsDistance(); }, 0.8},
  };
  // The first read must throw the read-error text. Because that failed read also writes the
  // default back, the second read must return the default without throwing.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Name));
    Backend->Put(Key(c.Key), c.Name, c.Stored);
    try {
      c.Get(Settings);
      // ADD_FAILURE records the failure but keeps the test running, so the fallback check below
      // still runs for this case.
      ADD_FAILURE() << "no error";
    } catch (const ERegistrySettings& e) {
      EXPECT_STREQ(e.what(), "Error reading registry values");
    }
    EXPECT_EQ(c.Get(Settings), c.Default);
  }
}

// Multiplier is the exception to the rule above. A 4-byte binary yields the default 4.0 with no
// error, and so does a backend whose reads fail. Once FailRead is cleared, a stored 8.0 reads back
// normally, which shows the fallback did not stop later writes.
TEST_F(TStoreFixture, MultiplierFallsBackWithoutAnError) {
  Backend->Put(Key("ImportImage"), "Multiplier", TSettingValue::FromBinary({0, 0, 0x80, 0x40}));
  EXPECT_EQ(Settings.Multiplier(), 4.0);
  Backend->FailRead = true;
  EXPECT_EQ(Settings.Multiplier(), 4.0);
  Backend->FailRead = false;
  Settings.SetMultiplier(8.0);
  EXPECT_EQ(Settings.Multiplier(), 8.0);
}

// Each backend failure flag maps to one fixed message. Every flag is cleared before the next is
// set, so each message comes from one failure alone.
TEST_F(TStoreFixture, BackendFailuresGiveTheFourTexts) {
  // Returns the caught exception's text, or "(no error)" so that a missing throw shows up as a
  // string mismatch rather than a crash.
  auto message = [](auto&& Call) -> std::string {
    try {
      Call();
    } catch (const ERegistrySettings& e) {
      return e.what();
    }
    return "(no error)";
  };
  // An open failure hits getters and setters alike, since both must open or create the section
  // first.
  Backend->FailOpen = true;
  EXPECT_EQ(message([&] { Settings.ShowGrid(); }), "Error opening or creating registry key");
  EXPECT_EQ(message([&] { Settings.SetShowGrid(true); }), "Error opening or creating registry key");
  Backend->FailOpen = false;
  Backend->FailRead = true;
  EXPECT_EQ(message([&] { Settings.GridDistance(); }), "Error reading registry values");
  Backend->FailRead = false;
  Backend->FailWrite = true;
  // A missing value whose default cannot be written is a read failure.
  EXPECT_EQ(message([&] { Settings.GridColor(); }), "Error reading registry values");
  // With FailWrite set, a setter reports the write error, while the getter above reports a read
  // error for the same underlying cause.
  EXPECT_EQ(message([&] { Settings.SetGridColor(1); }), "Error writing registry values");
  Backend->FailWrite = false;
  Backend->FailDelete = true;
  // Only deletion reports this text; the same text is not used for a failed open.
  EXPECT_EQ(message([&] { Settings.DeleteSettingValue(Key("Grid"), "GridColor"); }), "Error deleting registry key");
}

// Exercises the process-wide instance, not the fixture. Request 0 only queries and returns null
// while no instance exists; request 1 creates it; Instance() and later queries return that same
// object; any other number throws with the number in the text. After ReleaseInstance the query
// returns null again. Installing a null backend at the end clears the backend this test put in.
TEST(RegistrySettingsInstance, AccessInstanceRequests) {
  TRegistrySettings::InstallBackend(std::make_shared<TMemorySettingsBackend>());
  EXPECT_EQ(TRegistrySettings::AccessInstance(0), nullptr);
  TRegistrySettings* first = TRegistrySettings::AccessInstance(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(&TRegistrySettings::Instance(), first);
  EXPECT_EQ(TRegistrySettings::AccessInstance(0), first);
  try {
    TRegistrySettings::AccessInstance(5);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Illegal request 5 in AccessInstance");
  }
  TRegistrySettings::ReleaseInstance();
  EXPECT_EQ(TRegistrySettings::AccessInstance(0), nullptr);
  TRegistrySettings::InstallBackend(nullptr);
}

// The old tree sits beside the new root under version 4.0. Every section is copied, including
// values no getter names, such as the Main Window Position. The old values are left in place, and
// the call returns true only when it copied.
TEST_F(TStoreFixture, MigrationCopiesTheOldKeyOnlyWhenTheNewOneIsMissing) {
  const std::string old = "Software/Varnel/Tessary/4.0";
  Backend->Put(old + "/Grid", "GridDistance", TSettingValue::FromDWord(50));
  Backend->Put(old + "/Preview", "PreviewSampleText", TSettingValue::FromString("Hello"));
  Backend->Put(old + "/Main Window", "Position", TSettingValue::FromString("1,1"));
  EXPECT_TRUE(Settings.MigrateOldSettings());
  EXPECT_EQ(Settings.GridDistance(), 50);
  EXPECT_EQ(Settings.PreviewSampleText(), "Hello");
  EXPECT_EQ(Backend->Peek(Key("Main Window"), "Position"), TSettingValue::FromString("1,1"));
  EXPECT_TRUE(Backend->Peek(old + "/Grid", "GridDistance").has_value());  // the old key stays

  // Both present: nothing is copied.
  Backend->Put(old + "/Grid", "GridDistance", TSettingValue::FromDWord(25));
  EXPECT_FALSE(Settings.MigrateOldSettings());
  EXPECT_EQ(Settings.GridDistance(), 50);
}

// Without an old tree the call returns false and writes nothing, not even the new root or any
// defaults.
TEST_F(TStoreFixture, MigrationWithoutAnOldKeyDoesNothing) {
  EXPECT_FALSE(Settings.MigrateOldSettings());
  EXPECT_EQ(Backend->ValueCount(), 0u);
}

// Four threads run 500 iterations each; only thread 0 writes, cycling GridDistance through 100,
// 101 and 102. Any read outside that range, or any ValidationMaxNumberOfPoints read other than its
// default 400, is counted. The first reads of that value race to write the default, and every
// thread must still see 400.
TEST_F(TStoreFixture, ReadsFromManyThreadsAreSerialised) {
  std::vector<std::thread> threads;
  // Atomic, because all four threads may increment it at the same time.
  std::atomic<int> wrong{0};
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 500; ++i) {
        if (t == 0) Settings.SetGridDistance(100 + i % 3);
        const int32_t d = Settings.GridDistance();
        if (d < 100 || d > 102) ++wrong;
        if (Settings.ValidationMaxNumberOfPoints() != 400) ++wrong;
      }
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(wrong.load(), 0);
}

// The text is the visible flag, then the maximized flag, then left, top, width and height. When
// the window is maximized and maximizing is allowed, only "1,1" is written. When it is not
// allowed, the maximized flag is written as 0 and the full rectangle follows.
TEST(WindowPosition, FormatsBothShapes) {
  TWindowPlacement p{true, false, 203, 188, 807, 573};
  EXPECT_EQ(FormatWindowPosition(p, true), "1,0,203,188,807,573");
  p.Maximized = true;
  EXPECT_EQ(FormatWindowPosition(p, true), "1,1");
  EXPECT_EQ(FormatWindowPosition(p, false), "1,0,203,188,807,573");
  p.Visible = false;
  p.Maximized = false;
  EXPECT_EQ(FormatWindowPosition(p, true), "0,0,203,188,807,573");
}

// Fields are applied from left to right until the first field that cannot be read; everything
// after that point keeps its old value. With "1,0,-8,-8,x,400", left and top take -8 but width and
// height stay 3 and 4. An empty text or a bad first field changes nothing, a seventh field is
// ignored, a maximized flag is ignored when not allowed, and a number too large for 32 bits stops
// the parse, so the 5 after it is not applied either.
TEST(WindowPosition, AppliesWhatCanBeRead) {
  struct Case {
    const char* Text;
    bool AllowMaximized;
    TWindowPlacement Expected;
  };
  // Distinct starting numbers 1 to 4 make any field left untouched by a case visible in the
  // checks.
  const TWindowPlacement start{false, false, 1, 2, 3, 4};
  const Case cases[] = {
      {"1,0,10,20,300,400", true, {true, false, 10, 20, 300, 400}},
      {"1,1", true, {true, true, 1, 2, 3, 4}},
      {"1,1,10,20,300,400", false, {true, false, 10, 20, 300, 400}},
      {"1,0,10", true, {true, false, 10, 2, 3, 4}},
      {"1,0,-8,-8,x,400", true, {true, false, -8, -8, 3, 4}},
      {"abc,0,10,20,300,400", true, {false, false, 1, 2, 3, 4}},
      {"", true, {false, false, 1, 2, 3, 4}},
      {"0,0,5,6,7,8,9", true, {false, false, 5, 6, 7, 8}},
      {"1,0,99999999999,5", true, {true, false, 1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    TWindowPlacement p = start;
    ApplyWindowPosition(c.Text, p, c.AllowMaximized);
    EXPECT_EQ(p.Visible, c.Expected.Visible);
    EXPECT_EQ(p.Maximized, c.Expected.Maximized);
    EXPECT_EQ(p.Left, c.Expected.Left);
    EXPECT_EQ(p.Top, c.Expected.Top);
    EXPECT_EQ(p.Width, c.Expected.Width);
    EXPECT_EQ(p.Height, c.Expected.Height);
  }
}

// Save writes the formatted text as Position under the given section, and Restore parses it back
// and returns true. Restoring from a section that does not exist returns false, leaves the
// placement as it was, and does not create the section. A failing write during Save is swallowed
// rather than thrown.
TEST_F(TStoreFixture, WindowPositionRoundTripsThroughTheStore) {
  TWindowPlacement p{true, false, 203, 188, 807, 573};
  SaveWindowPosition(Settings, p, "Main Window", true);
  EXPECT_EQ(Backend->Peek(Key("Main Window"), "Position"), TSettingValue::FromString("1,0,203,188,807,573"));
  // Filled entirely by RestoreWindowPosition; only some fields are checked.
  TWindowPlacement q;
  EXPECT_TRUE(RestoreWindowPosition(Settings, q, "Main Window", true));
  EXPECT_EQ(q.Left, 203);
  EXPECT_EQ(q.Height, 573);
  EXPECT_TRUE(q.Visible);
  // A missing key changes nothing and is not written.
  TWindowPlacement r{true, false, 1, 2, 3, 4};
  EXPECT_FALSE(RestoreWindowPosition(Settings, r, "Other Window", true));
  EXPECT_EQ(r.Left, 1);
  EXPECT_FALSE(Backend->KeyExists(Key("Other Window")));
  // Failures report nothing.
  Backend->FailWrite = true;
  EXPECT_NO_THROW(SaveWindowPosition(Settings, p, "Main Window", true));
}

// The stored Find pair is (3,1). When the list contains that exact pair, its index is returned (2
// here). The next three calls show the results when it is absent: 1 for {(1,0),(3,0)}, 0 for
// {(1,0)}, and -1 for an empty list.
TEST_F(TStoreFixture, DefaultPlatformIndex) {
  auto lines = [](std::vector<TEncodingEntry> Entries) {
    TPlatformStrings s;
    // The text is left empty because only each line's Entry is used for the index.
    for (auto e : Entries) s.push_back({"", e});
    return s;
  };
  Settings.SetFindPlatformID(3);
  Settings.SetFindPlatformSpecificEncodingID(1);
  EXPECT_EQ(DefaultPlatformIndex(Settings, lines({{1, 0}, {3, 0}, {3, 1}})), 2);
  EXPECT_EQ(DefaultPlatformIndex(Settings, lines({{1, 0}, {3, 0}})), 1);
  EXPECT_EQ(DefaultPlatformIndex(Settings, lines({{1, 0}})), 0);
  EXPECT_EQ(DefaultPlatformIndex(Settings, lines({})), -1);
}

// Build merges the two lists in order of first occurrence and drops the repeated (3,1), giving
// four items. Contains and Add take a packed int with the platform in the low 16 bits and the
// encoding above them; since << binds tighter than |, 3 | 10 << 16 means (3,10). The reversed
// packing is not found, and adding an existing pair leaves the count at 4.
TEST(PlatformInformation, BuildKeepsFirstOccurrenceOrder) {
  TPlatformInformation info;
  info.Build({{3, 1}, {1, 0}, {3, 1}}, {{0, 3}, {1, 0}, {3, 10}});
  ASSERT_EQ(info.Count(), 4u);
  EXPECT_EQ(info.Items(0), (TEncodingEntry{3, 1}));
  EXPECT_EQ(info.Items(1), (TEncodingEntry{1, 0}));
  EXPECT_EQ(info.Items(2), (TEncodingEntry{0, 3}));
  EXPECT_EQ(info.Items(3), (TEncodingEntry{3, 10}));
  EXPECT_TRUE(info.Contains(3 | 10 << 16));
  EXPECT_FALSE(info.Contains(10 | 3 << 16));
  info.Add(3 | 1 << 16);
  EXPECT_EQ(info.Count(), 4u);

  // FillStrings discards the stale line and rebuilds the list only from the lists passed to it, so
  // two lines result, not the four held by info. The known pair takes its text from
  // PlatformEncodingName, and the second pair's text is checked against a literal.
  TPlatformStrings strings{{"stale", {9, 9}}};
  info.FillStrings(strings, {{3, 1}}, {{4, 7}});
  ASSERT_EQ(strings.size(), 2u);
  EXPECT_EQ(strings[0].Entry, (TEncodingEntry{3, 1}));
  EXPECT_EQ(strings[0].Text, PlatformEncodingName(3, 1));
  EXPECT_EQ(strings[1].Text, "7 OTF Windows NT compatibility mapping");
}

}  // namespace
}  // namespace tsy
