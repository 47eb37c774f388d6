#include "document/typedglyph.h"

#include <optional>

#include "document/glyphoverview.h"
#include "fontfile/truetypefont.h"

namespace tsy {

namespace {

// The code point of a text holding exactly one UTF-8 character.
std::optional<uint32_t> OneCharacter(const std::string& T) {
  if (T.empty()) return std::nullopt;
  const auto b = static_cast<unsigned char>(T[0]);
  const size_t length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  if (length == 0 || T.size() != length) return std::nullopt;
  uint32_t c = length == 1 ? b : b & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    const auto n = static_cast<unsigned char>(T[i]);
    if ((n >> 6) != 2) return std::nullopt;
    c = (c << 6) | (n & 0x3F);
  }
  return c;
}

std::optional<uint32_t> CodePointNotation(const std::string& T) {
  if (T.size() < 3 || T.size() > 8 || (T[0] != 'U' && T[0] != 'u') || T[1] != '+') return std::nullopt;
  uint32_t c = 0;
  for (size_t i = 2; i < T.size(); ++i) {
    const char h = T[i];
    const int d = h >= '0' && h <= '9'   ? h - '0'
                  : h >= 'a' && h <= 'f' ? h - 'a' + 10
                  : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                         : -1;
    if (d < 0) return std::nullopt;
    c = c * 16 + uint32_t(d);
  }
  return c;
}

int Named(const TTrueTypeFont& Font, const std::string& Text, bool Whole, bool CaseSensitive) {
  size_t found = 0;
  return Font.FindGlyphByName(Text, 0, Whole, CaseSensitive, found) ? int(found) : -1;
}

}  // namespace

int GlyphOfTypedText(const TTrueTypeFont& Font, const std::string& Utf8Text) {
  if (Utf8Text.empty() || Font.GlyphCount() == 0) return -1;
  if (const std::optional<uint32_t> c = CodePointNotation(Utf8Text)) return int(GlyphOfCharacter(Font, *c));
  if (const int g = Named(Font, Utf8Text, true, true); g >= 0) return g;
  if (const std::optional<uint32_t> c = OneCharacter(Utf8Text))
    if (const int64_t g = GlyphOfCharacter(Font, *c); g >= 0) return int(g);
  return Named(Font, Utf8Text, false, false);
}

}  // namespace tsy
