#pragma once
// Glyph names for the PostScript names dialog and "tsytool names": names
// generated from the character mappings, the characters a typed name may
// have, and how many different names the post table can store.
#include <cstddef>
#include <string>

namespace tsy {

class TTableCmap;
class TTablePost;
class TAdobeGlyphNames;

// Names every glyph from the mappings: ".notdef", ".null" and
// "nonmarkingreturn" from the Macintosh control codes, then the glyph-name
// list's name of a Unicode character (the list knows only codes up to
// 0xFFFF), else "uniXXXX" / "uXXXXX". Glyph 0 is ".notdef" and a glyph no
// mapping reaches keeps its name. Every name is given once: a mapped glyph
// whose name is taken gets the "uni"/"u" name of its character instead.
// Nothing happens for a table without names or without glyphs.
void GenerateNames(const TTableCmap* Cmap, TTablePost& Post, const TAdobeGlyphNames& List);

// A name a user may type: printable ASCII without blanks and without
// ( ) [ ] { } < > / %, at most 63 characters. The empty name is allowed.
bool IsValidPostScriptName(const std::string& Name);
constexpr size_t kMaxPostScriptNameLength = 63;

// The post table stores at most this many different names besides the
// standard Macintosh ones; a font with more saves the rest as ".notdef".
constexpr size_t kMaxCustomGlyphNames = 32768 - 258;
size_t CountCustomGlyphNames(const TTablePost& Post);

}  // namespace tsy
