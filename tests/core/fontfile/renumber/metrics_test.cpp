// vhea+vmtx, hdmx, LTSH and VORG: per-glyph metrics through an insertion at
// 1, the deletion of glyph 1 and the exchange of glyphs 0 and 2 of a font of
// four glyphs.
#include <gtest/gtest.h>

#include "rawtables_support.h"

namespace tsy {
namespace {

using test::Hex;

std::vector<uint8_t> Vhea(const char* LongMetrics) {
  return Hex(std::string(R"(
    00011000                       # version 1.1
    01F4 FE0C 0000                 # ascent 500, descent -500, lineGap
    03E8 0000 0000 03E8            # advanceHeightMax, minTop, minBottom, yMaxExtent
    0001 0000 0000                 # caret slope rise, run, offset
    0000 0000 0000 0000 0000       # reserved, metricDataFormat
  )") + LongMetrics);
}

TEST(RawVerticalMetrics, FollowTheGlyphsAndKeepTheLongCountMinimal) {
  const TRawTableBytes old = {{"vhea", Vhea("0003")}, {"vmtx", Hex(R"(
        03E8 000A   # g0: advance 1000, tsb 10
        01F4 0014   # g1: 500, 20
        03E8 001E   # g2: 1000, 30
        0028        # g3: tsb 40, advance of the last long metric
      )")}};
  test::CheckStandardMaps(
      old, 4,
      {
          // Inserted: the most common advance (1000) and tsb 0; g2 and g3 share
          // the last advance, so four long metrics.
          {{"vhea", Vhea("0004")}, {"vmtx", Hex("03E8 000A  03E8 0000  01F4 0014  03E8 001E  0028")}},
          // Without g1 every advance is 1000: one long metric.
          {{"vhea", Vhea("0001")}, {"vmtx", Hex("03E8 000A  001E  0028")}},
          {{"vhea", Vhea("0003")}, {"vmtx", Hex("03E8 001E  01F4 0014  03E8 000A  0028")}},
      });
}

TEST(RawVerticalMetrics, VmtxWithoutVheaOrTooShortIsReportedAndRemoved) {
  TRawTableBytes alone = {{"vmtx", Hex("03E8 000A")}, {"hdmx", Hex("0000 0000 00000008")}};
  std::vector<TRenumberFailure> failures = RenumberRawTables(alone, TGlyphMap::Deletion(1, {0}));
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].Tag, "vmtx");
  EXPECT_EQ(alone.count("vmtx"), 0u);
  EXPECT_EQ(alone.count("hdmx"), 1u);  // the others stay

  TRawTableBytes short_ = {{"vhea", Vhea("0002")}, {"vmtx", Hex("03E8 000A  03E8")}};
  failures = RenumberRawTables(short_, TGlyphMap::Exchange(3, 0, 1));
  ASSERT_EQ(failures.size(), 2u);  // both go: vhea's count would be wrong alone
  EXPECT_TRUE(short_.empty());
  test::CheckTruncations({{"vhea", Vhea("0003")}, {"vmtx", Hex("03E8 000A 01F4 0014 03E8 001E 0028")}},
                         TGlyphMap::Exchange(4, 1, 3));
}

TEST(RawDeviceMetrics, HdmxAndLtshFollowTheGlyphs) {
  const TRawTableBytes old = {{"hdmx", Hex(R"(
        0000 0002 00000008   # version, two records of 8 bytes
        0C 09  06 09 07 05  0000   # 12 ppem, max 9, widths, pad
        10 0C  08 0C 0A 07  0000   # 16 ppem, max 12
      )")},
                              {"LTSH", Hex("0000 0004  01 0C 05 01")}};
  test::CheckStandardMaps(old, 4,
                          {
                              // Inserted: width 0, linear from size 1.
                              {{"hdmx", Hex("0000 0002 00000008  0C 09 06 00 09 07 05 00  10 0C 08 00 0C 0A 07 00")},
                               {"LTSH", Hex("0000 0005  01 01 0C 05 01")}},
                              // The widest glyph went: the maximum follows.
                              {{"hdmx", Hex("0000 0002 00000008  0C 07 06 07 05 000000  10 0A 08 0A 07 000000")},
                               {"LTSH", Hex("0000 0003  01 05 01")}},
                              {{"hdmx", Hex("0000 0002 00000008  0C 09 07 09 06 05 0000  10 0C 0A 0C 08 07 0000")},
                               {"LTSH", Hex("0000 0004  05 0C 01 01")}},
                          });
  TRawTableBytes wrongCount = {{"LTSH", Hex("0000 0003  01 0C 05")}};
  ASSERT_EQ(RenumberRawTables(wrongCount, TGlyphMap::Deletion(4, {1})).size(), 1u);
  test::CheckTruncations(old, TGlyphMap::Deletion(4, {2}));
}

TEST(RawVerticalOrigins, VorgRecordsFollowAndStaySorted) {
  const TRawTableBytes old = {{"VORG", Hex(R"(
    0001 0000 0370 0002   # version 1.0, default 880, two records
    0001 0384             # g1: 900
    0002 0366             # g2: 870
  )")}};
  test::CheckStandardMaps(old, 4,
                          {
                              {{"VORG", Hex("0001 0000 0370 0002  0002 0384  0003 0366")}},
                              {{"VORG", Hex("0001 0000 0370 0001  0001 0366")}},
                              {{"VORG", Hex("0001 0000 0370 0002  0000 0366  0001 0384")}},  // sorted again
                          });
  test::CheckTruncations(old, TGlyphMap::Exchange(4, 0, 2));
}

}  // namespace
}  // namespace tsy
