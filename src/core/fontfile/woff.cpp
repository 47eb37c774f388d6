/*
 * Converts between the WOFF and WOFF2 web-font containers and the plain sfnt bytes the rest of the
 * program reads and writes, and picks a file format from a file's first bytes or its name.
 * Decoding checks the header fields, table ranges and claimed sizes against the file before any
 * large buffer is taken. It then builds an sfnt whose directory is sorted by tag while table
 * bodies keep the container's order. Encoding reads the sfnt's own directory, packs the tables
 * with zlib or through the woff2 library, and adds the metadata and private data held in
 * TWebFontExtras.
 */
#include "fontfile/woff.h"

#include <brotli/decode.h>
#include <woff2/decode.h>
#include <woff2/encode.h>
#include <woff2/output.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/stderrfilter.h"
#include "fontfile/fontexception.h"

namespace tsy {

namespace {

// Fixed sizes of the WOFF header, one WOFF directory entry and the WOFF2 header; the Get32 and
// Get16 offsets below read fields inside these spans.
constexpr size_t kWoffHeaderSize = 44;
constexpr size_t kWoffEntrySize = 20;
constexpr size_t kWoff2HeaderSize = 48;
// Deflate never packs more than 1032 bytes into one; a table that claims
// more is damaged, and saying so first keeps a tiny file from taking the
// memory it names.
constexpr uint64_t kMaxDeflateRatio = 1032;

// Big-endian readers and writers, as every sfnt and WOFF field is stored most significant byte
// first; callers must already have checked that the 2 or 4 bytes lie inside the buffer.
uint32_t Get32(const uint8_t* P) { return uint32_t(P[0]) << 24 | uint32_t(P[1]) << 16 | uint32_t(P[2]) << 8 | P[3]; }
uint16_t Get16(const uint8_t* P) { return uint16_t(P[0] << 8 | P[1]); }
void Put32(uint8_t* P, uint32_t V) {
  P[0] = uint8_t(V >> 24);
  P[1] = uint8_t(V >> 16);
  P[2] = uint8_t(V >> 8);
  P[3] = uint8_t(V);
}
void Put16(uint8_t* P, uint16_t V) {
  P[0] = uint8_t(V >> 8);
  P[1] = uint8_t(V);
}
void Append32(std::vector<uint8_t>& B, uint32_t V) {
  B.resize(B.size() + 4);
  Put32(B.data() + B.size() - 4, V);
}
void Append16(std::vector<uint8_t>& B, uint16_t V) {
  B.resize(B.size() + 2);
  Put16(B.data() + B.size() - 2, V);
}
// PadTo4 grows the buffer with zero bytes to the next multiple of 4 and Round4 does the same for a
// length, e.g. 13 becomes 16 and 16 stays 16.
void PadTo4(std::vector<uint8_t>& B) { B.resize((B.size() + 3) & ~size_t(3)); }
uint64_t Round4(uint64_t V) { return (V + 3) & ~uint64_t(3); }

// Makes a tag printable for error messages: any byte outside printable ASCII shows as '?', so a
// damaged tag cannot put control characters into the text.
std::string TagText(const uint8_t* P) {
  std::string t(reinterpret_cast<const char*>(P), 4);
  for (char& c : t)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) c = '?';
  return t;
}

// Both always throw, so a failed check can end with them; the reason is wrapped into one sentence
// naming the format.
[[noreturn]] void BadWoff(const std::string& Why) { throw FontException("This is not a valid WOFF file: " + Why + "."); }
[[noreturn]] void BadWoff2(const std::string& Why) {
  throw FontException("This is not a valid WOFF2 file: " + Why + ".");
}

// Tests Offset + Length <= Size without forming the sum, so two large 32-bit fields cannot wrap
// past the check; e.g. Offset 10, Length 5, Size 12 fails because 5 > 12 - 10.
bool InFile(uint64_t Offset, uint64_t Length, size_t Size) { return Offset <= Size && Length <= Size - Offset; }

// The sfnt's search fields for NumTables directory entries.
void AppendSfntHeader(std::vector<uint8_t>& B, uint32_t Flavor, uint16_t NumTables) {
  // entrySelector ends as the largest e with 2^e <= NumTables: for 10 tables the loop stops at 3,
  // searchRange is 16 << 3 = 128 and rangeShift is 10 * 16 - 128 = 32. With no tables all three
  // are 0.
  uint16_t entrySelector = 0;
  while ((2u << entrySelector) <= NumTables) ++entrySelector;
  const uint16_t searchRange = NumTables ? uint16_t(16u << entrySelector) : 0;
  Append32(B, Flavor);
  Append16(B, NumTables);
  Append16(B, searchRange);
  Append16(B, entrySelector);
  Append16(B, uint16_t(NumTables * 16 - searchRange));
}

// The sfnt's tables as its directory names them.
struct TSfntEntry {
  uint32_t Tag = 0, Checksum = 0, Offset = 0, Length = 0;
};

// Gives the encoders the sfnt's flavor and table directory; fewer than 12 bytes, a directory
// running past the data or a table range outside the data each throw before any table body is
// read.
std::vector<TSfntEntry> ReadSfntDirectory(const std::vector<uint8_t>& Sfnt, uint32_t& Flavor) {
  if (Sfnt.size() < 12) throw FontException("The font to be written is empty.");
  Flavor = Get32(Sfnt.data());
  const uint16_t n = Get16(Sfnt.data() + 4);
  if (12 + 16 * uint64_t(n) > Sfnt.size()) throw FontException("The font's table directory is incomplete.");
  std::vector<TSfntEntry> dir(n);
  for (uint16_t i = 0; i < n; ++i) {
    const uint8_t* e = Sfnt.data() + 12 + 16 * size_t(i);
    dir[i] = {Get32(e), Get32(e + 4), Get32(e + 8), Get32(e + 12)};
    if (!InFile(dir[i].Offset, dir[i].Length, Sfnt.size()))
      throw FontException("The font's table " + TagText(e) + " lies outside its data.");
  }
  return dir;
}

// head.fontRevision as the WOFF header's version pair (1.5 gives 1 and 500).
void FontRevisionOf(const std::vector<uint8_t>& Sfnt, const std::vector<TSfntEntry>& Dir, uint16_t& Major,
                    uint16_t& Minor) {
  Major = Minor = 0;
  for (const TSfntEntry& e : Dir)
    if (e.Tag == 0x68656164 && e.Length >= 8) {  // 'head'
      // fontRevision is 16.16 fixed point at byte 4 of head; the fraction is scaled to thousandths
      // and rounded, so 0x00018000 gives 1 and 500. A negative revision leaves both at 0.
      const int32_t revision = int32_t(Get32(Sfnt.data() + e.Offset + 4));
      if (revision < 0) return;
      Major = uint16_t(revision >> 16);
      Minor = uint16_t(std::lround((revision & 0xFFFF) / 65536.0 * 1000.0));
      return;
    }
}

// woff2's output, held in a vector that never grows beyond Limit: a file
// that unpacks to more is refused by the library's first write past it.
class TBoundedWoff2Out : public woff2::WOFF2Out {
public:
  // The library may write sequentially through Write(Buf, N), which appends at FSize, or at any
  // offset; both paths go through the bounded overload.
  explicit TBoundedWoff2Out(size_t Limit) : FLimit(Limit) {}
  bool Write(const void* Buf, size_t N) override { return Write(Buf, FSize, N); }
  bool Write(const void* Buf, size_t Offset, size_t N) override {
    // Offset is compared with FLimit first so that FLimit - Offset cannot wrap; any byte past
    // Limit makes the write fail.
    if (Offset > FLimit || N > FLimit - Offset) return false;
    // With Limit 150 and 100 bytes held, writing 10 bytes at offset 100 grows the vector to
    // min(150, max(110, 200)) = 150.
    if (Offset + N > FData.size()) {
      // Doubling keeps the appends cheap; the cap keeps the promise.
      FData.resize(std::min<size_t>(FLimit, std::max(Offset + N, FData.size() * 2)));
    }
    if (N) std::memcpy(FData.data() + Offset, Buf, N);
    // FSize is the furthest byte written, not FData.size(), which runs ahead after doubling; a
    // later write at a lower offset does not shrink it.
    FSize = std::max(FSize, Offset + N);
    return true;
  }
  size_t Size() override { return FSize; }
  // Cuts off the spare room left by doubling and moves the bytes out, leaving this object empty;
  // call it once, after the library is done writing.
  std::vector<uint8_t> Take() {
    FData.resize(FSize);
    return std::move(FData);
  }

private:
  size_t FLimit;
  size_t FSize = 0;
  std::vector<uint8_t> FData;
};

// Unpacks a web font's metadata (MetaLength packed bytes at MetaOffset into
// as many bytes as Metadata holds; Unpack answers whether it gave exactly
// that many) and copies its private data. Damaged metadata leaves Extras
// empty and raises Fail's error.
void ReadExtras(const uint8_t* Data, uint32_t MetaOffset, uint32_t MetaLength, uint32_t MetaOrigLength,
                uint32_t PrivOffset, uint32_t PrivLength, TWebFontExtras& Extras,
                bool (*Unpack)(const uint8_t* Packed, uint32_t Length, std::vector<uint8_t>& Metadata),
                void (*Fail)(const std::string& Why)) {
  // A zero MetaLength means no metadata and Extras.Metadata stays empty; otherwise the buffer is
  // sized to the declared unpacked length first, so Unpack can check it produced exactly that many
  // bytes.
  if (MetaLength) {
    Extras.Metadata.resize(MetaOrigLength);
    if (!Unpack(Data + MetaOffset, MetaLength, Extras.Metadata)) {
      // Extras is reset before Fail throws, so a caller that catches the error sees no half-filled
      // metadata or private data.
      Extras = {};
      Fail("the metadata does not decompress");
    }
  }
  // Both decoders have checked this range with InFile before calling, which this copy relies on.
  if (PrivLength) Extras.PrivateData.assign(Data + PrivOffset, Data + PrivOffset + PrivLength);
}

}  // namespace

TFontFileFormat DetectFontFileFormat(const uint8_t* Data, size_t Size) {
  // Data too short for a signature goes to the sfnt reader as TrueType, which then reports what is
  // wrong with it.
  if (Size < 4) return TFontFileFormat::TrueType;
  if (std::memcmp(Data, "wOFF", 4) == 0) return TFontFileFormat::WOFF;
  if (std::memcmp(Data, "wOF2", 4) == 0) return TFontFileFormat::WOFF2;
  return TFontFileFormat::TrueType;
}

bool FontFileFormatOfExtension(const std::string& FileName, TFontFileFormat& Format) {
  // A dot before the last slash or backslash belongs to a directory name, so "fonts.v2/readme" has
  // no extension; on false Format is left unchanged, which SaveFormatFor relies on to keep
  // Current.
  const size_t dot = FileName.rfind('.');
  const size_t slash = FileName.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  std::string ext = FileName.substr(dot + 1);
  // Lowercasing makes the match ignore case, so "FONT.WOFF2" is read as WOFF2.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (ext == "woff") Format = TFontFileFormat::WOFF;
  else if (ext == "woff2") Format = TFontFileFormat::WOFF2;
  else if (ext == "ttf" || ext == "otf") Format = TFontFileFormat::TrueType;
  else return false;
  return true;
}

TFontFileFormat FontFileFormatFromName(const std::string& FileName) {
  TFontFileFormat f = TFontFileFormat::TrueType;
  FontFileFormatOfExtension(FileName, f);
  return f;
}

TFontFileFormat SaveFormatFor(const std::string& FileName, TFontFileFormat Current) {
  FontFileFormatOfExtension(FileName, Current);
  return Current;
}

const char* FontFileFormatName(TFontFileFormat Format) {
  switch (Format) {
    case TFontFileFormat::WOFF: return "WOFF";
    case TFontFileFormat::WOFF2: return "WOFF2";
    // TrueType breaks out instead of returning, so the return after the switch also answers for a
    // value outside the enumeration.
    case TFontFileFormat::TrueType: break;
  }
  return "TrueType";
}

// ---- WOFF 1.0

std::vector<uint8_t> DecodeWoff(const uint8_t* Data, size_t Size, TWebFontExtras& Extras) {
  // Cleared first, so a thrown error never leaves an earlier file's metadata in Extras.
  Extras = {};
  if (Size < kWoffHeaderSize || std::memcmp(Data, "wOFF", 4) != 0) BadWoff("the header is incomplete");
  const uint32_t flavor = Get32(Data + 4);
  const uint16_t numTables = Get16(Data + 12);
  const uint32_t totalSfntSize = Get32(Data + 16);
  const uint32_t metaOffset = Get32(Data + 24), metaLength = Get32(Data + 28), metaOrigLength = Get32(Data + 32);
  const uint32_t privOffset = Get32(Data + 36), privLength = Get32(Data + 40);
  if (flavor == 0x74746366) BadWoff("a WOFF file cannot hold a font collection");  // 'ttcf'
  if (numTables == 0) BadWoff("it holds no tables");
  if (!InFile(kWoffHeaderSize, kWoffEntrySize * uint64_t(numTables), Size)) BadWoff("the table directory is incomplete");

  struct TEntry {
    const uint8_t* Tag;
    uint32_t Offset, CompLength, OrigLength, Checksum;
  };
  std::vector<TEntry> entries(numTables);
  // needed is the size of the sfnt to be built: the 12-byte header, 16 bytes per directory entry,
  // and each table's unpacked length rounded up to 4.
  uint64_t needed = 12 + 16 * uint64_t(numTables);
  for (uint16_t i = 0; i < numTables; ++i) {
    const uint8_t* e = Data + kWoffHeaderSize + kWoffEntrySize * size_t(i);
    TEntry& t = entries[i];
    t = {e, Get32(e + 4), Get32(e + 8), Get32(e + 12), Get32(e + 16)};
    const std::string tag = TagText(t.Tag);
    if (!InFile(t.Offset, t.CompLength, Size)) BadWoff("table " + tag + " lies outside the file");
    // A WOFF table is either stored as is (equal lengths) or deflated; a compressed length above
    // the original fits neither.
    if (t.CompLength > t.OrigLength) BadWoff("table " + tag + " is longer compressed than uncompressed");
    // With CompLength 10 a deflated table may claim at most 10 * 1032 + 64 = 10384 unpacked bytes.
    if (t.CompLength < t.OrigLength && t.OrigLength > uint64_t(t.CompLength) * kMaxDeflateRatio + 64)
      BadWoff("table " + tag + " claims more data than its compressed bytes can hold");
    needed += Round4(t.OrigLength);
  }
  // Compares every pair of tags, so a tag listed twice is refused before either copy is placed.
  for (uint16_t i = 1; i < numTables; ++i)
    for (uint16_t j = 0; j < i; ++j)
      if (std::memcmp(entries[i].Tag, entries[j].Tag, 4) == 0) BadWoff("table " + TagText(entries[i].Tag) + " is there twice");
  // Both limits are checked on the sum of padded lengths, before the sfnt buffer is allocated.
  if (needed > kMaxWebFontSfntSize) BadWoff("its tables would unpack to more than 256 MB");
  if (needed > totalSfntSize) BadWoff("its tables unpack to more than the header's totalSfntSize");

  // The metadata is checked before anything is unpacked, so that a damaged
  // file takes no memory at all.
  if (metaLength || metaOffset) {
    // Either field being nonzero means metadata is declared, and then it must have a length and
    // lie inside the file; its unpacked size is held to the same ratio as the tables.
    if (!InFile(metaOffset, metaLength, Size) || metaLength == 0) BadWoff("the metadata lies outside the file");
    if (metaOrigLength > kMaxWebFontSfntSize || metaOrigLength > uint64_t(metaLength) * kMaxDeflateRatio + 64)
      BadWoff("the metadata claims more data than its compressed bytes can hold");
  }
  if (privLength || privOffset) {
    if (!InFile(privOffset, privLength, Size) || privLength == 0) BadWoff("the private data lies outside the file");
  }

  // The sfnt: directory sorted by tag, bodies in the order the file keeps
  // them, each on a 4-byte boundary.
  std::vector<size_t> byTag(numTables), byOffset(numTables);
  // byTag gives the directory order; byOffset, stable so equal offsets keep their entry order,
  // gives the order in which bodies are placed.
  for (size_t i = 0; i < numTables; ++i) byTag[i] = byOffset[i] = i;
  std::sort(byTag.begin(), byTag.end(),
            [&](size_t a, size_t b) { return std::memcmp(entries[a].Tag, entries[b].Tag, 4) < 0; });
  std::stable_sort(byOffset.begin(), byOffset.end(),
                   [&](size_t a, size_t b) { return entries[a].Offset < entries[b].Offset; });
  std::vector<uint8_t> sfnt;
  sfnt.reserve(size_t(needed));
  AppendSfntHeader(sfnt, flavor, numTables);
  // The bytes past the header are zero-filled here, so the padding after each body needs no
  // separate write.
  sfnt.resize(size_t(needed), 0);
  std::vector<uint32_t> placed(numTables);
  size_t at = 12 + 16 * size_t(numTables);
  for (size_t i : byOffset) {
    const TEntry& t = entries[i];
    // placed maps a WOFF entry index to its body's offset in the sfnt, read back when the
    // tag-ordered directory is written below.
    placed[i] = uint32_t(at);
    if (t.CompLength == t.OrigLength) {
      if (t.OrigLength) std::memcpy(sfnt.data() + at, Data + t.Offset, t.OrigLength);
    } else {
      // zlib gets exactly OrigLength bytes of room and must fill them all; a stream that stops
      // short or needs more is reported as damaged.
      uLongf out = t.OrigLength;
      if (uncompress(sfnt.data() + at, &out, Data + t.Offset, t.CompLength) != Z_OK || out != t.OrigLength)
        BadWoff("table " + TagText(t.Tag) + " does not decompress");
    }
    at += size_t(Round4(t.OrigLength));
  }
  for (size_t k = 0; k < numTables; ++k) {
    const TEntry& t = entries[byTag[k]];
    uint8_t* d = sfnt.data() + 12 + 16 * k;
    std::memcpy(d, t.Tag, 4);
    // The checksum is copied from the WOFF entry as stored, not recomputed from the unpacked body.
    Put32(d + 4, t.Checksum);
    Put32(d + 8, placed[byTag[k]]);
    Put32(d + 12, t.OrigLength);
  }

  // The captureless lambda converts to the function pointer ReadExtras takes; WOFF metadata is
  // zlib data.
  ReadExtras(
      Data, metaOffset, metaLength, metaOrigLength, privOffset, privLength, Extras,
      [](const uint8_t* Packed, uint32_t Length, std::vector<uint8_t>& Metadata) {
        uLongf out = Metadata.size();
        return uncompress(Metadata.data(), &out, Packed, Length) == Z_OK && out == Metadata.size();
      },
      BadWoff);
  return sfnt;
}

std::vector<uint8_t> EncodeWoff(const std::vector<uint8_t>& Sfnt, const TWebFontExtras& Extras) {
  uint32_t flavor = 0;
  // dir keeps the sfnt's directory order; the sorts below work on indices into it.
  const std::vector<TSfntEntry> dir = ReadSfntDirectory(Sfnt, flavor);
  const uint16_t numTables = uint16_t(dir.size());
  uint16_t major, minor;
  FontRevisionOf(Sfnt, dir, major, minor);

  std::vector<uint8_t> out(kWoffHeaderSize + kWoffEntrySize * dir.size(), 0);
  // The directory stays in tag order (as the sfnt's), the bodies in the
  // order the sfnt keeps them.
  std::vector<size_t> byOffset(dir.size());
  for (size_t i = 0; i < dir.size(); ++i) byOffset[i] = i;
  std::stable_sort(byOffset.begin(), byOffset.end(), [&](size_t a, size_t b) { return dir[a].Offset < dir[b].Offset; });
  std::vector<size_t> order(dir.size());
  for (size_t i = 0; i < dir.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return dir[a].Tag < dir[b].Tag; });
  std::vector<size_t> slot(dir.size());
  // slot[i] is the position of sfnt entry i in the tag-sorted WOFF directory, so bodies can be
  // written in offset order while each entry lands in its sorted place.
  for (size_t k = 0; k < order.size(); ++k) slot[order[k]] = k;

  uint64_t totalSfntSize = 12 + 16 * uint64_t(dir.size());
  std::vector<uint8_t> packed;
  for (size_t i : byOffset) {
    const TSfntEntry& e = dir[i];
    totalSfntSize += Round4(e.Length);
    const uint8_t* body = Sfnt.data() + e.Offset;
    // compressBound sizes the buffer for the worst case; a table is stored deflated only if
    // deflate succeeds and the result is strictly shorter, otherwise raw, which keeps CompLength
    // <= OrigLength as DecodeWoff demands. An empty table is always stored raw.
    uLongf packedLength = compressBound(e.Length);
    packed.resize(packedLength);
    const bool smaller = e.Length > 0 && compress2(packed.data(), &packedLength, body, e.Length, Z_BEST_COMPRESSION) == Z_OK &&
                         packedLength < e.Length;
    PadTo4(out);
    const size_t offset = out.size();
    if (smaller) out.insert(out.end(), packed.begin(), packed.begin() + packedLength);
    else out.insert(out.end(), body, body + e.Length);
    // The entry area was zeroed when out was created, and since every append goes after it, the
    // area stays in place while the entries are filled out of order.
    uint8_t* d = out.data() + kWoffHeaderSize + kWoffEntrySize * slot[i];
    Put32(d, e.Tag);
    Put32(d + 4, uint32_t(offset));
    Put32(d + 8, uint32_t(smaller ? packedLength : e.Length));
    Put32(d + 12, e.Length);
    Put32(d + 16, e.Checksum);
  }
  // The last table is padded too: some readers (OTS among them) take every
  // table's padded length as part of the file.
  PadTo4(out);
  // A zero offset and length in the header mean the font carries no metadata or private block.
  uint32_t metaOffset = 0, metaLength = 0, metaOrigLength = 0, privOffset = 0;
  if (!Extras.Metadata.empty()) {
    uLongf packedLength = compressBound(Extras.Metadata.size());
    packed.resize(packedLength);
    // Metadata is always deflated, with no raw fallback, since DecodeWoff unpacks it whenever
    // MetaLength is nonzero.
    if (compress2(packed.data(), &packedLength, Extras.Metadata.data(), Extras.Metadata.size(), Z_BEST_COMPRESSION) !=
        Z_OK)
      throw FontException("The WOFF metadata could not be compressed.");
    PadTo4(out);
    metaOffset = uint32_t(out.size());
    metaLength = uint32_t(packedLength);
    metaOrigLength = uint32_t(Extras.Metadata.size());
    out.insert(out.end(), packed.begin(), packed.begin() + packedLength);
  }
  if (!Extras.PrivateData.empty()) {
    PadTo4(out);
    privOffset = uint32_t(out.size());
    out.insert(out.end(), Extras.PrivateData.begin(), Extras.PrivateData.end());
  }
  if (out.size() > 0xFFFFFFFFu || totalSfntSize > 0xFFFFFFFFu) throw ERangeError("The font is too large for a WOFF file");

  // The header is written last because the total length and the metadata and private fields are
  // known only once everything is appended; the field at byte 14 stays 0.
  uint8_t* h = out.data();
  std::memcpy(h, "wOFF", 4);
  Put32(h + 4, flavor);
  Put32(h + 8, uint32_t(out.size()));
  Put16(h + 12, numTables);
  Put16(h + 14, 0);
  Put32(h + 16, uint32_t(totalSfntSize));
  Put16(h + 20, major);
  Put16(h + 22, minor);
  Put32(h + 24, metaOffset);
  Put32(h + 28, metaLength);
  Put32(h + 32, metaOrigLength);
  Put32(h + 36, privOffset);
  Put32(h + 40, uint32_t(Extras.PrivateData.size()));
  return out;
}

// ---- WOFF 2.0

std::vector<uint8_t> DecodeWoff2(const uint8_t* Data, size_t Size, TWebFontExtras& Extras) {
  Extras = {};
  if (Size < kWoff2HeaderSize || std::memcmp(Data, "wOF2", 4) != 0) BadWoff2("the header is incomplete");
  const uint32_t flavor = Get32(Data + 4);
  const uint32_t totalSfntSize = Get32(Data + 16);
  const uint32_t metaOffset = Get32(Data + 28), metaLength = Get32(Data + 32), metaOrigLength = Get32(Data + 36);
  const uint32_t privOffset = Get32(Data + 40), privLength = Get32(Data + 44);
  if (flavor == 0x74746366)  // 'ttcf'
    BadWoff2("it holds a font collection, which opens only as single fonts; unpack it with woff2_decompress first");
  // The table count at byte 12 is only checked for zero; the library reads the directory itself.
  if (Get16(Data + 12) == 0) BadWoff2("it holds no tables");
  // This limit applies to the header's totalSfntSize, which the bounded output below then holds
  // the library to.
  if (totalSfntSize > kMaxWebFontSfntSize) BadWoff2("it would unpack to more than 256 MB");
  if (metaLength || metaOffset) {
    if (!InFile(metaOffset, metaLength, Size) || metaLength == 0) BadWoff2("the metadata lies outside the file");
    if (metaOrigLength > kMaxWebFontSfntSize) BadWoff2("the metadata would unpack to more than 256 MB");
  }
  if (privLength || privOffset) {
    if (!InFile(privOffset, privLength, Size) || privLength == 0) BadWoff2("the private data lies outside the file");
  }

  // The library writes the sfnt through an output that refuses to grow past
  // the header's own total: a lying header fails instead of taking memory.
  TBoundedWoff2Out out(totalSfntSize);
  if (!woff2::ConvertWOFF2ToTTF(Data, Size, &out))
    BadWoff2("its tables are damaged or unpack to more than the header's totalSfntSize");
  std::vector<uint8_t> sfnt = out.Take();

  ReadExtras(
      Data, metaOffset, metaLength, metaOrigLength, privOffset, privLength, Extras,
      [](const uint8_t* Packed, uint32_t Length, std::vector<uint8_t>& Metadata) {
        // WOFF2 metadata is Brotli data; decoded must come back equal to the declared unpacked
        // length.
        size_t decoded = Metadata.size();
        return BrotliDecoderDecompress(Length, Packed, &decoded, Metadata.data()) == BROTLI_DECODER_RESULT_SUCCESS &&
               decoded == Metadata.size();
      },
      BadWoff2);
  return sfnt;
}

std::vector<uint8_t> EncodeWoff2(const std::vector<uint8_t>& Sfnt, const TWebFontExtras& Extras) {
  uint32_t flavor = 0;
  // Called only for its checks on the sfnt; the directory and flavor are not used further, as the
  // library reads the font itself.
  ReadSfntDirectory(Sfnt, flavor);
  woff2::WOFF2Params params;
  params.extended_metadata.assign(Extras.Metadata.begin(), Extras.Metadata.end());
  // length starts as the worst-case size of the packed font; the library overwrites it with the
  // number of bytes it actually wrote, and out is then cut to that.
  size_t length = woff2::MaxWOFF2CompressedSize(Sfnt.data(), Sfnt.size(), params.extended_metadata);
  std::vector<uint8_t> out(length);
  // The encoder prints "Compressed N to M." on every save; only that line
  // is held back.
  bool converted = false;
  RunWithStderrFiltered(
      [&] { converted = woff2::ConvertTTFToWOFF2(Sfnt.data(), Sfnt.size(), out.data(), &length, params); },
      IsWoff2CompressedLine);
  if (!converted)
    throw FontException("The font could not be written as WOFF2: the woff2 library refused its tables.");
  out.resize(length);
  if (!Extras.PrivateData.empty()) {
    // The library writes no private block: it goes last, on a 4-byte
    // boundary, and the header is told where.
    if (out.size() < kWoff2HeaderSize) throw FontException("The woff2 library wrote no header.");
    PadTo4(out);
    const size_t privOffset = out.size();
    out.insert(out.end(), Extras.PrivateData.begin(), Extras.PrivateData.end());
    if (out.size() > 0xFFFFFFFFu) throw ERangeError("The font is too large for a WOFF2 file");
    // The total length at byte 8 and the private offset and length at bytes 40 and 44 are patched
    // to cover the appended block.
    Put32(out.data() + 8, uint32_t(out.size()));
    Put32(out.data() + 40, uint32_t(privOffset));
    Put32(out.data() + 44, uint32_t(Extras.PrivateData.size()));
  }
  return out;
}

}  // namespace tsy
