#include "tracing/pngstrips.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace tsy {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Where libpng's bytes come from: an open file or a buffer.
struct TSource {
  FILE* File = nullptr;
  const uint8_t* Data = nullptr;
  size_t Size = 0, Pos = 0;
};

void ReadBytes(png_structp Png, png_bytep Out, size_t Count) {
  auto* s = static_cast<TSource*>(png_get_io_ptr(Png));
  if (s->File) {
    if (std::fread(Out, 1, Count, s->File) != Count) png_error(Png, "the file ends early");
    return;
  }
  if (Count > s->Size - s->Pos) png_error(Png, "the file ends early");
  std::memcpy(Out, s->Data + s->Pos, Count);
  s->Pos += Count;
}

struct TErrorText {
  char Text[160] = "";
};

// libpng reports errors by jumping back to the setjmp of the function that
// called it; the message is kept for the exception thrown there.
void OnError(png_structp Png, png_const_charp Message) {
  auto* e = static_cast<TErrorText*>(png_get_error_ptr(Png));
  std::snprintf(e->Text, sizeof e->Text, "%s", Message);
  png_longjmp(Png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// libpng's read structures for one picture, released on every path.
class TPngReader {
public:
  explicit TPngReader(TSource& Source) {
    FPng = png_create_read_struct(PNG_LIBPNG_VER_STRING, &FError, OnError, OnWarning);
    if (FPng) FInfo = png_create_info_struct(FPng);
    if (!FPng || !FInfo) throw EPngError("Not enough memory to read the picture");
    png_set_read_fn(FPng, &Source, ReadBytes);
    png_set_user_limits(FPng, 1'000'000, 1'000'000);
    png_set_chunk_malloc_max(FPng, 16u << 20);  // text and profile chunks; pixels come in rows
  }
  ~TPngReader() { png_destroy_read_struct(&FPng, &FInfo, nullptr); }
  TPngReader(const TPngReader&) = delete;
  TPngReader& operator=(const TPngReader&) = delete;

  png_structp Png() const { return FPng; }
  png_infop Info() const { return FInfo; }
  [[noreturn]] void Fail() const { throw EPngError(std::string("The PNG picture cannot be read: ") + FError.Text); }

private:
  png_structp FPng = nullptr;
  png_infop FInfo = nullptr;
  TErrorText FError;
};

struct THeader {
  uint32_t Width = 0, Height = 0;
  int Channels = 0;  // after the transformations: 3 (RGB) or 4 (RGBA)
  bool Interlaced = false;
};

// The functions that hold a setjmp call nothing but libpng and code that
// neither allocates nor throws: a longjmp out of libpng then skips no
// destructor.
bool ReadHeader(const TPngReader& R, THeader& H) {
  if (setjmp(png_jmpbuf(R.Png()))) return false;
  png_read_info(R.Png(), R.Info());
  H.Width = png_get_image_width(R.Png(), R.Info());
  H.Height = png_get_image_height(R.Png(), R.Info());
  H.Interlaced = png_get_interlace_type(R.Png(), R.Info()) != PNG_INTERLACE_NONE;
  // Every kind of PNG as 8-bit RGB, with alpha where it has transparency.
  png_set_expand(R.Png());
  png_set_strip_16(R.Png());
  png_set_gray_to_rgb(R.Png());
  if (H.Interlaced) png_set_interlace_handling(R.Png());
  png_read_update_info(R.Png(), R.Info());
  H.Channels = png_get_channels(R.Png(), R.Info());
  return true;
}

// Averages the source rows into the rows of the scaled picture, one output
// row at a time: only that row's sums are held.
class TScaler {
public:
  TScaler(const THeader& H, uint32_t Width, uint32_t Height, TTracePixels& Out)
      : FHeader(H), FWidth(Width), FHeight(Height), FOut(Out), FColumn(H.Width), FCount(Width, 0),
        FSums(size_t(Width) * 3, 0) {
    for (uint32_t x = 0; x < H.Width; ++x) {
      FColumn[x] = uint32_t(uint64_t(x) * Width / H.Width);
      ++FCount[FColumn[x]];
    }
  }

  void Add(uint32_t Y, const uint8_t* Row) noexcept {
    const uint32_t target = uint32_t(uint64_t(Y) * FHeight / FHeader.Height);
    if (target != FRow) Flush();
    FRow = target;
    const int n = FHeader.Channels;
    for (uint32_t x = 0; x < FHeader.Width; ++x) {
      const uint8_t* p = Row + size_t(x) * n;
      uint64_t* s = &FSums[size_t(FColumn[x]) * 3];
      if (n == 4) {
        // Onto white, as the picture is traced.
        const uint32_t a = p[3], white = 255 * (255 - a);
        for (int c = 0; c < 3; ++c) s[c] += (p[c] * a + white + 127) / 255;
      } else {
        for (int c = 0; c < 3; ++c) s[c] += p[c];
      }
    }
    ++FRows;
  }

  void Flush() noexcept {
    if (FRows == 0) return;
    uint8_t* out = FOut.Rgb.data() + size_t(FRow) * FWidth * 3;
    for (uint32_t x = 0; x < FWidth; ++x) {
      const uint64_t n = uint64_t(FCount[x]) * FRows;
      for (int c = 0; c < 3; ++c) {
        uint64_t& s = FSums[size_t(x) * 3 + c];
        out[size_t(x) * 3 + c] = n ? uint8_t((s + n / 2) / n) : 255;
        s = 0;
      }
    }
    FRows = 0;
  }

private:
  const THeader FHeader;
  const uint32_t FWidth, FHeight;
  TTracePixels& FOut;
  std::vector<uint32_t> FColumn;  // source column -> output column
  std::vector<uint32_t> FCount;   // source columns per output column
  std::vector<uint64_t> FSums;
  uint32_t FRow = 0, FRows = 0;
};

bool ReadRows(const TPngReader& R, uint8_t* Row, uint32_t Height, TScaler& S) {
  if (setjmp(png_jmpbuf(R.Png()))) return false;
  for (uint32_t y = 0; y < Height; ++y) {
    png_read_row(R.Png(), Row, nullptr);
    S.Add(y, Row);
  }
  return true;
}

bool ReadWhole(const TPngReader& R, png_bytepp Rows) {
  if (setjmp(png_jmpbuf(R.Png()))) return false;
  png_read_image(R.Png(), Rows);
  return true;
}

TTracePixels ReadScaled(TSource& Source, int64_t MaxPixels) {
  TPngReader r(Source);
  THeader h;
  if (!ReadHeader(r, h)) r.Fail();
  if (h.Width == 0 || h.Height == 0 || (h.Channels != 3 && h.Channels != 4)) r.Fail();
  const int64_t pixels = int64_t(h.Width) * h.Height;
  uint32_t width = h.Width, height = h.Height;
  if (MaxPixels > 0 && pixels > MaxPixels) {
    const double f = std::sqrt(double(MaxPixels) / double(pixels));
    width = std::max(1u, uint32_t(h.Width * f));
    height = std::max(1u, uint32_t(h.Height * f));
  }
  if (int64_t(width) * height > kPngWholeLimit)
    throw EPngError("The picture has " + std::to_string(h.Width) + " x " + std::to_string(h.Height) +
                    " pixels, too many to trace at full size: scale it down");
  // Adam7 passes are joined only in a whole decoded picture.
  if (h.Interlaced && width != h.Width)
    throw EPngError("The picture is an interlaced PNG of " + std::to_string(h.Width) + " x " +
                    std::to_string(h.Height) + " pixels, too large to scale down while it is read. Save it "
                    "without interlacing, or smaller, and import it again");

  TTracePixels out;
  out.Width = int(width);
  out.Height = int(height);
  out.Rgb.assign(size_t(width) * height * 3, 255);
  TScaler scaler(h, width, height, out);
  const size_t rowBytes = size_t(h.Width) * size_t(h.Channels);
  if (!h.Interlaced) {
    std::vector<uint8_t> row(rowBytes);
    if (!ReadRows(r, row.data(), h.Height, scaler)) r.Fail();
  } else {
    std::vector<uint8_t> whole(rowBytes * h.Height);
    std::vector<png_bytep> rows(h.Height);
    for (uint32_t y = 0; y < h.Height; ++y) rows[y] = whole.data() + rowBytes * y;
    if (!ReadWhole(r, rows.data())) r.Fail();
    for (uint32_t y = 0; y < h.Height; ++y) scaler.Add(y, rows[y]);
  }
  scaler.Flush();
  return out;
}

// An open file, closed on every path.
struct TFileCloser {
  void operator()(FILE* F) const { std::fclose(F); }
};
using TFile = std::unique_ptr<FILE, TFileCloser>;

TFile OpenFile(const std::string& FileName) {
  TFile f(std::fopen(FileName.c_str(), "rb"));
  if (!f) throw EPngError("The picture " + FileName + " cannot be opened: " + std::strerror(errno));
  return f;
}

}  // namespace

bool IsPngSignature(const uint8_t* Data, size_t Size) {
  return Size >= sizeof kSignature && std::memcmp(Data, kSignature, sizeof kSignature) == 0;
}

TPngSize ReadPngSize(const std::string& FileName) {
  TFile f = OpenFile(FileName);
  TSource source;
  source.File = f.get();
  TPngReader r(source);
  THeader h;
  if (!ReadHeader(r, h)) r.Fail();
  return {h.Width, h.Height};
}

TTracePixels ReadPngScaled(const std::string& FileName, int64_t MaxPixels) {
  TFile f = OpenFile(FileName);
  TSource source;
  source.File = f.get();
  return ReadScaled(source, MaxPixels);
}

TTracePixels ReadPngScaled(const uint8_t* Data, size_t Size, int64_t MaxPixels) {
  TSource source;
  source.Data = Data;
  source.Size = Size;
  return ReadScaled(source, MaxPixels);
}

}  // namespace tsy
