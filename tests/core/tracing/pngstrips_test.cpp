// PNG pictures read in strips for tracing: every kind of PNG comes back as
// RGB on white, large ones are averaged down while they are decoded, and
// damaged or unsuitable files are refused with a message. The files are
// written by libpng's own writer.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tracing/pngstrips.h"

namespace tsy {
namespace {

struct TPngPicture {
  uint32_t Width, Height;
  int ColorType, BitDepth;
  bool Interlaced = false;
  std::vector<uint8_t> Rows;  // packed rows as the format stores them
  std::vector<png_color> Palette = {};
  std::vector<uint8_t> Transparency = {};  // tRNS of a palette
};

void Append(png_structp Png, png_bytep Data, size_t Size) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(Png));
  out->insert(out->end(), Data, Data + Size);
}

std::vector<uint8_t> Encode(const TPngPicture& S) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, Append, nullptr);
  png_set_IHDR(png, info, S.Width, S.Height, S.BitDepth, S.ColorType,
               S.Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!S.Palette.empty()) png_set_PLTE(png, info, S.Palette.data(), int(S.Palette.size()));
  if (!S.Transparency.empty())
    png_set_tRNS(png, info, S.Transparency.data(), int(S.Transparency.size()), nullptr);
  png_write_info(png, info);
  const size_t stride = S.Rows.size() / S.Height;
  std::vector<png_bytep> rows(S.Height);
  for (uint32_t y = 0; y < S.Height; ++y) rows[y] = const_cast<png_bytep>(S.Rows.data() + stride * y);
  png_write_image(png, rows.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::vector<uint8_t> Rgb(const TTracePixels& P) { return P.Rgb; }

TEST(PngStrips, EveryKindOfPngAsRgbOnWhite) {
  struct TCase {
    const char* Name;
    TPngPicture Picture;
    std::vector<uint8_t> Expected;  // 2 x 1 pixels
  };
  const TCase cases[] = {
      {"rgb", {2, 1, PNG_COLOR_TYPE_RGB, 8, false, {10, 20, 30, 200, 100, 0}}, {10, 20, 30, 200, 100, 0}},
      // Transparent is white; half-covered black is mid grey.
      {"rgba", {2, 1, PNG_COLOR_TYPE_RGBA, 8, false, {0, 0, 0, 0, 0, 0, 0, 128}}, {255, 255, 255, 127, 127, 127}},
      {"grey 16-bit with alpha",
       {2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, {0x40, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00}},
       {64, 64, 64, 255, 255, 255}},
      {"grey 1-bit", {2, 1, PNG_COLOR_TYPE_GRAY, 1, false, {0x80}}, {255, 255, 255, 0, 0, 0}},
      {"palette 2-bit with a transparent entry",
       {2, 1, PNG_COLOR_TYPE_PALETTE, 2, false, {0x10}, {{9, 8, 7}, {1, 2, 3}}, {255, 0}},
       {9, 8, 7, 255, 255, 255}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::vector<uint8_t> file = Encode(c.Picture);
    const TTracePixels p = ReadPngScaled(file.data(), file.size(), 0);
    EXPECT_EQ(p.Width, 2);
    EXPECT_EQ(p.Height, 1);
    EXPECT_EQ(Rgb(p), c.Expected);
  }
}

// A grey ramp of W x H whose value at x, y is (x * 7 + y * 13) % 256.
TPngPicture Ramp(uint32_t W, uint32_t H, bool Interlaced = false) {
  TPngPicture s{W, H, PNG_COLOR_TYPE_GRAY, 8, Interlaced, {}};
  for (uint32_t y = 0; y < H; ++y)
    for (uint32_t x = 0; x < W; ++x) s.Rows.push_back(uint8_t((x * 7 + y * 13) % 256));
  return s;
}

TEST(PngStrips, LargePicturesAreAveragedDownWhileRead) {
  // 8 x 6 to at most 12 pixels: 4 x 3, each the rounded mean of a 2 x 2 block.
  const TPngPicture ramp = Ramp(8, 6);
  const std::vector<uint8_t> file = Encode(ramp);
  const TTracePixels p = ReadPngScaled(file.data(), file.size(), 12);
  ASSERT_EQ(p.Width, 4);
  ASSERT_EQ(p.Height, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      int sum = 0;
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) sum += ramp.Rows[size_t(2 * y + dy) * 8 + size_t(2 * x + dx)];
      for (int c = 0; c < 3; ++c) EXPECT_EQ(p.Rgb[(size_t(y) * 4 + size_t(x)) * 3 + size_t(c)], (sum + 2) / 4) << x << "," << y;
    }
  // An interlaced picture that needs no scaling reads as the plain one.
  const std::vector<uint8_t> interlaced = Encode(Ramp(8, 6, true));
  EXPECT_EQ(Rgb(ReadPngScaled(interlaced.data(), interlaced.size(), 0)), Rgb(ReadPngScaled(file.data(), file.size(), 0)));

  // A 3000 x 2000 picture, black on the left, to at most 60,000 pixels.
  TPngPicture half{3000, 2000, PNG_COLOR_TYPE_GRAY, 8, false, {}};
  half.Rows.assign(size_t(3000) * 2000, 255);
  for (size_t y = 0; y < 2000; ++y) std::fill_n(half.Rows.begin() + ptrdiff_t(y * 3000), 1500, 0);
  const std::vector<uint8_t> big = Encode(half);
  const TTracePixels small = ReadPngScaled(big.data(), big.size(), 60'000);
  EXPECT_LE(int64_t(small.Width) * small.Height, 60'000);
  EXPECT_EQ(small.Width, 300);
  EXPECT_EQ(small.Height, 200);
  EXPECT_EQ(small.Rgb[(100 * 300 + 149) * 3], 0);
  EXPECT_EQ(small.Rgb[(100 * 300 + 150) * 3], 255);
}

// A file of a PNG header claiming Width x Height and a first, empty, data
// chunk: all a reader sees before it must decide.
std::vector<uint8_t> HeaderOnly(uint32_t Width, uint32_t Height) {
  std::vector<uint8_t> f = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto chunk = [&](const char* Type, std::vector<uint8_t> Data) {
    const uint32_t n = uint32_t(Data.size());
    for (int i = 3; i >= 0; --i) f.push_back(uint8_t(n >> (8 * i)));
    std::vector<uint8_t> body(Type, Type + 4);
    body.insert(body.end(), Data.begin(), Data.end());
    f.insert(f.end(), body.begin(), body.end());
    const uint32_t crc = uint32_t(crc32(0, body.data(), uInt(body.size())));
    for (int i = 3; i >= 0; --i) f.push_back(uint8_t(crc >> (8 * i)));
  };
  std::vector<uint8_t> ihdr;
  for (uint32_t v : {Width, Height})
    for (int i = 3; i >= 0; --i) ihdr.push_back(uint8_t(v >> (8 * i)));
  ihdr.insert(ihdr.end(), {8, 0, 0, 0, 0});
  chunk("IHDR", ihdr);
  chunk("IDAT", {});
  return f;
}

TEST(PngStrips, DamagedAndUnsuitablePicturesAreRefusedWithAReason) {
  const std::vector<uint8_t> good = Encode(Ramp(40, 30));
  const std::vector<uint8_t> cut(good.begin(), good.end() - 30);
  std::vector<uint8_t> corrupt = good;
  corrupt[45] ^= 0xFF;  // inside the image data: its checksum no longer holds
  const std::vector<uint8_t> interlaced = Encode(Ramp(40, 30, true));
  const std::vector<uint8_t> huge = HeaderOnly(30000, 30000);
  const std::vector<uint8_t> notPng = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0};
  struct TCase {
    const char* Name;
    const std::vector<uint8_t>& File;
    int64_t MaxPixels;
    const char* Says;
  };
  const TCase cases[] = {
      {"not a PNG", notPng, 0, "cannot be read"},
      {"cut short", cut, 0, "cannot be read"},
      {"damaged data", corrupt, 0, "cannot be read"},
      {"interlaced and to be scaled", interlaced, 100, "interlaced"},
      {"too large at full size", huge, 0, "30000 x 30000"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    try {
      ReadPngScaled(c.File.data(), c.File.size(), c.MaxPixels);
      ADD_FAILURE() << "read";
    } catch (const EPngError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Says), std::string::npos) << e.what();
    }
  }
  // Scaled down, the same header gets as far as its missing data.
  EXPECT_THROW(ReadPngScaled(huge.data(), huge.size(), 1'000'000), EPngError);  // no data in it
  EXPECT_TRUE(IsPngSignature(good.data(), good.size()));
  EXPECT_FALSE(IsPngSignature(notPng.data(), notPng.size()));

  // From a file: the size from the header alone, the pixels as from memory.
  const std::filesystem::path name = std::filesystem::temp_directory_path() / "tsy_pngstrips_test.png";
  std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(huge.data()), std::streamsize(huge.size()));
  const TPngSize size = ReadPngSize(name.string());
  EXPECT_EQ(size.Width, 30000u);
  EXPECT_EQ(size.Height, 30000u);
  std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(good.data()), std::streamsize(good.size()));
  EXPECT_EQ(Rgb(ReadPngScaled(name.string(), 0)), Rgb(ReadPngScaled(good.data(), good.size(), 0)));
  std::filesystem::remove(name);
  EXPECT_THROW(ReadPngScaled(name.string(), 0), EPngError);
}

}  // namespace
}  // namespace tsy
