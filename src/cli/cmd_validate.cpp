// tsytool validate: the glyph problem tests over every glyph, with the
// repairs first when asked, and the report in the layout of the saved
// validation report.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <sstream>
#include <thread>

#include "cli/commands.h"
#include "fontfile/stream.h"
#include "fontfile/truetypefont.h"
#include "settings/registrysettings.h"
#include "settings/settingsbackend.h"
#include "validation/reportbuilder.h"
#include "validation/summary.h"

namespace tsytool {

namespace {

// Pairs a test's command-line name with a pointer to the builder's bool member that switches that
// test, so one table serves both --only and --skip.
struct TTestSwitch {
  const char* Name;
  bool tsy::TProblemReportBuilder::*Flag;
};

// The names are the ones the usage text lists for TESTS.
const TTestSwitch kTests[] = {
    {"duplicate-components", &tsy::TProblemReportBuilder::TestDuplicateComponents},
    {"empty-components", &tsy::TProblemReportBuilder::TestEmptyComponents},
    {"missing-components", &tsy::TProblemReportBuilder::TestMissingComponents},
    {"duplicate-contours", &tsy::TProblemReportBuilder::TestDuplicateContours},
    {"small-contours", &tsy::TProblemReportBuilder::TestContoursWithOneOrTwoPoints},
    {"off-curve-extremes", &tsy::TProblemReportBuilder::TestOffCurveExtremeCoordinates},
    {"redundant-points", &tsy::TProblemReportBuilder::TestRedundantPoints},
    {"duplicate-knots", &tsy::TProblemReportBuilder::TestDuplicateKnots},
    {"intersections", &tsy::TProblemReportBuilder::TestIntersectingCoordinates},
    {"directions", &tsy::TProblemReportBuilder::TestContoursWithIncorrectDirection},
};

// Sets every test named in the comma-separated List to On.
void SwitchTests(tsy::TProblemReportBuilder& Builder, const std::string& List, bool On) {
  // The list is split at commas. An empty name, as in "a,,b" or with a leading comma, matches no
  // entry and is refused; a trailing comma gives no extra name.
  std::stringstream in(List);
  std::string name;
  while (std::getline(in, name, ',')) {
    bool known = false;
    for (const TTestSwitch& t : kTests)
      if (name == t.Name) {
        Builder.*t.Flag = On;
        known = true;
      }
    if (!known) throw UsageError("unknown test \"" + name + "\"");
  }
}

void ShowProgress(const char* Text, int Done, int Count) {
  // Done is widened to 64 bits before it is multiplied by 100, so large counts cannot overflow,
  // and a Count of 0 shows 100%. For example, Done 32 of Count 64 gives 50% and filled 15: fifteen
  // '=' followed by fifteen blanks in the 30-wide bar.
  const int percent = Count > 0 ? int(int64_t(Done) * 100 / Count) : 100;
  const int filled = percent * 30 / 100;
  std::fprintf(stderr, "\r%-16s [%.*s%*s] %3d%%", Text, filled, "==============================", 30 - filled, "",
               percent);
  // Once Done reaches Count, the line is erased again and the terminal is left as it was.
  if (Done >= Count) std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
}

}  // namespace

int RunValidate(const std::vector<std::string>& Args) {
  std::string fontFile, fixFile, reportFile, only, skip;
  bool decimal = false;
  int jobs = int(std::thread::hardware_concurrency());
  for (size_t i = 0; i < Args.size(); ++i) {
    const std::string& a = Args[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= Args.size()) throw UsageError(a + " needs a value");
      return Args[++i];
    };
    if (a == "--fix") fixFile = value();
    else if (a == "--report") reportFile = value();
    else if (a == "--only") only = value();
    else if (a == "--skip") skip = value();
    else if (a == "--decimal") decimal = true;
    else if (a == "--jobs") {
      const std::string& v = value();
      char* end = nullptr;
      const long n = std::strtol(v.c_str(), &end, 10);
      // Trailing characters leave *end non-zero. An empty value parses to 0 with *end at the
      // terminator, so it fails the range check.
      if (*end || n < 1 || n > 256) throw UsageError("--jobs needs a number from 1 to 256");
      jobs = int(n);
    } else if (!a.empty() && a[0] == '-') throw UsageError("unknown option " + a);
    else if (fontFile.empty()) fontFile = a;
    else throw UsageError("validate takes one FONT");
  }
  if (fontFile.empty()) throw UsageError("validate needs FONT");

  // The validation settings at their defaults; the program's own store is
  // not touched from the command line.
  tsy::TRegistrySettings settings(std::make_shared<tsy::TMemorySettingsBackend>());
  if (decimal) settings.SetValueHexadecimal(false);

  tsy::TTrueTypeFont font;
  // The builder keeps pointers to font and settings, so the font loaded into the same object later
  // is the one it checks. Tests are switched before loading, so a bad test name fails without the
  // font being read.
  tsy::TProblemReportBuilder builder(&font, &settings);
  builder.LoadTestSettings();
  builder.LoadRedundancySettings();
  if (!only.empty()) {
    // --only first turns every test off and then turns the named ones on. --skip is applied
    // afterwards, so a test named in both ends up off.
    for (const TTestSwitch& t : kTests) builder.*t.Flag = false;
    SwitchTests(builder, only, true);
  }
  if (!skip.empty()) SwitchTests(builder, skip, false);

  AttachProgress(font);
  try {
    font.LoadFromFile(fontFile);
  } catch (const std::exception& e) {
    return Fail(fontFile, e.what());
  }

  const bool terminal = isatty(STDERR_FILENO);
  const int count = int(font.GlyphCount());
  int fixed = 0;
  if (!fixFile.empty()) {
    builder.FixProblems = true;
    try {
      std::vector<bool> changed;
      // The callback draws the bar for every 64th glyph and always returns true; the later call
      // with Done equal to Count clears the bar.
      builder.FixFont(changed, [&](int G, int Count) {
        if (terminal && G % 64 == 0) ShowProgress("Repairing", G, Count);
        return true;
      });
      fixed = int(std::count(changed.begin(), changed.end(), true));
      if (terminal) ShowProgress("Repairing", count, count);
    } catch (const std::exception& e) {
      return Fail(fontFile, std::string("repair failed: ") + e.what());
    }
    try {
      // The repaired font is saved before validation. Validation then runs on the same repaired
      // font in memory, so the report describes what was written.
      font.SaveToFile(fixFile, tsy::SaveFormatFor(fixFile, font.FileFormat));
    } catch (const std::exception& e) {
      return Fail(fixFile, e.what());
    }
  }

  tsy::TRecurReportList root;
  try {
    std::function<bool(int)> progress;
    if (terminal)
      progress = [&](int Done) {
        if (Done % 64 == 0 || Done == count) ShowProgress("Validating", Done, count);
        return true;
      };
    builder.AddFontReport(root, jobs, progress);
  } catch (const std::exception& e) {
    return Fail(fontFile, std::string("validation failed: ") + e.what());
  }

  const std::string text = tsy::ReportText(root);
  const std::string summary = tsy::ValidationSummary(!fixFile.empty(), fixed, root.Count());
  // With --report, the report goes to the file, written atomically, and the summary goes to
  // stdout. Otherwise stdout carries only the report and the summary goes to stderr, so the report
  // can be piped.
  if (!reportFile.empty()) {
    try {
      tsy::WriteFileAtomically(reportFile, std::vector<uint8_t>(text.begin(), text.end()));
    } catch (const std::exception& e) {
      return Fail(reportFile, e.what());
    }
    std::printf("%s\n", summary.c_str());
  } else {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fprintf(stderr, "%s\n", summary.c_str());
  }
  return 0;
}

}  // namespace tsytool
