/*
 * Turns preview text into characters, places those characters as glyph origins in pixels, and
 * turns glyphs back into preview text. DecodePreviewText reverses the escapes PreviewTextOfGlyphs
 * writes: the backslash is written doubled, characters outside printable ASCII as \XXXX, and
 * characters above U+FFFF as two escaped surrogates that the decoder joins again. LayoutPreview
 * maps each character through cmap, takes kerning from the kern table alone, and moves a pen in
 * whole pixels.
 */
#include "preview/previewlayout.h"

#include <cmath>

#include "fontfile/tables/cmap.h"
#include "fontfile/tables/head.h"
#include "fontfile/tables/hmtx.h"
#include "fontfile/tables/kern.h"
#include "fontfile/truetypefont.h"

namespace tsy {

namespace {

int HexDigit(char16_t C) {
  if (C >= u'0' && C <= u'9') return C - u'0';
  if (C >= u'a' && C <= u'f') return C - u'a' + 10;
  if (C >= u'A' && C <= u'F') return C - u'A' + 10;
  return -1;
}

bool IsHigh(char32_t C) { return C >= 0xD800 && C <= 0xDBFF; }
bool IsLow(char32_t C) { return C >= 0xDC00 && C <= 0xDFFF; }

// Halves to even, as the preview has always rounded.
int64_t RoundEven(double X) { return int64_t(std::nearbyint(X)); }

}  // namespace

std::u32string DecodePreviewText(const std::u16string& Text) {
  std::u32string units;
  for (size_t i = 0; i < Text.size(); ++i) {
    // The doubled backslash is tested first, so "\\0041" decodes to a backslash followed by the
    // characters 0041, not to A.
    if (Text[i] == u'\\' && i + 1 < Text.size() && Text[i + 1] == u'\\') {
      units.push_back(U'\\');
      ++i;
      continue;
    }
    // The test makes sure four characters follow the backslash; if any of them is not a hex digit,
    // the backslash is kept as an ordinary character. For example, "\0041" gives U+0041.
    if (Text[i] == u'\\' && i + 4 < Text.size()) {
      int v = 0;
      bool hex = true;
      for (size_t k = 1; k <= 4 && hex; ++k) {
        const int d = HexDigit(Text[i + k]);
        hex = d >= 0;
        v = v * 16 + d;
      }
      if (hex) {
        units.push_back(char32_t(v));
        i += 4;
        continue;
      }
    }
    units.push_back(Text[i]);
  }
  // Join surrogate pairs, whether typed or written as two escapes.
  std::u32string out;
  for (size_t i = 0; i < units.size(); ++i) {
    if (IsHigh(units[i]) && i + 1 < units.size() && IsLow(units[i + 1])) {
      // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      out.push_back(0x10000 + ((units[i] - 0xD800) << 10) + (units[i + 1] - 0xDC00));
      ++i;
    } else {
      out.push_back(units[i]);
    }
  }
  return out;
}

TPreviewLine LayoutPreview(const TTrueTypeFont& Font, const std::u32string& Characters, double SizeInPoints,
                           bool Kerning, int64_t RightEdge) {
  TPreviewLine line;
  const TTableHead* head = Font.Head();
  const size_t count = Font.Outlines.Count();
  if (!head || head->unitsPerEm == 0 || count == 0) return line;
  // For example, 12 points at 1000 units per em gives 12 * 96 / 72000 = 0.016 pixels per font
  // unit.
  line.Scale = SizeInPoints * 96.0 / (72.0 * head->unitsPerEm);
  const double s = line.Scale;
  const TTableCmap* cmap = Font.Cmap();
  const TTableKern* kern = Kerning ? Font.Kern() : nullptr;
  const TTableHmtx* hmtx = Font.Hmtx();
  int64_t pen = 4;
  int previous = -1;
  for (char32_t c : Characters) {
    // The test runs before each glyph is placed, so the last glyph kept may begin just left of
    // RightEdge, and PenEnd can lie past it.
    if (pen >= RightEdge) break;
    int32_t g = -1;
    if (cmap) {
      g = cmap->UnicodeGlyph(uint32_t(c));
      // The symbol lookup is tried only for characters that fit in 16 bits.
      if (g < 0 && c <= 0xFFFF) g = cmap->SubTables.SymbolGlyph(uint32_t(c));
    }
    if (g < 0 || size_t(g) >= count) g = 0;
    int k = 0;
    // previous is -1 for the first character, so nothing is kerned before it.
    if (kern && previous >= 0) {
      const int pair = kern->FindPair(uint16_t(previous), uint16_t(g));
      if (pair >= 0) k = kern->Pair(size_t(pair)).Value;
    }
    const int m = Font.Outlines.FindMetricsSource(g);
    // The advance comes from the glyph FindMetricsSource names when that index is in range;
    // otherwise it comes from g itself.
    const int metrics = m >= 0 && size_t(m) < count ? m : g;
    int advance = 0;
    if (hmtx && size_t(metrics) < hmtx->Metrics.size()) advance = hmtx->AdvanceWidth(metrics);
    // Each glyph's origin is x = 0 of its points.
    const int64_t h = pen + RoundEven(k * s);
    line.Glyphs.push_back({g, h});
    pen = h + RoundEven(s * advance);
    previous = g;
  }
  line.PenEnd = pen;
  return line;
}

std::u16string PreviewTextOfGlyphs(const TTrueTypeFont& Font, const std::vector<int32_t>& Glyphs) {
  std::u16string out;
  const TTableCmap* cmap = Font.Cmap();
  if (!cmap) return out;
  // The (3, 10) subtable is asked only when the other Unicode lookup finds no character.
  const TCmapEncodingTableEntry* full = cmap->SubTables.Find(3, 10);
  auto escape = [&](uint32_t Unit) {
    static const char16_t kHex[] = u"0123456789ABCDEF";
    out += u'\\';
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(Unit >> shift) & 0xF];
  };
  for (int32_t g : Glyphs) {
    // Glyph indices are passed to cmap as 16-bit values, so any glyph outside 0 to 0xFFFF is
    // skipped.
    if (g < 0 || g > 0xFFFF) continue;
    int64_t c = cmap->SubTables.UnicodeCharOfGlyph(uint16_t(g));
    if (c < 0 && full) c = full->SubTable->CharOf(uint16_t(g));
    if (c < 0) c = cmap->SubTables.SymbolCharOfGlyph(uint16_t(g));
    if (c < 0) continue;
    if (c == '\\') {
      out += u"\\\\";
    } else if (c >= 0x20 && c < 0x7F) {
      out += char16_t(c);
    } else if (c > 0xFFFF) {
      // For example, U+1F600 is written as \D83D\DE00.
      escape(uint32_t(0xD800 + ((c - 0x10000) >> 10)));
      escape(uint32_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      escape(uint32_t(c));
    }
  }
  return out;
}

bool PreviewMissesGposKerning(const TTrueTypeFont& Font) {
  return Font.FindTable("GPOS") != nullptr && Font.Kern() == nullptr;
}

}  // namespace tsy
