/*
 * Helpers shared by the tsytool commands: reporting a failure against a file with exit status 1,
 * drawing a progress bar on stderr from a font's progress callbacks, turning an index list into
 * per-index flags, and escaping text for JSON output. None of them keeps state between calls.
 * AttachProgress installs its handler only when stderr is a terminal, so redirected output never
 * gets the bar's control sequences.
 */
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "cli/commands.h"
#include "common/indexranges.h"
#include "fontfile/truetypefont.h"

namespace tsytool {

int Fail(const std::string& File, const std::string& Message) {
  std::fprintf(stderr, "tsytool: %s: %s\n", File.c_str(), Message.c_str());
  return 1;
}

void AttachProgress(tsy::TTrueTypeFont& Font) {
  if (!isatty(STDERR_FILENO)) return;
  Font.SetProgressHandler([](tsy::TTrueTypeFont&, const std::string& Text, int Percent) {
    // A Percent of 0 or less erases the bar's line instead of drawing it.
    if (Percent <= 0) {
      std::fputs("\r\033[K", stderr);
      return;
    }
    // For example, 40 percent fills 12 of the 30 cells and leaves 18 blanks.
    const int filled = Percent * 30 / 100;
    std::fprintf(stderr, "\r%-16s [%.*s%*s] %3d%%", Text.c_str(), filled, "==============================", 30 - filled,
                 "", Percent);
    std::fflush(stderr);
  });
}

std::vector<bool> ParseIndexList(const std::string& List, const std::string& Option, const std::string& What) {
  // No font is at hand here: each command checks the indexes against its
  // font. The bound only keeps a typo such as 10000000 from allocating.
  std::vector<tsy::TIndexRange> ranges;
  try {
    ranges = tsy::ParseIndexRanges(List, std::nullopt, What);
  } catch (const tsy::TIndexRangeError& e) {
    throw UsageError(Option + ": " + e.what());
  }
  std::vector<bool> flags;
  for (const tsy::TIndexRange& r : ranges) {
    if (r.Last > 999999) throw UsageError(Option + ": " + std::to_string(r.Last) + " is not a " + What + " index");
    // The vector only grows, so ranges may come in any order; "0,2,5-7" ends with 8 flags, of
    // which 0, 2, 5, 6 and 7 are set.
    if (flags.size() <= r.Last) flags.resize(size_t(r.Last) + 1, false);
    std::fill(flags.begin() + r.First, flags.begin() + r.Last + 1, true);
  }
  return flags;
}

std::string JsonEscape(const std::string& S) {
  std::string out;
  for (unsigned char c : S) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20 || c >= 0x7F) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += char(c);
        }
    }
  }
  return out;
}

}  // namespace tsytool
