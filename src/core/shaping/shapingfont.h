#pragma once
// Text shaped by HarfBuzz with the working font as it stands in memory, so
// the windows show what applications will do with the font once it is
// saved. HarfBuzz reads the tables through a callback that serialises one
// table at a time from the font object; each table's bytes are kept until
// an edit of that table is announced, so a keystroke in the editor costs no
// serialisation at all. Which tables changed is told by the font's table
// revisions (see TTrueTypeFont::TableRevision), checked before every
// shaping. Advances, glyph boxes and names are read live from hmtx, the
// outlines and post, which change on nearly every glyph edit.
//
// Single-threaded: the owner calls every member from the thread that owns
// the font.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

struct hb_face_t;
struct hb_font_t;
struct hb_blob_t;

namespace tsy {

class TTrueTypeFont;

struct TShapeOptions {
  // ISO 15924 ("Latn", "Deva") or empty: guessed from the text.
  std::string Script;
  // BCP 47 ("en", "hi") or empty: the language of the process's locale, as
  // applications shape.
  std::string Language;
  // hb-shape's syntax: "kern,-liga,aalt=2,ss01[3:5]", separated by commas.
  std::string Features;
};

struct TShapedGlyph {
  uint32_t Glyph = 0;
  // For UTF-8 input the byte offset, for UTF-16 input the code-unit offset
  // of the first character the glyph came from.
  uint32_t Cluster = 0;
  int32_t XAdvance = 0, YAdvance = 0, XOffset = 0, YOffset = 0;  // font units
};

struct TShapeResult {
  std::vector<TShapedGlyph> Glyphs;
  bool RightToLeft = false;
  // The script and language the text was shaped for (a guessed script too).
  std::string Script, Language;
};

// A feature or script tag of the font's GSUB or GPOS, for the windows' lists.
struct TLayoutTag {
  std::string Tag;
  bool InGsub = false, InGpos = false;
};

// Whether HarfBuzz applies feature Tag to horizontal text without being
// asked (kern, liga, the forms of complex scripts...); a switch in the
// windows starts on for these and off for the others (smcp, ss01, onum...).
bool IsDefaultFeature(const std::string& Tag);

// GlyphOfName for many names at once: the names are read once, at the
// first look-up, so it serves while the font's names stay as they are
// (one text's parse, one selection's text).
class TGlyphNameIndex {
public:
  explicit TGlyphNameIndex(const TTrueTypeFont& Font) : FFont(Font) {}
  int operator()(const std::string& Name);

private:
  const TTrueTypeFont& FFont;
  bool FBuilt = false;
  std::unordered_map<std::string, int> FGlyphs;
};

class TShapingFont {
public:
  explicit TShapingFont(const TTrueTypeFont& Font);
  ~TShapingFont();
  TShapingFont(const TShapingFont&) = delete;
  TShapingFont& operator=(const TShapingFont&) = delete;

  // Drop the bytes of Tag (or of every table) whatever the revisions say.
  void TableChanged(const std::string& Tag);
  void AllTablesChanged();
  // Whether the bytes of Tag are held (for tests of what an edit rebuilds).
  bool HoldsTable(const std::string& Tag) const { return FBlobs.count(Tag) != 0; }
  // How many times a table was serialised since construction.
  int SerialisationCount() const { return FSerialisations; }

  // Raises FontException for an unknown feature, script or language syntax;
  // any text shapes: invalid UTF-8 and unpaired surrogates become U+FFFD.
  TShapeResult ShapeUtf8(const std::string& Text, const TShapeOptions& Options);
  TShapeResult ShapeUtf16(const std::u16string& Text, const TShapeOptions& Options);
  // Clusters count characters.
  TShapeResult ShapeUtf32(const std::u32string& Text, const TShapeOptions& Options);

  // The glyph's name as text engines print it: the post name, else "gidN".
  std::string GlyphName(uint32_t Glyph) const;
  // The glyph GlyphName gives Name for: the first glyph with that post
  // name, else N for "gidN" within the font; -1 when none.
  int GlyphOfName(const std::string& Name) const;

  // The ISO 15924 script HarfBuzz guesses for Text (its first character of
  // a script of its own; empty when none has one), and whether the text
  // runs right to left.
  static std::string GuessScript(const std::u32string& Text, bool* RightToLeft = nullptr);

  // Feature tags of GSUB and GPOS in tag order; script tags likewise.
  std::vector<TLayoutTag> Features();
  std::vector<TLayoutTag> Scripts();
  bool HasLayoutTables() const;
  // The ISO 15924 codes of the scripts the font's layout tables name
  // (DFLT left out), for a script choice.
  std::vector<std::string> ScriptCodes();

  // Clusters of ShapeUtf8 turned from byte offsets into character
  // indices, as hb-shape prints them; a character is a lead byte and the
  // bytes its length names.
  static void ClustersAsCharacters(TShapeResult& Result, const std::string& Utf8);

  // hb-shape's default line: [name=cluster@x,y+advance|...].
  std::string FormatLikeHbShape(const TShapeResult& Result) const;

private:
  template <class AddText>
  TShapeResult Shape(const TShapeOptions& Options, AddText&& Add);
  hb_font_t* Font();
  std::vector<TLayoutTag> Tags(bool Features);
  static hb_blob_t* ReferenceTable(hb_face_t* Face, unsigned Tag, void* UserData);
  hb_blob_t* TableBlob(const std::string& Tag);

  const TTrueTypeFont& FFont;
  hb_face_t* FFace = nullptr;
  hb_font_t* FHbFont = nullptr;
  void DropEditedTables();
  struct THeld {
    hb_blob_t* Blob;
    uint64_t Revision;
  };
  std::map<std::string, THeld> FBlobs;
  int FSerialisations = 0;
};

}  // namespace tsy
