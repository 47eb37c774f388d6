#pragma once
// One font in memory: the sfnt container (directory, table bodies, checksums)
// and the font side that interprets the tables.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fontfile/fonttable.h"
#include "fontfile/renumber/glyphmap.h"
#include "fontfile/renumber/renumbertables.h"
#include "fontfile/stream.h"
#include "fontfile/woff.h"
#include "outline/fontoutlines.h"

namespace tsy {

class TTrueTypeFont;
class TTableHead;
class TTableHhea;
class TTableMaxp;
class TTableLoca;
class TTableGlyf;
class TTableHmtx;
class TTableCmap;
class TTableOS_2;
class TTableName;
class TTablePost;
class TTableGasp;
class TTableKern;
class TTablePCLT;
// A change of the glyph order worked out before anything changes: the new
// bytes of every table kept as bytes, and what cannot follow the map.
struct TGlyphRenumbering {
  TGlyphMap Map;
  TTableBytesByTag TableBytes;
  // New bytes of cmap and kern subtables kept as bytes, by their position;
  // an empty vector removes the subtable.
  std::map<size_t, std::vector<uint8_t>> CmapSubtables;
  std::map<size_t, std::vector<uint8_t>> KernSubtables;
  // The new bytes of a kern table kept whole; empty: unchanged (or dropped,
  // then it is among Dropped).
  std::vector<uint8_t> KernTable;
  std::vector<TDroppedTable> Dropped;
  std::vector<std::string> DroppedTags() const;
  // Old numbers of glyphs that stay but lose their colour to the change.
  std::vector<uint32_t> LoseColour;
  // The same as names for messages ("A, Z and glyph 12"), taken before the
  // glyphs move.
  std::string LoseColourNames;
};

using TProgressEvent = std::function<void(TTrueTypeFont& Sender, const std::string& Text, int Percent)>;

class TTrueTypeFont {
public:
  TTrueTypeFont();
  ~TTrueTypeFont();
  TTrueTypeFont(const TTrueTypeFont&) = delete;
  TTrueTypeFont& operator=(const TTrueTypeFont&) = delete;

  void Clear();

  // Loads the sfnt that starts at S's position; directory offsets are taken
  // relative to that start, so an sfnt embedded in a larger file loads too.
  // A WOFF or WOFF2 file there (known by its signature) is unpacked first;
  // FileFormat and WebFont then say what it was.
  void LoadFromStream(TStream& S);
  // Loads the font whose table directory lies DirectoryOffset bytes after
  // S's position while its table offsets count from S's position: a member
  // of a collection, with S at the start of the collection file.
  void LoadFromStream(TStream& S, uint64_t DirectoryOffset);
  void LoadFromFile(const std::string& FileName);
  // Writes the font at S's position.
  void SaveToStream(TStream& S);
  // Writes the whole file beside the target, then renames it over the target:
  // a failed save never damages the file on disk. The first form writes
  // FileFormat, the format the font was opened in (or last saved as).
  void SaveToFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName, TFontFileFormat Format);
  // The whole file as SaveToFile writes it in Format.
  std::vector<uint8_t> SaveToBytes(TFontFileFormat Format);
  // Whether FileName is the file this font was last read from or written to
  // and another program has since put something else there (another file,
  // or new contents): a save would overwrite what it did.
  bool FileReplacedOnDisk(const std::string& FileName) const;

  void AddTable(std::unique_ptr<TFontTable> Table) {
    const std::string tag = Table ? std::string(Table->Tag()) : std::string();
    Tables.Add(std::move(Table));
    TableEdited(tag);
  }
  void RemoveTable(const std::string& Tag) {
    Tables.Delete(Tag);
    TableEdited(Tag);
  }
  TFontTable* FindTable(const std::string& Tag) const { return Tables.Find(Tag); }
  size_t TableCount() const { return Tables.Count(); }
  TFontTable* Table(size_t Index) const { return Tables.Items(Index); }

  // Revisions for readers that keep a table's file form between edits (the
  // shaping): a table's revision changes whenever it may have changed.
  // Adding, removing, loading and renumbering count by themselves; code
  // that changes a table object in place calls TableEdited. Glyph outlines
  // and hmtx are read live by such readers and need no call.
  // Revisions are unique across font objects, so a reader can never take
  // a font made later at the same address for the one it read.
  void TableEdited(const std::string& Tag) { FTableRevisions[Tag] = NextRevision(); }
  void AllTablesEdited() { FAllTablesRevision = NextRevision(); }
  uint64_t TableRevision(const std::string& Tag) const {
    const auto it = FTableRevisions.find(Tag);
    return it == FTableRevisions.end() ? FAllTablesRevision : std::max(it->second, FAllTablesRevision);
  }

  void SetProgressHandler(TProgressEvent Handler) { OnProgress = std::move(Handler); }

  // Recognises a font file without loading it.
  static bool IsFontFile(const std::string& FileName);

  TTableHead* Head() const;
  TTableHhea* Hhea() const;
  TTableMaxp* Maxp() const;
  TTableLoca* Loca() const;
  TTableGlyf* Glyf() const;
  TTableHmtx* Hmtx() const;
  TTableCmap* Cmap() const;
  TTableOS_2* OS2() const;
  TTableName* Name() const;
  TTablePost* Post() const;
  TTableGasp* Gasp() const;
  TTableKern* Kern() const;
  TTablePCLT* PCLT() const;
  // The CFF table of a font with PostScript outlines, typed or raw.
  TFontTable* CFF() const { return FindTable("CFF "); }

  size_t GlyphCount() const { return Outlines.Count(); }

  // ---- Font-wide operations (truetypefont_glyphs.cpp)

  // Strips every glyph's instructions and removes cvt, prep and fpgm.
  void RemoveHinting();
  // Adds an OS/2 table with default values when the font has none.
  void EnsureOS2Table();
  // One glyph deleted, inserted (empty, advance 0) or two exchanged in every
  // table: shorthands of RenumberGlyphs.
  void DeleteGlyph(int Index);
  void InsertEmptyGlyph(int Index);
  void SwapGlyphs(int A, int B);
  // ---- Renumbering (truetypefont_renumber.cpp)
  //
  // Every change of the glyph order is one TGlyphMap applied to every table
  // in one pass each. Prepare works out the tables kept as bytes without
  // changing anything, so a command can ask before a table is dropped;
  // Apply then changes the font and cannot fail part way for a valid plan.
  TGlyphRenumbering PrepareRenumbering(const TGlyphMap& Map) const;
  // Outlines, hmtx (inserted glyphs advance by InsertedAdvance), post, cmap,
  // kern, maxp and the tables kept as bytes; one warning names the tables
  // dropped.
  void ApplyRenumbering(const TGlyphRenumbering& Plan, uint16_t InsertedAdvance = 0);
  // Both at once; returns the dropped tags.
  std::vector<std::string> RenumberGlyphs(const TGlyphMap& Map, uint16_t InsertedAdvance = 0);
  // The tables kept as bytes, by tag.
  TTableBytesByTag RawTableBytes() const;

  // Save-time choices; each does nothing when its table is absent.
  void SetHmtxCompression(bool On);
  void SetNameCompression(bool On);
  void SetLongAlignedGlyphs(bool On) { Outlines.AlignGlyphsTo4 = On; }

  bool IsMonospaced() const;
  // Bit 0: italic, bit 1: bold (from OS/2 fsSelection).
  int StyleFlags() const;
  bool HasGlyphInstructions() const;
  // xAvgCharWidth as the OS/2 table of version OS2Version defines it.
  int CalcAverageCharWidth(int OS2Version) const;
  // The weighted mean over a to z and the space of the OS/2 versions 0 to 2;
  // AllMapped is false (and the result 0) when one of them has no glyph.
  // Raises FontException without a Microsoft Unicode (3, 1) mapping.
  int CalcWeightedAverageCharWidth(bool& AllMapped) const;
  // Searches the post glyph names; see the free FindGlyphByName.
  bool FindGlyphByName(const std::string& GlyphName, size_t Start, bool Whole, bool CaseSensitive,
                       size_t& Found) const;

  // Recomputes the values that follow from the glyphs: head bounding box,
  // hhea extremes, maxp statistics, OS/2 character range and (when asked)
  // average width. Part of every save; a value that does not fit its field
  // raises ERangeError naming the glyph.
  void UpdateBeforeSave();

  // Recompute every glyph's bounding box before saving.
  bool RecalcGlyphBoundingBoxes = false;
  // Recompute OS/2 xAvgCharWidth before saving.
  bool RecalcAverageCharWidth = false;

  TFontTables Tables;
  // One outline per glyph; the only copy of the glyph data between a load
  // and the next save.
  TFontOutlines Outlines;
  uint32_t Version = 0x00010000;
  // The file format the font was opened in; Save writes it, Save As sets it.
  TFontFileFormat FileFormat = TFontFileFormat::TrueType;
  // A web font's extended metadata and private data, written again when the
  // font is saved as WOFF or WOFF2.
  TWebFontExtras WebFont;
  std::vector<std::string> TableOrderLines;
  bool Loaded = false;
  // A random value drawn at every load: clipboard data carries it, so a paste
  // can tell whether it comes from this very loaded font. Never saved.
  uint32_t FontIdentification = 0;
  std::string ProgressText;
  TProgressEvent OnProgress;
  bool KeepUnknownTables = true;
  // The order file read at every save; empty means the resources folder's
  // "TableOffsetOrder.txt".
  std::string TableOrderFileName;

protected:
  void Progress(int Percent);

  // The font side, called by the container at fixed points.
  void ReadTableEntry(TReadOnlyStream& Entry, const TTag& Tag, uint32_t Length);
  void FinishLoad();
  // A glyph's points are where every rasterizer draws it: a stored box or
  // left side bearing that disagrees with them is set to them, and each kind
  // of mend is reported once with its count. The points never move.
  void MendStoredMetricsToPoints();
  void CheckSave();
  void PrepareSave();
  void FinishSave();
  // Keeps the head table in step with the checkSumAdjustment just written.
  void StoreCheckSumAdjustment(uint32_t Value);

private:
  void LoadTableOrderLines();
  void LoadSfnt(TStream& S, uint64_t DirectoryOffset);

  static uint64_t NextRevision();
  std::map<std::string, uint64_t> FTableRevisions;
  uint64_t FAllTablesRevision = NextRevision();
  void RememberFile(const std::string& FileName, const TFileIdentity& Identity);
  std::string FSourcePath;
  TFileIdentity FSourceIdentity;
};

}  // namespace tsy
