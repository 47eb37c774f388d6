// Open and save through `tsytool save` every installed font with TrueType
// outlines, then ask FreeType where it puts each glyph: its unscaled,
// unhinted left edge (horiBearingX) and advance must be the same before and
// after. Nobody edited these fonts, so nothing may move, whatever bearings
// or boxes the files carry.
//
// Arguments: the path of tsytool, then font files or folders. Two fonts are
// saved at a time.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Passing a null buffer asks FreeType only for the table's length, so this reads nothing. A zero
// error means a glyf table exists, which is how a font with TrueType outlines is told apart from
// bitmap-only or PostScript-outline fonts.
bool HasGlyf(FT_Face Face) {
  FT_ULong length = 0;
  return FT_Load_Sfnt_Table(Face, TTAG_glyf, 0, nullptr, &length) == 0;
}

// The outcome of one font. Glyphs counts the glyphs compared, and Moved and Advanced count how
// many of them changed. Failure is set when the check stops early, and Detail describes the first
// changed glyph only.
struct TResult {
  bool Skipped = false;
  long Glyphs = 0, Moved = 0, Advanced = 0;
  std::string Failure, Detail;
};

// Each call creates and destroys its own FreeType library, so the two worker threads share no
// FreeType state. A font that FreeType cannot open or that has no glyf table returns Skipped
// before the tool runs. Saved is deleted before returning, whatever the outcome.
TResult Check(const std::string& Tool, const std::string& File, const std::string& Saved) {
  TResult r;
  FT_Library lib;
  if (FT_Init_FreeType(&lib) != 0) {
    r.Failure = "FreeType does not start";
    return r;
  }
  FT_Face a = nullptr, b = nullptr;
  if (FT_New_Face(lib, File.c_str(), 0, &a) != 0 || !HasGlyf(a)) {
    // Not a font with TrueType outlines (bitmap-only, PostScript outlines).
    if (a) FT_Done_Face(a);
    FT_Done_FreeType(lib);
    r.Skipped = true;
    return r;
  }
  // Both paths and the tool are wrapped in single quotes for the shell, and all output is thrown
  // away, so only the exit status is read.
  const std::string cmd = "'" + Tool + "' save '" + File + "' '" + Saved + "' >/dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  // std::system returns a wait status, so a save counts as good only when the shell exited
  // normally with code 0; a signal, or a shell that cannot run the tool, counts as a failed save.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    r.Failure = "tsytool save failed";
  } else if (FT_New_Face(lib, Saved.c_str(), 0, &b) != 0) {
    r.Failure = "FreeType cannot open the saved font";
  } else if (a->num_glyphs != b->num_glyphs) {
    r.Failure = "the glyph count changed";
  } else {
    // Unscaled, unhinted outline loading gives metrics in font units taken from the outline and
    // the font's own metrics. Hinting or embedded bitmaps therefore cannot make equal glyphs look
    // different.
    const FT_Int32 flags = FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;
    for (FT_Long g = 0; g < a->num_glyphs; ++g) {
      if (FT_Load_Glyph(a, FT_UInt(g), flags) != 0) continue;  // broken before: nothing to keep
      ++r.Glyphs;
      const FT_Glyph_Metrics before = a->glyph->metrics;
      // A glyph that loaded before but not after stops the loop; the counts keep what was compared
      // up to that glyph.
      if (FT_Load_Glyph(b, FT_UInt(g), flags) != 0) {
        r.Failure = "glyph " + std::to_string(g) + " no longer loads";
        break;
      }
      const FT_Glyph_Metrics& after = b->glyph->metrics;
      const bool moved = before.horiBearingX != after.horiBearingX;
      const bool advanced = before.horiAdvance != after.horiAdvance;
      // A bool adds as 0 or 1.
      r.Moved += moved;
      r.Advanced += advanced;
      // Only the first changed glyph is described, for example "glyph 12: horiBearingX 40 -> 0,
      // advance 500 -> 500".
      if ((moved || advanced) && r.Detail.empty())
        r.Detail = "glyph " + std::to_string(g) + ": horiBearingX " + std::to_string(before.horiBearingX) + " -> " +
                   std::to_string(after.horiBearingX) + ", advance " + std::to_string(before.horiAdvance) + " -> " +
                   std::to_string(after.horiAdvance);
    }
  }
  // b is set only when the saved font opened. a is always open here, because the path where it
  // fails to open has already returned.
  if (b) FT_Done_Face(b);
  FT_Done_Face(a);
  FT_Done_FreeType(lib);
  std::error_code ec;
  // The error_code overload keeps a missing file, for example when the save failed before writing,
  // from throwing.
  fs::remove(Saved, ec);
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s TSYTOOL FONT-OR-FOLDER...\n", argv[0]);
    return 2;
  }
  const std::string tool = argv[1];
  std::vector<std::string> fonts;
  for (int i = 2; i < argc; ++i) {
    const fs::path p = argv[i];
    // Folders are walked recursively and only .ttf and .otf files are taken, in any letter case. A
    // file named directly is taken whatever its extension.
    if (fs::is_directory(p)) {
      for (const auto& e : fs::recursive_directory_iterator(p)) {
        if (!e.is_regular_file()) continue;
        std::string ext = e.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (ext == ".ttf" || ext == ".otf") fonts.push_back(e.path().string());
      }
    } else {
      fonts.push_back(p.string());
    }
  }
  // Sorting fixes the order in which fonts are handed out. Printed lines still appear in the order
  // the checks finish.
  std::sort(fonts.begin(), fonts.end());
  // The folder name carries the process id, so two runs at once do not share saved files.
  const fs::path dir = fs::temp_directory_path() / ("tsy-placement-" + std::to_string(getpid()));
  fs::create_directories(dir);

  // Each fetch-and-increment hands one index to one worker, so every font is checked once across
  // the two threads.
  std::atomic<size_t> next{0};
  std::mutex out;
  long glyphs = 0, moved = 0, advanced = 0;
  int checked = 0, failed = 0;
  // Each worker saves to its own file named after Id, so the threads never write the same path.
  // The totals and printing are guarded by the out mutex.
  auto worker = [&](int Id) {
    for (size_t i; (i = next++) < fonts.size();) {
      const std::string saved = (dir / (std::to_string(Id) + ".ttf")).string();
      const TResult r = Check(tool, fonts[i], saved);
      std::lock_guard<std::mutex> lock(out);
      // continue still releases the lock, because the guard ends with the loop body.
      if (r.Skipped) continue;
      ++checked;
      glyphs += r.Glyphs;
      moved += r.Moved;
      advanced += r.Advanced;
      // A font fails on a hard failure or on any glyph whose left bearing or advance changed.
      if (!r.Failure.empty() || r.Moved || r.Advanced) {
        ++failed;
        std::printf("FAIL %s: %s%s%ld of %ld glyphs moved, %ld changed their advance%s%s\n", fonts[i].c_str(),
                    r.Failure.c_str(), r.Failure.empty() ? "" : "; ", r.Moved, r.Glyphs, r.Advanced,
                    r.Detail.empty() ? "" : "; first ", r.Detail.c_str());
      }
    }
  };
  // Two workers run: one on a new thread and one on the main thread, which then waits for the
  // other.
  std::thread second(worker, 1);
  worker(0);
  second.join();
  std::error_code ec;
  fs::remove_all(dir, ec);
  std::printf("%d fonts, %ld glyphs: %ld moved, %ld changed their advance; %d fonts failed\n", checked, glyphs, moved,
              advanced, failed);
  // The program also exits with 1 when every font was skipped.
  return failed == 0 && checked > 0 ? 0 : 1;
}
