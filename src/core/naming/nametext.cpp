#include "naming/nametext.h"

#include <cstring>

#include "fontfile/tables/macglyphs.h"
#include "fontfile/tables/name.h"

namespace tsy {

namespace {

void AppendUtf16(std::u16string& Out, uint32_t Cp) {
  if (Cp >= 0x10000) {
    Cp -= 0x10000;
    Out.push_back(char16_t(0xD800 + (Cp >> 10)));
    Out.push_back(char16_t(0xDC00 + (Cp & 0x3FF)));
  } else {
    Out.push_back(char16_t(Cp));
  }
}

// Strict decoding: false on any malformed, overlong or surrogate sequence, so
// that a Latin-1 file is never misread as UTF-8.
bool DecodeUtf8(const uint8_t* P, size_t N, std::u16string& Out) {
  for (size_t i = 0; i < N;) {
    const uint8_t c = P[i];
    if (c < 0x80) {
      Out.push_back(c);
      ++i;
      continue;
    }
    size_t len;
    uint32_t cp, min;
    if ((c & 0xE0) == 0xC0) len = 2, cp = c & 0x1F, min = 0x80;
    else if ((c & 0xF0) == 0xE0) len = 3, cp = c & 0x0F, min = 0x800;
    else if ((c & 0xF8) == 0xF0) len = 4, cp = c & 0x07, min = 0x10000;
    else return false;
    if (N - i < len) return false;
    for (size_t k = 1; k < len; ++k) {
      if ((P[i + k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (P[i + k] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    AppendUtf16(Out, cp);
    i += len;
  }
  return true;
}

// Mac Roman gave 0xDB to the euro sign in 1998 (it was the currency sign
// before); the glyph list has the older assignment, so the euro is added here
// both ways.
constexpr char16_t kEuro = 0x20AC;
constexpr int kMacEuro = 0xDB;

int MacCodeOf(char16_t Ch) {
  if (Ch == u'\n' || Ch == u'\r') return Ch;
  if (Ch == kEuro) return kMacEuro;
  return UnicodeToMacRoman(Ch);
}

int UnicodeOfMacCode(char16_t Code) {
  if (Code == u'\n' || Code == u'\r') return Code;
  if (Code == kMacEuro) return kEuro;
  return MacRomanToUnicode(Code);
}

// Text with every character mapped by Map (Macintosh Roman and Unicode, one
// way or the other); '?' where Map knows no counterpart (-1).
template <class F>
std::u16string MapEach(const std::u16string& Text, F&& Map) {
  std::u16string out;
  for (char16_t ch : Text) {
    const int v = Map(ch);
    out.push_back(v < 0 ? u'?' : char16_t(v));
  }
  return out;
}

}  // namespace

std::u16string Utf8ToUtf16(const std::string& Text) {
  std::u16string out;
  if (DecodeUtf8(reinterpret_cast<const uint8_t*>(Text.data()), Text.size(), out)) return out;
  out.clear();
  for (unsigned char c : Text) out.push_back(c);
  return out;
}

std::string Utf16ToUtf8(const std::u16string& Text) {
  std::string out;
  for (size_t i = 0; i < Text.size(); ++i) {
    uint32_t cp = Text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < Text.size() && Text[i + 1] >= 0xDC00 && Text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (Text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;  // a lone half cannot be written as UTF-8
    }
    if (cp < 0x80) {
      out.push_back(char(cp));
    } else if (cp < 0x800) {
      out.push_back(char(0xC0 | (cp >> 6)));
      out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(char(0xE0 | (cp >> 12)));
      out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(char(0xF0 | (cp >> 18)));
      out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(char(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

std::u16string DecodeTextFile(const std::vector<uint8_t>& Bytes) {
  const uint8_t* p = Bytes.data();
  size_t n = Bytes.size();
  if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) p += 3, n -= 3;
  std::u16string out;
  if (DecodeUtf8(p, n, out)) return out;
  out.clear();
  for (uint8_t b : Bytes) out.push_back(b);
  return out;
}

std::u16string UnicodeToStored(const std::u16string& Text, uint16_t PlatformID) {
  if (PlatformID != 1) return Text;
  return MapEach(Text, MacCodeOf);
}

std::u16string StoredToUnicode(const std::u16string& Stored, uint16_t PlatformID) {
  if (PlatformID != 1) return Stored;
  return MapEach(Stored, UnicodeOfMacCode);
}

std::string UnicodeToEscaped(const std::u16string& Text, uint16_t PlatformID) {
  return NameTextToEscaped(UnicodeToStored(Text, PlatformID), PlatformID);
}

std::u16string EscapedToUnicode(const std::string& Escaped, uint16_t PlatformID) {
  return StoredToUnicode(EscapedToNameText(Escaped, PlatformID), PlatformID);
}

std::string TypedToEscaped(const std::u16string& Typed, uint16_t PlatformID) {
  std::string out;
  for (char16_t ch : Typed) {
    if (ch == u'\\') {
      out.push_back('\\');
    } else if (PlatformID == 1) {
      // The field's 8-bit characters stand for Unicode values a Mac code
      // has; anything else is reached through an escape of the code itself.
      const int code = MacCodeOf(ch);
      if (code < 0)
        out.push_back('?');
      else if (ch <= 0xFF)
        out.push_back(char(uint8_t(ch)));
      else
        out += NameTextToEscaped(std::u16string(1, char16_t(code)), 1);
    } else if (ch != 0 && ch <= 0xFF) {
      out.push_back(char(uint8_t(ch)));
    } else {
      out += NameTextToEscaped(std::u16string(1, ch), 3);
    }
  }
  return out;
}

std::u16string CutUtf16(const std::u16string& Text, size_t Max) {
  if (Text.size() <= Max) return Text;
  size_t n = Max;
  if (n > 0 && Text[n - 1] >= 0xD800 && Text[n - 1] <= 0xDBFF) --n;
  return Text.substr(0, n);
}

bool IsPostScriptNameCharacter(char16_t Ch) {
  return Ch >= 33 && Ch <= 126 && !std::strchr("[](){}<>/%", char(Ch));
}

std::string PostScriptNameOf(const std::u16string& Text) {
  std::string out;
  for (char16_t ch : Text)
    if (IsPostScriptNameCharacter(ch) && out.size() < 63) out.push_back(char(ch));
  return out;
}

}  // namespace tsy
