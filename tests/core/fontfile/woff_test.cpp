// WOFF 1.0 and WOFF2: unwrap and wrap, what the font object does with them,
// and hostile files (size bombs, damaged and truncated data).
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <functional>
#include <map>
#include <filesystem>

#include "fontfile/fontexception.h"
#include "fontfile/truetypefont.h"
#include "fontfile/woff.h"
#include "support/fontbuilder.h"

using namespace tsy;
using namespace tsytest;

namespace {

// The minimal font with a table that deflate shrinks and one it cannot.
Bytes SampleSfnt() {
  auto tables = MinimalFontTables();
  tables.push_back({"zzzz", Bytes(4000, 'a')});
  Bytes noise(257);
  uint32_t x = 12345;
  for (uint8_t& b : noise) b = uint8_t((x = x * 1103515245 + 12345) >> 16);
  tables.push_back({"yyyy", noise});
  return BuildSfnt(tables);
}

TWebFontExtras SampleExtras() {
  TWebFontExtras e;
  const std::string xml = "<?xml version=\"1.0\"?><metadata version=\"1.0\"><uniqueid id=\"t\"/></metadata>";
  e.Metadata.assign(xml.begin(), xml.end());
  e.PrivateData = {1, 2, 3, 4, 5};
  return e;
}

// Tag -> body of every table of an sfnt.
std::map<std::string, Bytes> Tables(const Bytes& Sfnt) {
  std::map<std::string, Bytes> out;
  const uint16_t n = ReadBE16(Sfnt, 4);
  for (uint16_t i = 0; i < n; ++i) {
    const size_t e = 12 + 16 * size_t(i);
    const uint32_t off = ReadBE32(Sfnt, e + 8), len = ReadBE32(Sfnt, e + 12);
    out[std::string(Sfnt.begin() + long(e), Sfnt.begin() + long(e) + 4)] =
        Bytes(Sfnt.begin() + long(off), Sfnt.begin() + long(off + len));
  }
  return out;
}

void Set32(Bytes& B, size_t At, uint32_t V) {
  B[At] = uint8_t(V >> 24);
  B[At + 1] = uint8_t(V >> 16);
  B[At + 2] = uint8_t(V >> 8);
  B[At + 3] = uint8_t(V);
}

std::string DecodeError(const Bytes& File) {
  TWebFontExtras extras;
  try {
    if (DetectFontFileFormat(File.data(), File.size()) == TFontFileFormat::WOFF2)
      DecodeWoff2(File.data(), File.size(), extras);
    else
      DecodeWoff(File.data(), File.size(), extras);
  } catch (const FontException& e) {
    EXPECT_TRUE(extras.Empty());
    return e.what();
  }
  return "";
}

}  // namespace

TEST(Woff, WoffKeepsEveryTableMetadataAndPrivateData) {
  const Bytes sfnt = SampleSfnt();
  const Bytes woff = EncodeWoff(sfnt, SampleExtras());
  ASSERT_EQ(DetectFontFileFormat(woff.data(), woff.size()), TFontFileFormat::WOFF);
  EXPECT_EQ(ReadBE32(woff, 8), woff.size());
  EXPECT_EQ(ReadBE32(woff, 16), sfnt.size());  // totalSfntSize

  // Each table is compressed only where that makes it smaller.
  const uint16_t n = ReadBE16(woff, 12);
  bool sawPacked = false, sawStored = false;
  for (uint16_t i = 0; i < n; ++i) {
    const size_t e = 44 + 20 * size_t(i);
    const std::string tag(woff.begin() + long(e), woff.begin() + long(e) + 4);
    const uint32_t comp = ReadBE32(woff, e + 8), orig = ReadBE32(woff, e + 12);
    EXPECT_LE(comp, orig) << tag;
    EXPECT_EQ(ReadBE32(woff, e + 4) % 4, 0u) << tag;
    if (tag == "zzzz") sawPacked = comp < orig;
    if (tag == "yyyy") sawStored = comp == orig;
  }
  EXPECT_TRUE(sawPacked);
  EXPECT_TRUE(sawStored);

  TWebFontExtras back;
  const Bytes unpacked = DecodeWoff(woff.data(), woff.size(), back);
  EXPECT_EQ(Tables(unpacked), Tables(sfnt));
  EXPECT_EQ(unpacked.size(), sfnt.size());
  EXPECT_EQ(back.Metadata, SampleExtras().Metadata);
  EXPECT_EQ(back.PrivateData, SampleExtras().PrivateData);
}

TEST(Woff, Woff2KeepsEveryTableMetadataAndPrivateData) {
  const Bytes sfnt = SampleSfnt();
  const Bytes woff2 = EncodeWoff2(sfnt, SampleExtras());
  ASSERT_EQ(DetectFontFileFormat(woff2.data(), woff2.size()), TFontFileFormat::WOFF2);
  EXPECT_EQ(ReadBE32(woff2, 8), woff2.size());
  EXPECT_EQ(ReadBE32(woff2, 40) % 4, 0u);  // privOffset
  TWebFontExtras back;
  const Bytes unpacked = DecodeWoff2(woff2.data(), woff2.size(), back);
  auto want = Tables(sfnt), got = Tables(unpacked);
  // The library marks head as having gone through its transforms (flags
  // bit 11) and sets a new checksum adjustment; the rest is as given.
  ASSERT_TRUE(got.count("head"));
  for (Bytes* h : {&want["head"], &got["head"]}) {
    std::fill(h->begin() + 8, h->begin() + 12, 0);
    (*h)[16] &= ~0x08;
  }
  EXPECT_EQ(got, want);
  EXPECT_EQ(back.Metadata, SampleExtras().Metadata);
  EXPECT_EQ(back.PrivateData, SampleExtras().PrivateData);
}

TEST(Woff, FormatByExtension) {
  const struct {
    const char* Name;
    TFontFileFormat Want;
  } cases[] = {{"a.woff", TFontFileFormat::WOFF},   {"A.WOFF2", TFontFileFormat::WOFF2},
               {"a.ttf", TFontFileFormat::TrueType}, {"dir.woff/a", TFontFileFormat::WOFF2},
               {"a.bin", TFontFileFormat::WOFF2},     {"a.otf", TFontFileFormat::TrueType}};
  for (const auto& c : cases) EXPECT_EQ(SaveFormatFor(c.Name, TFontFileFormat::WOFF2), c.Want) << c.Name;
  EXPECT_EQ(FontFileFormatFromName("a.bin"), TFontFileFormat::TrueType);
}

// The font object opens a web font by its signature, remembers the format
// and the extras, and its Save writes them back the same way.
TEST(Woff, FontRemembersTheFormatItWasOpenedIn) {
  const std::string dir = MakeTempDir();
  const Bytes sfnt = BuildSfnt(MinimalFontTables());
  for (TFontFileFormat format : {TFontFileFormat::WOFF, TFontFileFormat::WOFF2}) {
    SCOPED_TRACE(FontFileFormatName(format));
    const Bytes file = format == TFontFileFormat::WOFF ? EncodeWoff(sfnt, SampleExtras()) : EncodeWoff2(sfnt, SampleExtras());
    // The name says TrueType; the signature wins.
    const std::string in = dir + "/in.ttf", out = dir + "/out.ttf";
    WriteFileBytes(in, file);
    TTrueTypeFont font;
    font.LoadFromFile(in);
    EXPECT_EQ(font.FileFormat, format);
    EXPECT_EQ(font.WebFont.Metadata, SampleExtras().Metadata);
    EXPECT_EQ(font.GlyphCount(), 1u);
    font.SaveToFile(out);
    TTrueTypeFont again;
    again.LoadFromFile(out);
    EXPECT_EQ(again.FileFormat, format);
    EXPECT_EQ(again.WebFont.PrivateData, SampleExtras().PrivateData);
    // Saved as TrueType the extras have nowhere to go; loading forgets them.
    again.SaveToFile(out, TFontFileFormat::TrueType);
    again.LoadFromFile(out);
    EXPECT_EQ(again.FileFormat, TFontFileFormat::TrueType);
    EXPECT_TRUE(again.WebFont.Empty());
  }
  std::filesystem::remove_all(dir);
}

TEST(Woff, HostileWoffHeadersAreRefusedWithOneMessage) {
  const Bytes good = EncodeWoff(SampleSfnt(), SampleExtras());
  const uint16_t n = ReadBE16(good, 12);
  size_t zzzz = 0;
  for (uint16_t i = 0; i < n; ++i)
    if (std::memcmp(&good[44 + 20 * size_t(i)], "zzzz", 4) == 0) zzzz = 44 + 20 * size_t(i);
  ASSERT_NE(zzzz, 0u);

  struct Case {
    const char* What;
    std::function<void(Bytes&)> Damage;
    const char* Message;
  };
  const Case cases[] = {
      {"totalSfntSize too small", [](Bytes& B) { Set32(B, 16, 100); }, "more than the header's totalSfntSize"},
      {"a table claims 200 MB", [&](Bytes& B) { Set32(B, zzzz + 12, 200u << 20); Set32(B, 16, 0xFFFFFFFF); },
       "claims more data than its compressed bytes can hold"},
      {"table outside the file", [&](Bytes& B) { Set32(B, zzzz + 4, uint32_t(B.size()) - 2); }, "lies outside the file"},
      {"compressed bytes damaged", [&](Bytes& B) { B[ReadBE32(B, zzzz + 4) + 2] ^= 0xFF; }, "does not decompress"},
      {"directory cut off", [](Bytes& B) { B.resize(60); }, "directory is incomplete"},
      {"no tables", [](Bytes& B) { B[12] = B[13] = 0; }, "holds no tables"},
      {"a collection", [](Bytes& B) { std::memcpy(&B[4], "ttcf", 4); }, "collection"},
      {"metadata claims 1 GB", [](Bytes& B) { Set32(B, 32, 1u << 30); }, "metadata claims more"},
      {"private data outside", [](Bytes& B) { Set32(B, 40, 1000); }, "private data lies outside"},
  };
  for (const Case& c : cases) {
    Bytes b = good;
    c.Damage(b);
    const std::string message = DecodeError(b);
    EXPECT_NE(message.find("This is not a valid WOFF file: "), std::string::npos) << c.What << ": " << message;
    EXPECT_NE(message.find(c.Message), std::string::npos) << c.What << ": " << message;
  }

  // 270 KB of stored bytes said to unpack a thousandfold: each table is
  // plausible for deflate, the whole is past 256 MB.
  auto tables = MinimalFontTables();
  Bytes noise(270000);
  uint32_t x = 7;
  for (uint8_t& v : noise) v = uint8_t((x = x * 1103515245 + 12345) >> 16);
  tables.push_back({"bbbb", noise});
  Bytes big = EncodeWoff(BuildSfnt(tables), {});
  for (uint16_t i = 0; i < ReadBE16(big, 12); ++i)
    if (std::memcmp(&big[44 + 20 * size_t(i)], "bbbb", 4) == 0) Set32(big, 44 + 20 * size_t(i) + 12, 270000u * 1000);
  Set32(big, 16, 0xFFFFFFFF);
  EXPECT_NE(DecodeError(big).find("its tables would unpack to more than 256 MB"), std::string::npos) << DecodeError(big);
}

TEST(Woff, HostileWoff2HeadersAreRefusedWithOneMessage) {
  const Bytes good = EncodeWoff2(SampleSfnt(), SampleExtras());
  struct Case {
    const char* What;
    std::function<void(Bytes&)> Damage;
    const char* Message;
  };
  const Case cases[] = {
      {"totalSfntSize above 256 MB", [](Bytes& B) { Set32(B, 16, 300u << 20); }, "more than 256 MB"},
      {"totalSfntSize too small", [](Bytes& B) { Set32(B, 16, 200); }, "totalSfntSize"},
      {"a collection", [](Bytes& B) { std::memcpy(&B[4], "ttcf", 4); }, "collection"},
      {"compressed stream damaged", [](Bytes& B) { for (size_t i = 100; i < 140 && i < B.size(); ++i) B[i] ^= 0x5A; },
       "damaged"},
      {"metadata outside", [](Bytes& B) { Set32(B, 28, uint32_t(B.size())); }, "metadata lies outside"},
      {"metadata claims 1 GB", [](Bytes& B) { Set32(B, 36, 1u << 30); }, "metadata would unpack"},
  };
  for (const Case& c : cases) {
    Bytes b = good;
    c.Damage(b);
    const std::string message = DecodeError(b);
    EXPECT_NE(message.find("This is not a valid WOFF2 file: "), std::string::npos) << c.What << ": " << message;
    EXPECT_NE(message.find(c.Message), std::string::npos) << c.What << ": " << message;
  }
}

// A file cut at any byte is refused with the font exception; nothing else
// escapes and nothing crashes.
TEST(Woff, TruncationAtEveryByteGivesTheMessage) {
  const Bytes sfnt = BuildSfnt(MinimalFontTables());
  for (const Bytes& good : {EncodeWoff(sfnt, SampleExtras()), EncodeWoff2(sfnt, SampleExtras())}) {
    for (size_t cut = 0; cut < good.size(); ++cut) {
      const Bytes b(good.begin(), good.begin() + long(cut));
      TReadOnlyStream s(b.data(), b.size());
      TTrueTypeFont font;
      try {
        font.LoadFromStream(s);
        ADD_FAILURE() << "a file cut at " << cut << " of " << good.size() << " loaded";
      } catch (const FontException& e) {
        // Cut inside the signature it is no web font, and the sfnt loader
        // answers in its own words.
        if (cut >= 4) {
          EXPECT_NE(std::string(e.what()).find("WOFF"), std::string::npos) << cut << ": " << e.what();
        }
      }
    }
  }
}
