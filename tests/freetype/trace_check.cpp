// Traced glyphs against FreeType: glyphs of a real font are rendered by
// FreeType as 1-bit bitmaps, traced into the same font in place of the
// originals, saved as the editor saves, loaded by FreeType again and
// rendered at the same size. The two bitmaps must agree (intersection over
// union), the traced outlines must pass the program's own direction and
// intersection tests, and FreeType must load every traced glyph.
//
// Arguments: FONT PPEM CHARACTERS (UTF-8)
#include <ft2build.h>
#include FT_FREETYPE_H

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "document/fontmanager.h"
#include "document/openfont.h"
#include "fontfile/tables/head.h"
#include "fontfile/truetypefont.h"
#include "settings/registrysettings.h"
#include "settings/settingsbackend.h"
#include "tracing/bitmaptracer.h"
#include "validation/problems.h"

namespace {

// A rendered glyph placed relative to the pen origin. Left is the column offset of the bitmap, Top
// is how many rows it reaches above the origin, and Black holds one byte per pixel.
struct TBitmap {
  int Left = 0, Top = 0, Width = 0, Rows = 0;
  std::vector<uint8_t> Black;  // Width * Rows, 1 black
  // Y grows downward, so row = Y + Top. With Top 10, Y -10 is the first row and Y 0 is row 10.
  // Pixels outside the box read as white.
  bool At(int X, int Y) const {  // X, Y in pixels from the origin, y down
    const int c = X - Left, r = Y + Top;
    return c >= 0 && r >= 0 && c < Width && r < Rows && Black[size_t(r) * size_t(Width) + size_t(c)];
  }
};

// Mono rendering packs 8 pixels per byte, most significant bit first. Rows are pitch bytes apart,
// and each pixel is unpacked into its own byte.
bool Render(FT_Face Face, FT_UInt Glyph, TBitmap& Out) {
  if (FT_Load_Glyph(Face, Glyph, FT_LOAD_NO_HINTING | FT_LOAD_TARGET_MONO) != 0) return false;
  if (FT_Render_Glyph(Face->glyph, FT_RENDER_MODE_MONO) != 0) return false;
  const FT_Bitmap& b = Face->glyph->bitmap;
  Out = {};
  Out.Left = Face->glyph->bitmap_left;
  Out.Top = Face->glyph->bitmap_top;
  Out.Width = int(b.width);
  Out.Rows = int(b.rows);
  Out.Black.resize(size_t(Out.Width) * size_t(Out.Rows));
  for (int r = 0; r < Out.Rows; ++r)
    for (int c = 0; c < Out.Width; ++c)
      Out.Black[size_t(r) * size_t(Out.Width) + size_t(c)] = (b.buffer[r * b.pitch + c / 8] >> (7 - c % 8)) & 1;
  return true;
}

double IntersectionOverUnion(const TBitmap& A, const TBitmap& B) {
  // The scan covers the union of both boxes in the shared origin frame. Vertically it runs from
  // -Top, the top edge, to Rows - Top.
  const int x0 = std::min(A.Left, B.Left), x1 = std::max(A.Left + A.Width, B.Left + B.Width);
  const int y0 = std::min(-A.Top, -B.Top), y1 = std::max(A.Rows - A.Top, B.Rows - B.Top);
  long both = 0, either = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const bool a = A.At(x, y), b = B.At(x, y);
      both += a && b;
      either += a || b;
    }
  // Two empty bitmaps count as equal.
  return either ? double(both) / double(either) : 1.0;
}

// UTF-8 to code points.
std::vector<uint32_t> Decode(const std::string& S) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < S.size();) {
    const unsigned char c = static_cast<unsigned char>(S[i]);
    // The sequence length is taken from the lead byte alone; continuation bytes are not checked.
    const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    uint32_t v = n == 1 ? c : c & (0xFF >> (n + 1));
    // The lead byte keeps its low 7 - n bits. For example, "é" is C3 A9: n is 2, C3 & 0x1F is 3,
    // and 3 << 6 | 0x29 is 0xE9.
    for (int k = 1; k < n && i + size_t(k) < S.size(); ++k) v = v << 6 | (static_cast<unsigned char>(S[i + size_t(k)]) & 0x3F);
    out.push_back(v);
    i += size_t(n);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s FONT PPEM CHARACTERS\n", argv[0]);
    return 2;
  }
  const std::string fontFile = argv[1];
  const int ppem = std::atoi(argv[2]);
  const std::vector<uint32_t> characters = Decode(argv[3]);
  int failures = 0;
  auto fail = [&](const std::string& What) {
    std::printf("FAIL %s\n", What.c_str());
    ++failures;
  };

  FT_Library library = nullptr;
  FT_Init_FreeType(&library);
  FT_Face source = nullptr;
  if (FT_New_Face(library, fontFile.c_str(), 0, &source) != 0 || FT_Set_Pixel_Sizes(source, 0, FT_UInt(ppem)) != 0) {
    std::printf("FAIL FreeType cannot open %s\n", fontFile.c_str());
    return 1;
  }
  // Font units per pixel, for example 2048 units per em at 64 ppem gives 32.
  const double multiplier = double(source->units_per_EM) / ppem;

  tsy::TRegistrySettings settings(std::make_shared<tsy::TMemorySettingsBackend>());
  tsy::TTrueTypeFontManager manager;
  // The glyph index FreeType finds through its charmap is used directly as the editor's outline
  // index.
  tsy::LoadFontWithSettings(manager.Font(), fontFile, settings);

  struct TTraced {
    uint32_t Character;
    FT_UInt Glyph;
    TBitmap Source;
    size_t OwnPoints = 0, TracedPoints = 0;
  };
  std::vector<TTraced> traced;
  for (uint32_t ch : characters) {
    // Index 0 means the character is not mapped.
    TTraced t{ch, FT_Get_Char_Index(source, ch), {}, 0, 0};
    if (t.Glyph == 0 || !Render(source, t.Glyph, t.Source)) {
      fail("no glyph for U+" + std::to_string(ch));
      continue;
    }
    t.OwnPoints = size_t(manager.Font().Outlines.Items(t.Glyph)->GetPointCount());
    tsy::TTracePixels pixels;
    pixels.Width = t.Source.Width;
    pixels.Height = t.Source.Rows;
    // Each 1-bit pixel becomes three RGB bytes: 0 for black, 255 for white.
    for (uint8_t b : t.Source.Black) pixels.Rgb.insert(pixels.Rgb.end(), 3, b ? 0 : 255);
    // The picture's box lands where FreeType drew it: bottom-left at
    // (left, top - rows) pixels from the origin.
    tsy::TTraceOptions o;
    o.SmoothFilter = tsy::sfNone;
    o.MinPoints = 6;
    o.Multiplier = multiplier;
    o.BoundByContours = false;
    o.Anchor = tsy::taLeftBottom;
    // Pixel offsets become font units with the same multiplier. For example, Left 2 at multiplier
    // 32 gives X 64.
    o.X = tsy::RoundHalfUp(t.Source.Left * multiplier);
    o.Y = tsy::RoundHalfUp((t.Source.Top - t.Source.Rows) * multiplier);
    const tsy::TOutlineContours contours = tsy::TBitmapTracer(o).Trace(pixels);
    // The outline is emptied first, so the traced contours replace the glyph instead of being
    // added to it.
    manager.Font().Outlines.MakeEmpty(int(t.Glyph));
    manager.ImportImageContours(int(t.Glyph), contours);
    const tsy::TOutlineBase& outline = *manager.Font().Outlines.Items(t.Glyph);
    t.TracedPoints = size_t(outline.GetPointCount());
    tsy::TContourSelection wrong, overlap, self, pairs;
    if (tsy::FindWrongDirections(outline, wrong, overlap)) fail("U+" + std::to_string(ch) + ": contours run the wrong way");
    if (tsy::FindIntersections(outline, self, pairs, nullptr, nullptr))
      fail("U+" + std::to_string(ch) + ": contours cross");
    traced.push_back(std::move(t));
  }

  char folder[] = "/tmp/tsy_trace_check.XXXXXX";
  if (!mkdtemp(folder)) return 1;
  const std::string saved = std::string(folder) + "/traced.ttf";
  // All traced glyphs are saved together in one font.
  manager.SaveFontFile(saved, settings);
  FT_Face result = nullptr;
  if (FT_New_Face(library, saved.c_str(), 0, &result) != 0 || FT_Set_Pixel_Sizes(result, 0, FT_UInt(ppem)) != 0) {
    fail("FreeType cannot open the saved font");
  } else {
    for (const TTraced& t : traced) {
      TBitmap again;
      if (!Render(result, t.Glyph, again)) {
        fail("FreeType cannot load traced glyph " + std::to_string(t.Glyph));
        continue;
      }
      // Both bitmaps come from unhinted mono rendering at the same ppem, so they are compared
      // pixel by pixel in the shared origin frame.
      const double iou = IntersectionOverUnion(t.Source, again);
      std::printf("U+%04X glyph %u: IoU %.4f, points %zu traced, %zu in the font\n", t.Character, t.Glyph, iou,
                  t.TracedPoints, t.OwnPoints);
      if (iou < 0.98) fail("U+" + std::to_string(t.Character) + ": IoU below 0.98");
    }
    FT_Done_Face(result);
  }
  FT_Done_Face(source);
  FT_Done_FreeType(library);
  std::filesystem::remove_all(folder);
  if (failures == 0) std::printf("OK %zu glyphs\n", traced.size());
  return failures == 0 ? 0 : 1;
}
