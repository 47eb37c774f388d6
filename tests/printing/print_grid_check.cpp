// The printed glyph grid against FreeType and ghostscript, neither of which
// shares code with us.
//
//   tsy_print_grid_check TSYTOOL FONT WORKDIR
//
// 1. FONT printed to PDF at 600 dpi: ghostscript counts the pages, which
//    must be the glyph count divided by the cells a page holds (rounded up).
// 2. Page 1 rasterised by pdftoppm at 600 dpi: inside each cell, the glyph's
//    ink compared with FreeType's unhinted rendering at the same scale and
//    place; intersection over union at least 0.97 for every glyph.
// 3. The same font printed at 72, 300 and 1200 dpi: page 1 rasterised at
//    150 dpi matches the 600-dpi print (at most 0.5% of pixels differ).
//
// The layout is restated here from its documentation: cells 350 x 430 in a
// 600-dpi space (80 of it the caption band), gaps of 40, the first cell at
// (100, 200), the em 0.65 of the 350-high glyph area, the pen 8 from the
// cell's left, the baseline a quarter of the area above its bottom.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BITMAP_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct TGray {
  int W = 0, H = 0;
  std::vector<unsigned char> Pixels;
  unsigned char At(int X, int Y) const { return Pixels[size_t(Y) * size_t(W) + size_t(X)]; }
};

std::string Run(const std::string& Command) {
  std::string Output;
  FILE* Pipe = popen(Command.c_str(), "r");
  if (!Pipe) return Output;
  char Buffer[4096];
  size_t N;
  while ((N = fread(Buffer, 1, sizeof Buffer, Pipe)) > 0) Output.append(Buffer, N);
  int Status = pclose(Pipe);
  if (Status != 0) {
    std::cerr << "command failed (" << Status << "): " << Command << "\n" << Output;
    std::exit(1);
  }
  return Output;
}

std::string Quote(const std::string& S) {
  std::string Q = "'";
  for (char C : S) Q += C == '\'' ? std::string("'\\''") : std::string(1, C);
  return Q + "'";
}

TGray ReadPgm(const std::string& File) {
  std::ifstream In(File, std::ios::binary);
  std::string Magic;
  TGray G;
  int Max = 0;
  In >> Magic >> G.W >> G.H >> Max;
  In.get();
  if (Magic != "P5" || Max != 255 || G.W <= 0 || G.H <= 0) {
    std::cerr << File << ": not an 8-bit PGM\n";
    std::exit(1);
  }
  G.Pixels.resize(size_t(G.W) * size_t(G.H));
  In.read(reinterpret_cast<char*>(G.Pixels.data()), std::streamsize(G.Pixels.size()));
  return G;
}

TGray Rasterise(const std::string& Pdf, int Dpi, const std::string& Prefix) {
  Run("pdftoppm -gray -r " + std::to_string(Dpi) + " -f 1 -l 1 -singlefile " + Quote(Pdf) + " " + Quote(Prefix));
  return ReadPgm(Prefix + ".pgm");
}

int PageCount(const std::string& Pdf) {
  const std::string Out = Run("gs -q -dNODISPLAY -dNOSAFER -c " +
                              Quote("(" + Pdf + ") (r) file runpdfbegin pdfpagecount = quit"));
  return std::atoi(Out.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: tsy_print_grid_check TSYTOOL FONT WORKDIR\n";
    return 2;
  }
  const std::string Tool = argv[1], FontFile = argv[2], Dir = argv[3];
  std::system(("mkdir -p " + Quote(Dir)).c_str());
  int Failures = 0;

  FT_Library Library;
  FT_Face Face;
  if (FT_Init_FreeType(&Library) || FT_New_Face(Library, FontFile.c_str(), 0, &Face)) {
    std::cerr << FontFile << ": FreeType cannot open it\n";
    return 1;
  }

  // 1. Pages.
  auto Print = [&](int Dpi) {
    const std::string Pdf = Dir + "/grid-" + std::to_string(Dpi) + ".pdf";
    Run(Quote(Tool) + " print " + Quote(FontFile) + " " + Quote(Pdf) + " --dpi " + std::to_string(Dpi));
    return Pdf;
  };
  const std::string Pdf600 = Print(600);
  // A4 at 600 dpi.
  const int PageW = int(std::lround(595.276 * 600 / 72)) - 1, PageH = int(std::lround(841.89 * 600 / 72)) - 1;
  const int CellW = 350, Band = 80, CellH = 430, Gap = 40, Left = 100, Top = 200;
  int PerRow = 0, Rows = 0;
  for (int X = Left; X <= PageW - CellW; X += CellW + Gap) ++PerRow;
  for (int Y = Top; Y <= PageH - CellH; Y += CellH + Gap) ++Rows;
  const int PerPage = PerRow * Rows;
  const int Glyphs = int(Face->num_glyphs);
  const int Expected = (Glyphs + PerPage - 1) / PerPage;
  const int Pages = PageCount(Pdf600);
  std::cout << Glyphs << " glyphs, " << PerRow << " x " << Rows << " cells a page: " << Pages << " pages (expected "
            << Expected << ")\n";
  if (Pages != Expected) ++Failures;

  // 2. Page 1 against FreeType.
  const TGray Page = Rasterise(Pdf600, 600, Dir + "/page1-600");
  const double Em = 0.65 * CellW;  // the glyph area is as high as the cell is wide
  FT_Set_Char_Size(Face, 0, FT_F26Dot6(std::lround(Em * 64)), 72, 72);
  double Worst = 1;
  int WorstGlyph = -1, Compared = 0;
  for (int I = 0; I < std::min(PerPage, Glyphs); ++I) {
    const int CellX = Left + (I % PerRow) * (CellW + Gap), CellY = Top + (I / PerRow) * (CellH + Gap);
    const int AreaTop = CellY + Band;
    // FreeType moves every outline so that its origin (the first phantom
    // point, a metrics-lending member's for a composite) is at x = 0: the
    // pen start, 8 from the cell's left.
    const double OriginX = CellX + 8;
    const double Baseline = AreaTop + CellW - CellW / 4.0;
    if (FT_Load_Glyph(Face, FT_UInt(I), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) continue;
    // FreeType draws the glyph into the cell's area, inset so the frame
    // lines stay out of the comparison.
    const int X0 = CellX + 3, Y0 = AreaTop + 3, W = CellW - 6, H = CellH - Band - 6;
    std::vector<unsigned char> Ft(size_t(W) * size_t(H), 0);
    FT_Bitmap Bitmap;
    FT_Bitmap_Init(&Bitmap);
    Bitmap.rows = unsigned(H);
    Bitmap.width = unsigned(W);
    Bitmap.pitch = W;
    Bitmap.buffer = Ft.data();
    Bitmap.num_grays = 256;
    Bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    FT_Outline_Translate(&Face->glyph->outline, FT_Pos(std::lround((OriginX - X0) * 64)),
                         FT_Pos(std::lround((Y0 + H - Baseline) * 64)));
    FT_Outline_Get_Bitmap(Library, &Face->glyph->outline, &Bitmap);
    long Both = 0, Either = 0;
    for (int Y = 0; Y < H; ++Y) {
      for (int X = 0; X < W; ++X) {
        const bool Theirs = Ft[size_t(Y) * size_t(W) + size_t(X)] >= 128;
        const bool Ours = Page.At(X0 + X, Y0 + Y) < 128;
        Both += Theirs && Ours;
        Either += Theirs || Ours;
      }
    }
    if (const char* Debug = std::getenv("TSY_DEBUG_GLYPH"); Debug && std::atoi(Debug) == I) {
      std::ofstream Out(Dir + "/debug.pgm", std::ios::binary);
      Out << "P5 " << 2 * W << " " << H << " 255\n";
      for (int Y = 0; Y < H; ++Y) {
        for (int X = 0; X < W; ++X) Out.put(char(255 - Ft[size_t(Y) * size_t(W) + size_t(X)]));
        for (int X = 0; X < W; ++X) Out.put(char(Page.At(X0 + X, Y0 + Y)));
      }
    }
    const double IoU = Either ? double(Both) / double(Either) : 1.0;
    ++Compared;
    if (IoU < Worst) Worst = IoU, WorstGlyph = I;
    if (IoU < 0.97) {
      std::cout << "glyph " << I << ": intersection over union " << IoU << "\n";
      ++Failures;
    }
  }
  std::cout << Compared << " cells of page 1 compared with FreeType; lowest intersection over union " << Worst
            << " (glyph " << WorstGlyph << ")\n";

  // 3. Other resolutions.
  const TGray Reference = Rasterise(Pdf600, 150, Dir + "/page1-600-at150");
  for (int Dpi : {72, 300, 1200}) {
    const TGray Other = Rasterise(Print(Dpi), 150, Dir + "/page1-" + std::to_string(Dpi) + "-at150");
    if (Other.W != Reference.W || Other.H != Reference.H) {
      std::cout << Dpi << " dpi: page size " << Other.W << "x" << Other.H << " differs\n";
      ++Failures;
      continue;
    }
    long Differ = 0;
    for (size_t K = 0; K < Other.Pixels.size(); ++K) Differ += (Other.Pixels[K] < 128) != (Reference.Pixels[K] < 128);
    const double Share = double(Differ) / double(Other.Pixels.size());
    std::cout << Dpi << " dpi against 600 dpi: " << Share * 100 << "% of pixels differ\n";
    if (Share > 0.005) ++Failures;
  }
  FT_Done_Face(Face);
  FT_Done_FreeType(Library);
  return Failures ? 1 : 0;
}
