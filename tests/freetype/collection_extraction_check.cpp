// Extracts every member of real collections and checks each file on its
// own: the whole-file checksum and every table checksum, every table of the
// member's directory present with the collection's bytes (head and name are
// written by their own tables and may differ), and FreeType opening the file
// with the glyph count and family name it reads from the collection.
//
// Arguments: collection files.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "fontfile/collection.h"
#include "fontfile/stream.h"

using namespace tsy;

namespace {

// Reads past the end of the buffer give 0 rather than reaching beyond the vector, so a truncated
// file shows up as wrong values.
uint32_t BE32(const std::vector<uint8_t>& B, size_t O) {
  return O + 4 <= B.size() ? uint32_t(B[O]) << 24 | uint32_t(B[O + 1]) << 16 | uint32_t(B[O + 2]) << 8 | B[O + 3] : 0;
}
uint16_t BE16(const std::vector<uint8_t>& B, size_t O) { return O + 2 <= B.size() ? uint16_t(B[O] << 8 | B[O + 1]) : 0; }

// Sum of big-endian 32-bit words over [Offset, Offset + Length), padded with zeros.
uint32_t Checksum(const std::vector<uint8_t>& B, size_t Offset, size_t Length) {
  // Bytes past Length, or past the end of B, count as zero. For a Length of 6, the second word is
  // bytes 4 and 5 followed by two zeros. The sum wraps modulo 2^32.
  uint32_t sum = 0;
  for (size_t i = 0; i < Length; i += 4) {
    uint32_t w = 0;
    for (size_t k = 0; k < 4; ++k) w = w << 8 | (i + k < Length && Offset + i + k < B.size() ? B[Offset + i + k] : 0);
    sum += w;
  }
  return sum;
}

// One table record after its tag, with its fields in file order.
struct TEntry {
  uint32_t Checksum, Offset, Length;
};

// The table count is at At + 4, and the 16-byte records (tag, checksum, offset, length) start at
// At + 12. A record running past the end stops the loop. Keying by tag means a repeated tag keeps
// only its last record.
std::map<std::string, TEntry> Directory(const std::vector<uint8_t>& B, size_t At) {
  std::map<std::string, TEntry> out;
  const uint16_t n = BE16(B, At + 4);
  for (uint16_t i = 0; i < n; ++i) {
    const size_t r = At + 12 + 16 * size_t(i);
    if (r + 16 > B.size()) break;
    out[std::string(B.begin() + long(r), B.begin() + long(r) + 4)] = {BE32(B, r + 4), BE32(B, r + 8), BE32(B, r + 12)};
  }
  return out;
}

struct TFaceInfo {
  // -1 marks a file FreeType could not open, since a real glyph count is never negative.
  long Glyphs = -1;
  std::string Family;
};

TFaceInfo FaceInfo(FT_Library Lib, const std::string& File, long Index) {
  FT_Face face = nullptr;
  if (FT_New_Face(Lib, File.c_str(), Index, &face) != 0) return {};
  TFaceInfo info{face->num_glyphs, face->family_name ? face->family_name : ""};
  FT_Done_Face(face);
  return info;
}

// Returns false so a caller can write ok = Fail(...) and go on checking.
bool Fail(const std::string& What) {
  std::fprintf(stderr, "FAIL %s\n", What.c_str());
  return false;
}

bool CheckCollection(FT_Library Lib, const std::string& File, const std::string& Folder) {
  const auto whole = ReadWholeFile(File);
  const std::vector<uint8_t>& ttc = *whole;
  // The member count sits after the collection's 4-byte tag and 4-byte version.
  const uint32_t count = BE32(ttc, 8);
  TTrueTypeCollection collection;
  collection.ReadFontNames(File);
  if (collection.Names.size() != count) return Fail(File + ": member names");
  // Extract is expected to write one file per member and record its path in Written, in member
  // order.
  collection.Extract(File, Folder, "member");
  if (collection.Written.size() != count) return Fail(File + ": files written");
  bool ok = true;
  for (uint32_t m = 0; m < count; ++m) {
    const std::string out = collection.Written[m];
    const std::string where = File + " member " + std::to_string(m);
    const auto bytes = ReadWholeFile(out);
    const std::vector<uint8_t>& f = *bytes;
    // With a correct checkSumAdjustment in head, the sum over the whole file equals this fixed
    // OpenType constant.
    if (Checksum(f, 0, f.size()) != 0xB1B0AFBA) ok = Fail(where + ": whole-file checksum");
    // Member m's directory offset is the m-th 32-bit entry after the 12-byte collection header.
    const auto source = Directory(ttc, BE32(ttc, 12 + 4 * size_t(m)));
    const auto written = Directory(f, 0);
    if (source.size() != written.size()) ok = Fail(where + ": table count");
    for (const auto& [tag, e] : written) {
      std::vector<uint8_t> body(f.begin() + e.Offset, f.begin() + e.Offset + e.Length);
      // The head table's own checksum is computed with its checkSumAdjustment field, bytes 8 to
      // 11, taken as zero.
      if (tag == "head" && body.size() >= 12) body[8] = body[9] = body[10] = body[11] = 0;
      if (Checksum(body, 0, body.size()) != e.Checksum) ok = Fail(where + ": checksum of " + tag);
      const auto s = source.find(tag);
      if (s == source.end()) {
        ok = Fail(where + ": table " + tag + " not in the collection");
        continue;
      }
      // These two tables are still required to be present with a correct checksum; only their
      // bytes are not compared.
      if (tag == "head" || tag == "name") continue;
      if (s->second.Length != e.Length ||
          !std::equal(ttc.begin() + s->second.Offset, ttc.begin() + s->second.Offset + e.Length, f.begin() + e.Offset))
        ok = Fail(where + ": bytes of " + tag);
    }
    // The expected values come from face m of the collection, and the actual ones from face 0 of
    // the extracted file.
    const TFaceInfo expected = FaceInfo(Lib, File, long(m)), got = FaceInfo(Lib, out, 0);
    if (got.Glyphs < 0) ok = Fail(where + ": FreeType cannot open the file");
    if (got.Glyphs != expected.Glyphs || got.Family != expected.Family)
      ok = Fail(where + ": FreeType reads " + std::to_string(got.Glyphs) + " glyphs of '" + got.Family +
                "', the collection " + std::to_string(expected.Glyphs) + " of '" + expected.Family + "'");
    // Files left behind by an early return are removed with the folder in main.
    std::filesystem::remove(out);
  }
  std::printf("%s: %u members extracted and checked\n", File.c_str(), count);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) return 2;
  // mkdtemp overwrites the Xs in place, so the pattern must be a writable array rather than a
  // string literal.
  char pattern[] = "/tmp/tsy_extract_XXXXXX";
  const char* folder = mkdtemp(pattern);
  if (!folder) return 2;
  bool ok = true;
  for (int i = 1; i < argc; ++i) {
    try {
      // A failed or throwing collection sets ok to false for good, but the remaining collections
      // are still checked.
      ok &= CheckCollection(lib, argv[i], folder);
    } catch (const std::exception& e) {
      ok = Fail(std::string(argv[i]) + ": " + e.what());
    }
  }
  std::filesystem::remove_all(folder);
  FT_Done_FreeType(lib);
  return ok ? 0 : 1;
}
