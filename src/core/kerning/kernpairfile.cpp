#include "kerning/kernpairfile.h"

#include <cstdio>

#include "fontfile/fontexception.h"
#include "fontfile/stream.h"
#include "fontfile/tables/cmap.h"
#include "fontfile/tables/kern.h"
#include "fontfile/tables/name.h"
#include "fontfile/tables/post.h"
#include "fontfile/truetypefont.h"

namespace tsy {

const char* const kNoUnicodeMappingForPairs =
    "Could not save the kerning pairs because no Microsoft Unicode mapping found.";
const char* const kNoUnicodeMappingForImport =
    "Could not import kerning pairs. The Microsoft Unicode mapping platform is missing.";

namespace {

TCmapEncodingSubTable* UnicodeSubTable(const TTrueTypeFont& Font) {
  TTableCmap* cmap = Font.Cmap();
  return cmap ? cmap->FindSubTable(3, 1) : nullptr;
}

// Characters beyond U+FFFF live in the UCS-4 subtable only.
TCmapEncodingSubTable* Ucs4SubTable(const TTrueTypeFont& Font) {
  TTableCmap* cmap = Font.Cmap();
  return cmap ? cmap->FindSubTable(3, 10) : nullptr;
}

int64_t CharOfGlyph(const TCmapEncodingSubTable& Unicode, const TCmapEncodingSubTable* Ucs4, uint16_t Glyph) {
  const int64_t c = Unicode.CharOf(Glyph);
  return c >= 0 || !Ucs4 ? c : Ucs4->CharOf(Glyph);
}

// Latin-1 text as UTF-8. The file is read back as UTF-8 wherever a line is
// valid UTF-8, and raw Latin-1 pairs such as "\xDD\xAB" would be valid UTF-8
// for another character.
std::string Latin1ToUtf8(const std::string& Text) {
  std::string out;
  for (char c : Text) {
    const uint8_t b = uint8_t(c);
    if (b < 0x80) {
      out.push_back(c);
    } else {
      out.push_back(char(0xC0 | (b >> 6)));
      out.push_back(char(0x80 | (b & 0x3F)));
    }
  }
  return out;
}

// A character beyond U+FFFF is one escape of six digits ("\U01F600"):
// the four-digit escape holds only half of it.
std::string EscapedCharacter(int64_t Code) {
  if (Code > 0xFFFF) {
    char text[16];
    std::snprintf(text, sizeof text, "\\U%06X", unsigned(Code));
    return text;
  }
  // A control character ("\A" reads as a line feed) is written as its
  // four-digit escape, so the line it stands on stays one line.
  if (Code < 0x20 || Code == 0x7F) {
    char text[8];
    std::snprintf(text, sizeof text, "\\%04X", unsigned(Code));
    return text;
  }
  return NameTextToEscaped(std::u16string{char16_t(Code)}, 3);
}

bool IsHexDigit(char32_t C) { return (C >= '0' && C <= '9') || (C >= 'a' && C <= 'f') || (C >= 'A' && C <= 'F'); }

// One character entry from Line at At; false when there is none.
bool ReadCharacter(const std::u32string& Line, size_t& At, uint32_t& Code) {
  if (At >= Line.size()) return false;
  if (Line[At] != U'\\') {
    Code = uint32_t(Line[At++]);
    return true;
  }
  ++At;
  if (At >= Line.size()) return false;
  if (Line[At] == U'\\') {
    ++At;
    Code = '\\';
    return true;
  }
  if (Line[At] == U'U' && At + 7 <= Line.size()) {
    uint32_t v = 0;
    bool hex = true;
    for (size_t i = At + 1; i < At + 7 && hex; ++i) {
      hex = IsHexDigit(Line[i]);
      const char32_t c = Line[i];
      if (hex) v = v * 16 + uint32_t(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    if (hex && v <= 0x10FFFF) {
      At += 7;
      Code = v;
      return true;
    }
  }
  // Up to four characters up to the next blank form the hexadecimal code;
  // anything in them that is not a hexadecimal digit makes the code 0.
  size_t end = At;
  while (end < Line.size() && end - At < 4 && Line[end] != U' ') ++end;
  uint32_t v = 0;
  for (size_t i = At; i < end; ++i) {
    if (!IsHexDigit(Line[i])) {
      v = 0;
      break;
    }
    const char32_t c = Line[i];
    v = v * 16 + uint32_t(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
  }
  if (end == At) return false;
  At = end;
  Code = v;
  // Older files wrote a character beyond U+FFFF as its two surrogate
  // halves; read together they are that one character again.
  if (v >= 0xD800 && v <= 0xDBFF && At + 5 <= Line.size() && Line[At] == U'\\') {
    uint32_t low = 0;
    bool hex = true;
    for (size_t i = At + 1; i < At + 5 && hex; ++i) {
      hex = IsHexDigit(Line[i]);
      const char32_t c = Line[i];
      if (hex) low = low * 16 + uint32_t(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    if (hex && low >= 0xDC00 && low <= 0xDFFF) {
      At += 5;
      Code = 0x10000 + ((v - 0xD800) << 10) + (low - 0xDC00);
    }
  }
  return true;
}

// A valid UTF-8 line decodes to its code points; anything else is Latin-1.
std::u32string DecodeLine(const uint8_t* P, size_t N) {
  std::u32string out;
  out.reserve(N);
  size_t i = 0;
  bool valid = true;
  while (i < N && valid) {
    const uint8_t b = P[i];
    int extra = 0;
    uint32_t v = 0;
    if (b < 0x80) {
      v = b;
    } else if ((b & 0xE0) == 0xC0) {
      extra = 1, v = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2, v = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3, v = b & 0x07;
    } else {
      valid = false;
      break;
    }
    if (i + size_t(extra) >= N && extra > 0) {
      valid = false;
      break;
    }
    for (int k = 1; k <= extra; ++k) {
      const uint8_t c = P[i + size_t(k)];
      if ((c & 0xC0) != 0x80) {
        valid = false;
        break;
      }
      v = v << 6 | (c & 0x3F);
    }
    if (!valid) break;
    // Overlong forms, surrogates and codes past Unicode are not UTF-8.
    static const uint32_t kMinimum[4] = {0, 0x80, 0x800, 0x10000};
    if (v < kMinimum[extra] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) {
      valid = false;
      break;
    }
    out.push_back(char32_t(v));
    i += size_t(extra) + 1;
  }
  if (valid) return out;
  out.assign(P, P + N);
  return out;
}

}  // namespace

std::vector<std::string> KerningPairTextLines(const TTrueTypeFont& Font, const TTableKern& Kern, bool WithValues) {
  TCmapEncodingSubTable* unicode = UnicodeSubTable(Font);
  if (!unicode) throw FontException(kNoUnicodeMappingForPairs);
  const TCmapEncodingSubTable* ucs4 = Ucs4SubTable(Font);
  const TTablePost* post = Font.Post();
  std::vector<std::string> lines;
  lines.reserve(Kern.PairCount());
  for (size_t i = 0; i < Kern.PairCount(); ++i) {
    const TKerningPair& p = Kern.Pair(i);
    const int64_t l = CharOfGlyph(*unicode, ucs4, p.Left), r = CharOfGlyph(*unicode, ucs4, p.Right);
    if (l < 0 || r < 0) continue;
    std::string line = EscapedCharacter(l) + EscapedCharacter(r);
    if (line.size() < 12) line.append(12 - line.size(), ' ');
    line = Latin1ToUtf8(line);
    if (WithValues) {
      char value[16];
      std::snprintf(value, sizeof value, " %5d ", int(p.Value));
      line += value;
    }
    line += ' ';
    line += post ? post->GetName(p.Left) : std::string();
    line += ' ';
    line += post ? post->GetName(p.Right) : std::string();
    lines.push_back(std::move(line));
  }
  return lines;
}

void WriteKerningPairFile(const std::string& FileName, const std::vector<std::string>& Lines) {
  std::vector<uint8_t> bytes;
  for (const std::string& line : Lines) {
    bytes.insert(bytes.end(), line.begin(), line.end());
    bytes.push_back('\r');
    bytes.push_back('\n');
  }
  WriteFileAtomically(FileName, bytes);
}

std::string KerningPairCharacters(uint32_t Left, uint32_t Right) {
  return Latin1ToUtf8(EscapedCharacter(Left) + EscapedCharacter(Right));
}

TPairCharacters ParseKerningPairLine(const std::u32string& Line) {
  TPairCharacters result;
  size_t at = 0;
  if (!ReadCharacter(Line, at, result.Left) || !ReadCharacter(Line, at, result.Right)) return result;
  result.Valid = at >= Line.size() || Line[at] == U' ';
  return result;
}

std::vector<std::u32string> KerningPairFileLines(const std::vector<uint8_t>& Bytes) {
  std::vector<std::u32string> lines;
  size_t start = 0;
  while (start < Bytes.size()) {
    size_t end = start;
    while (end < Bytes.size() && Bytes[end] != '\n') ++end;
    size_t stop = end;
    if (stop > start && Bytes[stop - 1] == '\r') --stop;
    lines.push_back(DecodeLine(Bytes.data() + start, stop - start));
    start = end + 1;
  }
  return lines;
}

std::vector<TImportedPair> ImportKerningPairs(const TTrueTypeFont& Font, const std::vector<uint8_t>& Bytes) {
  const TCmapEncodingSubTable* unicode = UnicodeSubTable(Font);
  if (!unicode) throw FontException(kNoUnicodeMappingForImport);
  const TCmapEncodingSubTable* ucs4 = Ucs4SubTable(Font);
  return ImportKerningPairs(Bytes, [unicode, ucs4](uint32_t Code) {
    const int64_t g = unicode->GlyphOf(Code);
    return g >= 0 || !ucs4 ? g : int64_t(ucs4->GlyphOf(Code));
  });
}

}  // namespace tsy
