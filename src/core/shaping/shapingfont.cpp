/*
 * HarfBuzz shapes with the in-memory font, reading its tables through a callback rather than from
 * a file. When HarfBuzz asks for a table, ReferenceTable and TableBlob serialise it from the font
 * object and cache the bytes in FBlobs together with the table's revision. Font() first drops
 * every cached table whose revision has moved, then rebuilds the face and font if either is gone,
 * and installs callbacks that read advances, glyph boxes and names live. Shape and the public
 * members that list tags reach HarfBuzz only through Font(), so each of them sees current tables.
 * The remaining functions look up glyph names and turn results into hb-shape's text.
 */
#include "shaping/shapingfont.h"

#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <cstdio>
#include <exception>

#include "common/numeric.h"
#include "fontfile/fontexception.h"
#include "fontfile/tables/head.h"
#include "fontfile/tables/hmtx.h"
#include "fontfile/tables/post.h"
#include "fontfile/truetypefont.h"

namespace tsy {

namespace {

// hb_tag_to_string writes exactly four characters and no terminator, so the zeroed buffer is read
// as four characters; a tag such as "CFF " keeps its trailing space.
std::string TagText(hb_tag_t Tag) {
  char s[5] = {};
  hb_tag_to_string(Tag, s);
  return std::string(s, 4);
}

// The tables HarfBuzz never gets as bytes: the glyph data would mean
// serialising every outline, and the metrics it would read from them come
// live from the font object through the functions below instead.
bool ServedLive(const std::string& Tag) {
  // Tags compare as four-character strings, so "CFF " needs its space; a true result makes
  // TableBlob hand HarfBuzz an empty blob.
  return Tag == "glyf" || Tag == "loca" || Tag == "hmtx" || Tag == "hdmx" || Tag == "CFF " || Tag == "CFF2" ||
         Tag == "vmtx" || Tag == "VORG";
}

// Data is the font pointer that Font() passes to hb_font_set_funcs, where it was cast to non-const
// only to fit the callback signature.
const TTrueTypeFont& FontOf(void* Data) { return *static_cast<const TTrueTypeFont*>(Data); }

// A missing hmtx or a glyph past its metrics yields 0 rather than failing; the value is in font
// units because Font() sets the scale to unitsPerEm.
hb_position_t Advance(const TTrueTypeFont& F, hb_codepoint_t G) {
  const TTableHmtx* hmtx = F.Hmtx();
  if (!hmtx || G >= hmtx->Metrics.size()) return 0;
  return hmtx->Metrics[G].AdvanceWidth;
}

hb_position_t HAdvance(hb_font_t*, void* Data, hb_codepoint_t G, void*) { return Advance(FontOf(Data), G); }

// The strides are in bytes, so the pointers step through char pointers; HarfBuzz may interleave
// these values inside larger records.
void HAdvances(hb_font_t*, void* Data, unsigned Count, const hb_codepoint_t* Glyphs, unsigned GlyphStride,
               hb_position_t* Advances, unsigned AdvanceStride, void*) {
  const TTrueTypeFont& f = FontOf(Data);
  for (unsigned i = 0; i < Count; ++i) {
    *Advances = Advance(f, *Glyphs);
    Glyphs = reinterpret_cast<const hb_codepoint_t*>(reinterpret_cast<const char*>(Glyphs) + GlyphStride);
    Advances = reinterpret_cast<hb_position_t*>(reinterpret_cast<char*>(Advances) + AdvanceStride);
  }
}

// HarfBuzz measures y_bearing to the top and height downward, so height is negative: bounds YMin
// -10, YMax 700 give y_bearing 700 and height -710. Glyphs past the outline count report no
// extents.
hb_bool_t Extents(hb_font_t*, void* Data, hb_codepoint_t G, hb_glyph_extents_t* E, void*) {
  const TTrueTypeFont& f = FontOf(Data);
  if (G >= f.Outlines.Count()) return false;
  const TFloatRect& b = f.Outlines.Items(G)->Bounds;
  E->x_bearing = RoundHalfUp(b.XMin);
  E->y_bearing = RoundHalfUp(b.YMax);
  E->width = RoundHalfUp(b.XMax) - E->x_bearing;
  E->height = RoundHalfUp(b.YMin) - E->y_bearing;
  return true;
}

// A zero Size leaves no room for the terminator, so it fails; a longer name is cut to Size - 1
// bytes. An empty post name counts as no name.
hb_bool_t Name(hb_font_t*, void* Data, hb_codepoint_t G, char* Out, unsigned Size, void*) {
  const TTablePost* post = FontOf(Data).Post();
  if (!post || !post->HasGlyphNames() || Size == 0) return false;
  const std::string name = post->GetName(G);
  if (name.empty()) return false;
  const size_t n = std::min<size_t>(name.size(), Size - 1);
  std::copy_n(name.data(), n, Out);
  Out[n] = 0;
  return true;
}

// Built once and made immutable, so every font this class creates can share the same table, which
// lives as long as the process.
hb_font_funcs_t* LiveFuncs() {
  static hb_font_funcs_t* funcs = [] {
    hb_font_funcs_t* f = hb_font_funcs_create();
    hb_font_funcs_set_glyph_h_advance_func(f, HAdvance, nullptr, nullptr);
    hb_font_funcs_set_glyph_h_advances_func(f, HAdvances, nullptr, nullptr);
    hb_font_funcs_set_glyph_extents_func(f, Extents, nullptr, nullptr);
    hb_font_funcs_set_glyph_name_func(f, Name, nullptr, nullptr);
    hb_font_funcs_make_immutable(f);
    return f;
  }();
  return funcs;
}

// Destroy callback of the blobs made in TableBlob: it frees the vector that owns the bytes once
// HarfBuzz releases its last reference.
void DeleteBytes(void* Bytes) { delete static_cast<std::vector<uint8_t>*>(Bytes); }

}  // namespace

// Exact, case-sensitive match against the fixed list by linear search.
bool IsDefaultFeature(const std::string& Tag) {
  // Every script's common and horizontal features, then those the shapers
  // of Arabic, Indic, Khmer, Myanmar, Hangul and the universal shaper add.
  static const char* const kDefault[] = {
      "abvm", "blwm", "ccmp", "locl", "mark", "mkmk", "rlig", "rvrn", "calt", "clig", "curs", "dist", "kern", "liga",
      "rclt", "ltra", "ltrm", "rtla", "rtlm", "stch", "isol", "fina", "fin2", "fin3", "medi", "med2", "init", "mset",
      "nukt", "akhn", "rphf", "rkrf", "pref", "blwf", "abvf", "half", "pstf", "vatu", "cjct", "pres", "abvs", "blws",
      "psts", "haln", "cfar", "ljmo", "vjmo", "tjmo"};
  return std::find(std::begin(kDefault), std::end(kDefault), Tag) != std::end(kDefault);
}

TShapingFont::TShapingFont(const TTrueTypeFont& Font) : FFont(Font) {}

// Releases the font, the face and every held blob.
TShapingFont::~TShapingFont() { AllTablesChanged(); }

// Even a tag that is not held drops the face and font, so the next Font() call builds them again.
void TShapingFont::TableChanged(const std::string& Tag) {
  // HarfBuzz keeps what it derived from a table (layout accelerators, shape
  // plans) in the face, so a changed table needs a new face; the tables
  // that did not change are handed to it again from the cache.
  if (FHbFont) hb_font_destroy(FHbFont), FHbFont = nullptr;
  if (FFace) hb_face_destroy(FFace), FFace = nullptr;
  const auto it = FBlobs.find(Tag);
  if (it == FBlobs.end()) return;
  hb_blob_destroy(it->second.Blob);
  FBlobs.erase(it);
}

// Tags are collected first because TableChanged erases from FBlobs, and erasing inside the loop
// would break the iteration.
void TShapingFont::DropEditedTables() {
  std::vector<std::string> edited;
  for (const auto& [tag, held] : FBlobs)
    if (FFont.TableRevision(tag) != held.Revision) edited.push_back(tag);
  for (const std::string& tag : edited) TableChanged(tag);
}

void TShapingFont::AllTablesChanged() {
  if (FHbFont) hb_font_destroy(FHbFont), FHbFont = nullptr;
  if (FFace) hb_face_destroy(FFace), FFace = nullptr;
  for (auto& [tag, held] : FBlobs) hb_blob_destroy(held.Blob);
  FBlobs.clear();
}

// The returned reference belongs to the caller, and the map keeps its own. Absent and served-live
// tables are cached too, as empty blobs, so they are not looked up again until their revision
// changes.
hb_blob_t* TShapingFont::TableBlob(const std::string& Tag) {
  const auto it = FBlobs.find(Tag);
  if (it != FBlobs.end()) return hb_blob_reference(it->second.Blob);
  hb_blob_t* blob = hb_blob_get_empty();
  const TFontTable* table = ServedLive(Tag) ? nullptr : FFont.FindTable(Tag);
  if (table) {
    // The bytes the save would write for this table; a table the save
    // would refuse reaches HarfBuzz as absent.
    try {
      // The vector is moved to the heap so its buffer outlives this call; the blob borrows it
      // read-only and DeleteBytes frees it. Only serialisations that do not throw are counted.
      TMemoryStream s;
      table->SaveToStream(s);
      ++FSerialisations;
      auto* bytes = new std::vector<uint8_t>(std::move(s.Bytes()));
      blob = hb_blob_create(reinterpret_cast<const char*>(bytes->data()), unsigned(bytes->size()),
                            HB_MEMORY_MODE_READONLY, bytes, DeleteBytes);
    } catch (const std::exception&) {
      blob = hb_blob_get_empty();
    }
  }
  // The revision is read now, so DropEditedTables can later tell whether the font changed this
  // table after these bytes were made.
  FBlobs[Tag] = {hb_blob_reference(blob), FFont.TableRevision(Tag)};
  return blob;
}

// Static so it can serve as a C callback; UserData is the TShapingFont that Font() registers.
hb_blob_t* TShapingFont::ReferenceTable(hb_face_t*, unsigned Tag, void* UserData) {
  // Tag 0 asks for the whole file, which is never built here.
  if (Tag == 0) return hb_blob_get_empty();
  return static_cast<TShapingFont*>(UserData)->TableBlob(TagText(Tag));
}

// Stale tables are dropped before the cache check, so an edited table forces a new face. A
// unitsPerEm outside 16..16384, or a missing head, falls back to 1000. The sub-font takes the four
// live callbacks and leaves every other query to its parent; it keeps its own reference to the
// parent, so the local reference can be released. Scale equal to upem makes every position come
// out in font units.
hb_font_t* TShapingFont::Font() {
  DropEditedTables();
  if (FHbFont) return FHbFont;
  FFace = hb_face_create_for_tables(ReferenceTable, this, nullptr);
  const TTableHead* head = FFont.Head();
  const unsigned upem = head && head->unitsPerEm >= 16 && head->unitsPerEm <= 16384 ? head->unitsPerEm : 1000;
  hb_face_set_upem(FFace, upem);
  // Glyphs inserted since the load are not in maxp until the next save.
  hb_face_set_glyph_count(FFace, unsigned(std::min<size_t>(FFont.GlyphCount(), 65535)));
  hb_face_make_immutable(FFace);
  hb_font_t* parent = hb_font_create(FFace);
  FHbFont = hb_font_create_sub_font(parent);
  hb_font_destroy(parent);
  hb_font_set_funcs(FHbFont, LiveFuncs(), const_cast<TTrueTypeFont*>(&FFont), nullptr);
  hb_font_set_scale(FHbFont, int(upem), int(upem));
  return FHbFont;
}

// The loop runs to at == size inclusive so the last piece is read even when empty; blank pieces
// are skipped, so "" and "kern,,liga" parse without error.
template <class AddText>
TShapeResult TShapingFont::Shape(const TShapeOptions& Options, AddText&& Add) {
  std::vector<hb_feature_t> features;
  for (size_t at = 0; at <= Options.Features.size();) {
    size_t end = Options.Features.find(',', at);
    if (end == std::string::npos) end = Options.Features.size();
    const std::string one = Options.Features.substr(at, end - at);
    at = end + 1;
    if (one.find_first_not_of(" \t") == std::string::npos) continue;
    hb_feature_t f;
    if (!hb_feature_from_string(one.c_str(), int(one.size()), &f))
      throw FontException("Unknown feature \"" + one + "\": give a tag like kern, -liga or ss01=1.");
    features.push_back(f);
  }
  // The guard destroys the buffer on every exit, thrown exceptions included.
  hb_buffer_t* buffer = hb_buffer_create();
  struct TGuard {
    hb_buffer_t* B;
    ~TGuard() { hb_buffer_destroy(B); }
  } guard{buffer};
  if (!hb_buffer_allocation_successful(buffer)) throw FontException("Not enough memory to shape the text.");
  Add(buffer);
  // The length check rejects longer strings that hb_script_from_string would still read by their
  // first four letters.
  if (!Options.Script.empty()) {
    const hb_script_t script = hb_script_from_string(Options.Script.c_str(), int(Options.Script.size()));
    if (script == HB_SCRIPT_INVALID || script == HB_SCRIPT_UNKNOWN || Options.Script.size() != 4)
      throw FontException("Unknown script \"" + Options.Script + "\": give an ISO 15924 code like Latn or Deva.");
    hb_buffer_set_script(buffer, script);
  }
  if (!Options.Language.empty()) hb_buffer_set_language(buffer, hb_language_from_string(Options.Language.c_str(), -1));
  // Only properties still unset are guessed, so a given script or language is kept.
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(Font(), buffer, features.data(), unsigned(features.size()));
  // Allocation is checked again because shaping can grow the buffer.
  if (!hb_buffer_allocation_successful(buffer)) throw FontException("Not enough memory to shape the text.");

  TShapeResult r;
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, nullptr);
  r.Glyphs.resize(count);
  for (unsigned i = 0; i < count; ++i)
    r.Glyphs[i] = {info[i].codepoint, info[i].cluster, pos[i].x_advance, pos[i].y_advance, pos[i].x_offset,
                   pos[i].y_offset};
  r.RightToLeft = hb_buffer_get_direction(buffer) == HB_DIRECTION_RTL;
  // Read back from the buffer, so a guessed script and the default language are reported too; a
  // null language string becomes empty.
  r.Script = TagText(hb_script_to_iso15924_tag(hb_buffer_get_script(buffer)));
  const char* lang = hb_language_to_string(hb_buffer_get_language(buffer));
  r.Language = lang ? lang : "";
  return r;
}

TShapeResult TShapingFont::ShapeUtf8(const std::string& Text, const TShapeOptions& Options) {
  // Item offset 0 and length -1 add the whole text, so clusters are byte offsets into Text.
  return Shape(Options, [&](hb_buffer_t* B) { hb_buffer_add_utf8(B, Text.data(), int(Text.size()), 0, -1); });
}

TShapeResult TShapingFont::ShapeUtf16(const std::u16string& Text, const TShapeOptions& Options) {
  return Shape(Options, [&](hb_buffer_t* B) {
    hb_buffer_add_utf16(B, reinterpret_cast<const uint16_t*>(Text.data()), int(Text.size()), 0, -1);
  });
}

TShapeResult TShapingFont::ShapeUtf32(const std::u32string& Text, const TShapeOptions& Options) {
  return Shape(Options, [&](hb_buffer_t* B) {
    hb_buffer_add_utf32(B, reinterpret_cast<const uint32_t*>(Text.data()), int(Text.size()), 0, -1);
  });
}

// Reuses the Name callback; a name longer than 255 bytes comes back truncated, and a glyph without
// a post name gets "gid" and its number.
std::string TShapingFont::GlyphName(uint32_t Glyph) const {
  char name[256];
  if (Name(nullptr, const_cast<TTrueTypeFont*>(&FFont), Glyph, name, sizeof name, nullptr)) return name;
  return "gid" + std::to_string(Glyph);
}

namespace {

// "gidN" for a glyph of the font, as HarfBuzz names a glyph without a name.
int GlyphOfNumberName(const TTrueTypeFont& Font, const std::string& Name) {
  // At most five digits, so stoul cannot overflow, and no leading zero except in "gid0", so each
  // glyph has one spelling: "gid12" gives 12 when the font has more than 12 glyphs, "gid012" gives
  // -1.
  if (Name.size() > 3 && Name.size() <= 8 && Name.compare(0, 3, "gid") == 0 &&
      Name.find_first_not_of("0123456789", 3) == std::string::npos && (Name[3] != '0' || Name.size() == 4)) {
    const size_t g = std::stoul(Name.substr(3));
    if (g < Font.GlyphCount()) return int(g);
  }
  return -1;
}

}  // namespace

// The post names are searched first, so a glyph whose post name is "gid5" wins over glyph 5. Only
// indices below both the name count and the glyph count are searched.
int TShapingFont::GlyphOfName(const std::string& Name) const {
  if (Name.empty()) return -1;
  const TTablePost* post = FFont.Post();
  if (post && post->HasGlyphNames()) {
    const size_t count = std::min(post->NameCount(), FFont.GlyphCount());
    for (size_t g = 0; g < count; ++g)
      if (post->GetName(g) == Name) return int(g);
  }
  return GlyphOfNumberName(FFont, Name);
}

// The map is filled at the first non-empty look-up and never refreshed; emplace ignores later
// duplicates, so the lowest glyph keeps a name, as in GlyphOfName.
int TGlyphNameIndex::operator()(const std::string& Name) {
  if (Name.empty()) return -1;
  if (!FBuilt) {
    FBuilt = true;
    const TTablePost* post = FFont.Post();
    if (post && post->HasGlyphNames()) {
      const size_t count = std::min(post->NameCount(), FFont.GlyphCount());
      for (size_t g = 0; g < count; ++g) FGlyphs.emplace(post->GetName(g), int(g));  // the first glyph keeps a name
    }
  }
  const auto it = FGlyphs.find(Name);
  return it != FGlyphs.end() ? it->second : GlyphOfNumberName(FFont, Name);
}

// Uses a buffer of its own and no font; an invalid script gives an empty string.
std::string TShapingFont::GuessScript(const std::u32string& Text, bool* RightToLeft) {
  hb_buffer_t* buffer = hb_buffer_create();
  hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(Text.data()), int(Text.size()), 0, -1);
  hb_buffer_guess_segment_properties(buffer);
  const hb_script_t guessed = hb_buffer_get_script(buffer);
  const std::string script = guessed == HB_SCRIPT_INVALID ? std::string() : TagText(hb_script_to_iso15924_tag(guessed));
  if (RightToLeft) *RightToLeft = hb_buffer_get_direction(buffer) == HB_DIRECTION_RTL;
  hb_buffer_destroy(buffer);
  return script;
}

// Font() refreshes stale tables first. Tags are read 64 at a time until a call returns fewer. The
// map merges a tag found in both tables or listed twice, and its key order gives the sorted
// output.
std::vector<TLayoutTag> TShapingFont::Tags(bool Features) {
  hb_face_t* face = hb_font_get_face(Font());
  std::map<std::string, TLayoutTag> all;
  for (const hb_tag_t table : {HB_OT_TAG_GSUB, HB_OT_TAG_GPOS}) {
    hb_tag_t tags[64];
    for (unsigned start = 0;;) {
      unsigned n = 64;
      if (Features) hb_ot_layout_table_get_feature_tags(face, table, start, &n, tags);
      else hb_ot_layout_table_get_script_tags(face, table, start, &n, tags);
      for (unsigned i = 0; i < n; ++i) {
        TLayoutTag& t = all[TagText(tags[i])];
        t.Tag = TagText(tags[i]);
        (table == HB_OT_TAG_GSUB ? t.InGsub : t.InGpos) = true;
      }
      if (n < 64) break;
      start += n;
    }
  }
  std::vector<TLayoutTag> out;
  for (auto& [tag, t] : all) out.push_back(t);
  return out;
}

std::vector<TLayoutTag> TShapingFont::Features() { return Tags(true); }
std::vector<TLayoutTag> TShapingFont::Scripts() { return Tags(false); }

// Several OpenType tags can name one ISO script, as deva and dev2 both give Deva, so repeated
// codes are skipped before sorting.
std::vector<std::string> TShapingFont::ScriptCodes() {
  std::vector<std::string> out;
  for (const TLayoutTag& t : Scripts()) {
    if (t.Tag == "DFLT") continue;
    const hb_script_t s = hb_ot_tag_to_script(hb_tag_from_string(t.Tag.c_str(), 4));
    if (s == HB_SCRIPT_UNKNOWN || s == HB_SCRIPT_INVALID) continue;
    const std::string code = TagText(hb_script_to_iso15924_tag(s));
    if (std::find(out.begin(), out.end(), code) == out.end()) out.push_back(code);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Asks the font object directly, not HarfBuzz.
bool TShapingFont::HasLayoutTables() const { return FFont.FindTable("GSUB") || FFont.FindTable("GPOS"); }

// index maps each byte offset to its character number. For "aé" (61 C3 A9) it is 0, 1, 1 and then
// 2 at the end, so cluster 1 becomes 1. A stray continuation byte or 0xFE/0xFF counts as one
// character, a sequence cut off at the end stops there, and a cluster past the text maps to the
// character count.
void TShapingFont::ClustersAsCharacters(TShapeResult& Result, const std::string& Utf8) {
  std::vector<uint32_t> index(Utf8.size() + 1);
  uint32_t character = 0;
  for (size_t at = 0; at < Utf8.size(); ++character) {
    const uint8_t lead = uint8_t(Utf8[at]);
    const size_t length = lead >= 0xFC ? (lead >= 0xFE ? 1 : 6) : lead >= 0xF8 ? 5 : lead >= 0xF0 ? 4
                          : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    for (size_t k = 0; k < length && at < Utf8.size(); ++k) index[at++] = character;
  }
  index[Utf8.size()] = character;
  for (TShapedGlyph& g : Result.Glyphs) g.Cluster = g.Cluster < index.size() ? index[g.Cluster] : character;
}

// Offsets and the y advance are printed only when non-zero: glyph "a" at cluster 0 with advance
// 500 prints "[a=0+500]".
std::string TShapingFont::FormatLikeHbShape(const TShapeResult& Result) const {
  if (Result.Glyphs.empty()) return {};  // hb-shape prints nothing then
  std::string out = "[";
  char number[64];
  for (size_t i = 0; i < Result.Glyphs.size(); ++i) {
    const TShapedGlyph& g = Result.Glyphs[i];
    if (i) out += '|';
    out += GlyphName(g.Glyph);
    std::snprintf(number, sizeof number, "=%u", g.Cluster);
    out += number;
    if (g.XOffset || g.YOffset) {
      std::snprintf(number, sizeof number, "@%d,%d", g.XOffset, g.YOffset);
      out += number;
    }
    std::snprintf(number, sizeof number, "+%d", g.XAdvance);
    out += number;
    if (g.YAdvance) {
      std::snprintf(number, sizeof number, ",%d", g.YAdvance);
      out += number;
    }
  }
  return out + "]";
}

}  // namespace tsy
