// tsytool: the font engine without a window.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "common/heap.h"

namespace {

// Writes the whole usage text to out. CommandUsage also parses this text, so each command's
// synopsis must start exactly two blanks in, its continuation lines must be indented further, and
// no blank line may fall inside a command's block.
void Usage(std::FILE* out) {
  std::fputs(
      "usage: tsytool COMMAND ARGS\n"
      "\n"
      "  info FONT [--json]   tables, glyph count and the warnings of loading\n"
      "  save IN OUT          open as the editor opens and save as the editor saves\n"
      "  glyph FONT GID       the glyph's points (contour point x y on|off) and metrics\n"
      "  convert IN[#N] OUT   an OpenType font (CFF outlines), member N of a collection or a web font as a\n"
      "                       TrueType file, or as WOFF or WOFF2 when OUT ends in .woff or .woff2\n"
      "  extract COLLECTION DIR [--prefix P] [--members LIST]\n"
      "                       write members of a collection (LIST like 0,2,5-7) as single fonts\n"
      "  validate FONT [--fix OUT] [--report FILE] [--only TESTS | --skip TESTS] [--decimal] [--jobs N]\n"
      "                       the glyph problem tests over every glyph (repairs first with --fix);\n"
      "                       TESTS is a comma list of duplicate-components, empty-components,\n"
      "                       missing-components, duplicate-contours, small-contours, off-curve-extremes, redundant-points,\n"
      "                       duplicate-knots, intersections, directions\n"
      "  edit IN OUT [--insert AT[:COUNT]] [--delete LIST] [--swap A:B]\n"
      "                       insert empty glyphs, delete or exchange glyphs, in the order given, with\n"
      "                       every table renumbered, and save as the editor saves\n"
      "  properties FONT      the Font Information rows: maxp, head box, hhea extremes, OS/2 character range\n"
      "  names IN OUT --generate\n"
      "                       name every glyph from its character mappings (unique names) and save\n"
      "  autoname IN OUT --family F [--style S]\n"
      "                       the automatic naming of family F (UTF-8) in style S (Regular, Italic, Bold,\n"
      "                       Bold Italic; the font's own by default), and save as the editor saves\n"
      "  sort IN OUT          put the glyphs in the conventional order (.notdef stays first) and save\n"
      "  transform IN PROGRAM.xml OUT [--glyphs LIST]\n"
      "                       run a transform script over every glyph (or LIST like 0,2,5-7) and save\n"
      "  trace FONT GID IMAGE OUT [--threshold N] [--pixels] [--smooth none|smooth|super] [--grow N]\n"
      "        [--multiplier M] [--anchor A --x X --y Y] [--bound image|contours]\n"
      "                       trace IMAGE into contours added to glyph GID (anchor 0-8: left-top .. right-bottom)\n"
      "  print FONT OUT.pdf [--what glyphs|properties|kerning] [--selected LIST]\n"
      "        [--glyph GID [--bearings] [--grid] [--points] [--fill]] [--dpi N]\n"
      "                       print the glyph grid, a listing or one glyph's page to a PDF\n"
      "  kern IN --export FILE [--values]\n"
      "       | IN OUT --set L R VALUE [--delete L R] [--table gpos|kern|auto]\n"
      "                       the kerning pairs as a text file, as the kerning dialog saves them; or set\n"
      "                       (or delete) pairs of glyph names or U+XXXX where applications read them\n"
      "                       (auto: in GPOS when the font kerns there), and save\n"
      "  autometrics IN OUT (--calculated BEFORE,AFTER | --fixed-lsb N | --fixed-width N) [--glyphs LIST]\n"
      "                       side bearings and advance widths of every glyph (or LIST), then save\n"
      "  autokern IN OUT (--glyphs TEXT-OR-LIST | --pairs FILE) [--white N] [--min N] [--positive]\n"
      "          [--optical] [--add [--replace always|never|PERCENT]]\n"
      "                       kerning pairs from the glyphs' shapes, for every pair of the glyphs or the\n"
      "                       pairs of a kerning-pair file, then save (--optical: the gap is the mean of\n"
      "                       the three narrowest rows, not the narrowest)\n"
      "  autohint IN OUT [-l N] [-r N] [-G N] [-x N] [-a SSS] [-D SCRIPT] [-f SCRIPT] [-c] [-p] [-s] [-n]\n"
      "                       hint every glyph with ttfautohint (its option names, long forms too) and save\n"
      "  shape FONT TEXT [--features LIST] [--script S] [--language L]\n"
      "                       the glyphs HarfBuzz sets for TEXT with the font as the editor holds it,\n"
      "                       in hb-shape's text form (LIST like kern,-liga,ss01)\n",
      out);
}

// One command's lines of the usage text: its synopsis (two blanks in) and
// the lines indented further below it; empty when there is no such command.
std::string CommandUsage(const std::string& Command) {
  char* text = nullptr;
  std::size_t size = 0;
  // open_memstream lets Usage write into a growing buffer. The stream must be closed before text
  // and size are read, and the buffer is freed once it has been copied into all.
  std::FILE* mem = open_memstream(&text, &size);
  if (!mem) return {};
  Usage(mem);
  std::fclose(mem);
  const std::string all(text, size);
  std::free(text);
  std::string out;
  bool inside = false;
  for (std::size_t at = 0; at < all.size();) {
    std::size_t end = all.find('\n', at);
    if (end == std::string::npos) end = all.size();
    const std::string line = all.substr(at, end - at);
    at = end + 1;
    // A synopsis line starts with exactly two blanks and then a non-blank. More deeply indented
    // lines keep the current state, so "       | IN OUT --set" stays inside the kern block.
    const bool synopsis = line.size() > 2 && line.compare(0, 2, "  ") == 0 && line[2] != ' ';
    // The trailing blank in the comparison stops a prefix from matching: "sort" matches "  sort IN
    // OUT" but "so" does not. The equality test covers a synopsis line with no arguments.
    if (synopsis) inside = line.compare(2, Command.size() + 1, Command + " ") == 0 || line == "  " + Command;
    else if (line.empty()) inside = false;
    if (inside) out += line + "\n";
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // A bare tsytool is an error, with the usage on stderr and status 2; -h or --help as the command
  // prints the usage to stdout and succeeds.
  if (args.empty() || args[0] == "-h" || args[0] == "--help") {
    Usage(args.empty() ? stderr : stdout);
    return args.empty() ? 2 : 0;
  }
  // --version is honoured only as the first argument.
  if (args[0] == "--version") {
    std::printf("tsytool %s\n", TSY_PRODUCT_VERSION);
    return 0;
  }
  const std::string command = args[0];
  // The command name is removed, so each Run function sees only its own arguments, starting with
  // the file it works on.
  args.erase(args.begin());
  // COMMAND --help (or -h) anywhere among its arguments shows that command's
  // usage and does nothing else.
  for (const std::string& a : args) {
    // Any -h or --help triggers this before a command runs, even where an option's value would go.
    if (a != "--help" && a != "-h") continue;
    const std::string usage = CommandUsage(command);
    if (usage.empty()) break;  // an unknown command is reported below
    // Skipping the first two characters drops the synopsis's two leading blanks, so the output
    // begins "usage: tsytool sort IN OUT".
    std::printf("usage: tsytool %s", usage.c_str() + 2);
    return 0;
  }
  // This is reached only when a command is about to run, after help and version have been handled.
  tsy::PrepareHeapForLargeFonts();
  try {
    // Each command returns its own exit status; a name that matches none of these falls through to
    // the unknown-command report below.
    if (command == "info") return tsytool::RunInfo(args);
    if (command == "save") return tsytool::RunSave(args);
    if (command == "glyph") return tsytool::RunGlyph(args);
    if (command == "convert") return tsytool::RunConvert(args);
    if (command == "extract") return tsytool::RunExtract(args);
    if (command == "validate") return tsytool::RunValidate(args);
    if (command == "edit") return tsytool::RunEdit(args);
    if (command == "properties") return tsytool::RunProperties(args);
    if (command == "names") return tsytool::RunNames(args);
    if (command == "autoname") return tsytool::RunAutoname(args);
    if (command == "sort") return tsytool::RunSort(args);
    if (command == "transform") return tsytool::RunTransform(args);
    if (command == "trace") return tsytool::RunTrace(args);
    if (command == "print") return tsytool::RunPrint(args);
    if (command == "kern") return tsytool::RunKern(args);
    if (command == "autometrics") return tsytool::RunAutometrics(args);
    if (command == "autokern") return tsytool::RunAutokern(args);
    if (command == "autohint") return tsytool::RunAutohint(args);
    if (command == "shape") return tsytool::RunShape(args);
  } catch (const tsytool::UsageError& e) {
    // A UsageError, including one that LoadEditSave passes on up, prints its message and the full
    // usage and exits with status 2.
    std::fprintf(stderr, "tsytool: %s\n", e.what());
    Usage(stderr);
    return 2;
  } catch (const std::exception& e) {
    // Whatever a command did not expect is still bad input to report, never
    // an abort: every command's first argument is the file it works on.
    return tsytool::Fail(args.empty() ? command : args[0], e.what());
  } catch (...) {
    // Exceptions not derived from std::exception get a fixed message, still with Fail's exit
    // status 1.
    return tsytool::Fail(args.empty() ? command : args[0], "unexpected error");
  }
  // An unknown command exits with status 2, the same as a usage error.
  std::fprintf(stderr, "tsytool: unknown command \"%s\"\n", command.c_str());
  Usage(stderr);
  return 2;
}
