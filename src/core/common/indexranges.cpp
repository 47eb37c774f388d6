/*
 * Turns typed lists such as "3, 9-12" into index ranges, expands ranges into one ascending list
 * without repeats, and writes such a list back as ranges. Parsing throws TIndexRangeError with a
 * message quoting the faulty entry, and returns ranges in the order typed, overlaps included.
 */
#include "common/indexranges.h"

#include <algorithm>
#include <cstdio>

#include "common/checkednumber.h"

namespace tsy {

namespace {

std::string_view Trim(std::string_view T) {
  while (!T.empty() && (T.front() == ' ' || T.front() == '\t')) T.remove_prefix(1);
  while (!T.empty() && (T.back() == ' ' || T.back() == '\t')) T.remove_suffix(1);
  return T;
}

std::string Quoted(std::string_view T) { return "\"" + std::string(T) + "\""; }

}  // namespace

std::vector<TIndexRange> ParseIndexRanges(std::string_view Text, std::optional<uint32_t> Count, const std::string& What,
                                          bool Hexadecimal) {
  auto shown = [Hexadecimal](uint32_t V) {
    char buf[16];
    std::snprintf(buf, sizeof buf, Hexadecimal ? "$%04X" : "%u", V);
    return std::string(buf);
  };
  std::vector<TIndexRange> ranges;
  if (Trim(Text).empty()) throw TIndexRangeError("no " + What + " indexes given");
  size_t pos = 0;
  // The loop also runs when pos equals the size, so a text ending in a comma yields a last, empty
  // entry and is refused; "3, 9-12" gives the entries "3" and "9-12".
  while (pos <= Text.size()) {
    const size_t comma = std::min(Text.find(',', pos), Text.size());
    const std::string_view item = Trim(Text.substr(pos, comma - pos));
    pos = comma + 1;
    if (item.empty()) throw TIndexRangeError("an empty entry between commas");
    // A dash after the first character separates a range; "$10-$1F" has one.
    const size_t dash = item.find('-');
    auto number = [&](std::string_view Part) {
      const std::optional<uint32_t> v = ParseCheckedNumber(Trim(Part));
      if (!v) throw TIndexRangeError(Quoted(item) + " is not an index or a range like 9-12");
      // With Count 20, "25" is refused as beyond the last index, 19; a Count of 0 refuses every
      // number with its own message.
      if (Count && *v >= *Count)
        throw TIndexRangeError(*Count == 0 ? "there are no " + What + "s"
                                           : Quoted(item) + ": " + What + " " + shown(*v) + " is beyond the last " +
                                                 What + ", " + shown(*Count - 1));
      return *v;
    };
    TIndexRange r;
    r.First = number(item.substr(0, dash));
    r.Last = dash == std::string_view::npos ? r.First : number(item.substr(dash + 1));
    // Only the order within one entry is checked; ranges that overlap earlier ones are kept as
    // typed.
    if (r.Last < r.First) throw TIndexRangeError(Quoted(item) + " runs backwards");
    ranges.push_back(r);
  }
  return ranges;
}

std::vector<int32_t> ExpandIndexRanges(const std::vector<TIndexRange>& Ranges) {
  std::vector<TIndexRange> sorted = Ranges;
  std::sort(sorted.begin(), sorted.end(), [](const TIndexRange& A, const TIndexRange& B) { return A.First < B.First; });
  std::vector<int32_t> out;
  int64_t next = 0;  // first index not yet emitted
  // Sorting by First lets next skip indexes already emitted: {9,12}, {3,3}, {10,15} give 3, 9, 10,
  // and so on up to 15, each once.
  for (const TIndexRange& r : sorted)
    for (int64_t i = std::max<int64_t>(next, r.First); i <= int64_t(r.Last); ++i)
      out.push_back(int32_t(i)), next = i + 1;
  return out;
}

std::string FormatIndexRanges(const std::vector<int32_t>& Sorted, bool Hexadecimal) {
  auto one = [Hexadecimal](int32_t V) {
    char buf[16];
    std::snprintf(buf, sizeof buf, Hexadecimal ? "$%04X" : "%d", V);
    return std::string(buf);
  };
  std::string out;
  // Each pass extends j over a run of consecutive values and writes it as one entry, so 3, 9, 10,
  // 11, 12 becomes "3, 9-12".
  for (size_t i = 0; i < Sorted.size();) {
    size_t j = i;
    while (j + 1 < Sorted.size() && Sorted[j + 1] == Sorted[j] + 1) ++j;
    if (!out.empty()) out += ", ";
    out += one(Sorted[i]);
    if (j > i) out += "-" + one(Sorted[j]);
    i = j + 1;
  }
  return out;
}

}  // namespace tsy
