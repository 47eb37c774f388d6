#pragma once
// Lists of indexes as people type them: "5, 9-12, 1000-48000". Each number is
// read like every other index field (decimal, or hexadecimal after "$", "0x"
// or "U+"), blanks around numbers and commas are ignored. A bad list is
// refused whole, with a message that quotes the part at fault, so a typing
// error never selects or changes something the user did not mean.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tsy {

struct TIndexRange {
  uint32_t First = 0;
  uint32_t Last = 0;  // inclusive
  bool operator==(const TIndexRange&) const = default;
};

class TIndexRangeError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// The ranges in the order typed. Count, when given, is how many indexes
// exist: any index at or beyond it is refused (never clamped). What names the kind
// of index in messages ("glyph", "member"); Hexadecimal writes the indexes
// in messages as $XXXX, as the program shows them.
std::vector<TIndexRange> ParseIndexRanges(std::string_view Text, std::optional<uint32_t> Count = std::nullopt,
                                          const std::string& What = "glyph", bool Hexadecimal = false);

// Every index the ranges cover, ascending and without repeats.
std::vector<int32_t> ExpandIndexRanges(const std::vector<TIndexRange>& Ranges);

// Ascending indexes written back as a list ParseIndexRanges reads, runs
// joined: {1,2,3,7} is "1-3, 7", or "$0001-$0003, $0007" in hexadecimal.
std::string FormatIndexRanges(const std::vector<int32_t>& Sorted, bool Hexadecimal);

}  // namespace tsy
