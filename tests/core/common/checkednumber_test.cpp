// Typed glyph numbers and codes: every accepted form and the texts that must
// be refused instead of being read as 0.
#include "common/checkednumber.h"

#include <gtest/gtest.h>

namespace tsy {
namespace {

// Each case pairs a text with the value it must give, or std::nullopt where the text must be
// refused; comparing the optional tells a refusal apart from a text that reads as 0.
struct TCase {
  const char* Text;
  std::optional<uint32_t> Expected;
};

TEST(CheckedNumber, AcceptsDecimalAndThreeHexForms) {
  // Covers surrounding blanks, leading zeros, the three hex prefixes in either letter case, and
  // the top of the uint32_t range, which is accepted in decimal and in hex while one above it is
  // refused in the next test.
  const TCase cases[] = {
      {"0", 0u},
      {"65535", 65535u},
      {"  42\t", 42u},
      {"007", 7u},
      {"$41", 0x41u},
      {"$ffff", 0xFFFFu},
      {"$FfFf", 0xFFFFu},
      {"0x1F600", 0x1F600u},
      {"0X10", 16u},
      {"U+0041", 0x41u},
      {"u+10FFFF", 0x10FFFFu},
      {"4294967295", 4294967295u},
      {"$FFFFFFFF", 0xFFFFFFFFu},
  };
  // The text goes into the failure message so that a failing case names itself.
  for (const TCase& c : cases) EXPECT_EQ(ParseCheckedNumber(c.Text), c.Expected) << c.Text;
}

TEST(CheckedNumber, RefusesEverythingElse) {
  // Among the refusals are empty and blank texts, bare prefixes, signs, fractions and exponents,
  // trailing junk, a blank after a prefix, other prefixes, and values just past 32 bits.
  const char* refused[] = {"",
                           "   ",
                           "$",
                           "0x",
                           "U+",
                           "-1",
                           "+1",
                           "1.5",
                           "1e3",
                           "12a",
                           "$12g",
                           "0x 12",
                           "U+ 41",
                           "1 2",
                           "abc",
                           "0b101",
                           "#41",
                           "x41",
                           "4294967296",
                           "$100000000",
                           "U-0041",
                           "$-1",
                           "99999999999999999999"};
  // The text is quoted in the message so that an empty or blank case stays visible.
  for (const char* text : refused) EXPECT_EQ(ParseCheckedNumber(text), std::nullopt) << '"' << text << '"';
}

}  // namespace
}  // namespace tsy
