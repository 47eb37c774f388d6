#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "cli/commands.h"
#include "fontfile/truetypefont.h"

namespace tsytool {

int Fail(const std::string& File, const std::string& Message) {
  std::fprintf(stderr, "tsytool: %s: %s\n", File.c_str(), Message.c_str());
  return 1;
}

void AttachProgress(tsy::TTrueTypeFont& Font) {
  if (!isatty(STDERR_FILENO)) return;
  Font.SetProgressHandler([](tsy::TTrueTypeFont&, const std::string& Text, int Percent) {
    if (Percent <= 0) {
      std::fputs("\r\033[K", stderr);
      return;
    }
    const int filled = Percent * 30 / 100;
    std::fprintf(stderr, "\r%-16s [%.*s%*s] %3d%%", Text.c_str(), filled, "==============================",
                 30 - filled, "", Percent);
    std::fflush(stderr);
  });
}

std::vector<bool> ParseIndexList(const std::string& List, const std::string& Option, const std::string& What) {
  std::vector<bool> flags;
  size_t pos = 0;
  while (pos <= List.size()) {
    const size_t comma = std::min(List.find(',', pos), List.size());
    const std::string item = List.substr(pos, comma - pos);
    const size_t dash = item.find('-');
    auto number = [&](const std::string& T) {
      if (T.empty() || T.size() > 6 || T.find_first_not_of("0123456789") != std::string::npos)
        throw UsageError(Option + " takes numbers and ranges like 0,2,5-7");
      return size_t(std::stoul(T));
    };
    const size_t first = number(item.substr(0, dash));
    const size_t last = dash == std::string::npos ? first : number(item.substr(dash + 1));
    if (last < first) throw UsageError("a " + What + " range runs backwards");
    if (flags.size() <= last) flags.resize(last + 1, false);
    for (size_t i = first; i <= last; ++i) flags[i] = true;
    pos = comma + 1;
  }
  return flags;
}

std::string JsonEscape(const std::string& S) {
  std::string out;
  for (unsigned char c : S) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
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
