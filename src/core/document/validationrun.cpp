#include "document/validationrun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>

#include "document/fontmanager.h"
#include "settings/registrysettings.h"

namespace tsy {

namespace {

std::string StepText(const char* Format, int Index, int Count) {
  char text[96];
  std::snprintf(text, sizeof text, Format, Index, Count);
  return text;
}

}  // namespace

TValidationRun::TValidationRun(TTrueTypeFontManager& Manager, TRegistrySettings* Settings)
    : Builder(&Manager.Font(), Settings), FManager(Manager) {}

int TValidationRun::Percent(int Index, int Count) {
  if (Count <= 0) return 100;
  return int(std::nearbyint(double(Index) * 100.0 / double(Count)));
}

void TValidationRun::Repair(const std::atomic<bool>& Stop, const TProgress& Progress) {
  Builder.FixFont(FChangedFlags, [&](int G, int Count) {
    if (Progress) Progress(StepText("Preparing glyph with index %d out of %d glyphs", G, Count), Percent(G, Count));
    return !Stop;
  });
}

bool TValidationRun::Execute(TRecurReportList& Root, const std::atomic<bool>& Stop, const TProgress& Progress) {
  Builder.Font = &FManager.Font();
  Builder.LoadRedundancySettings();
  Builder.StopRequest = &Stop;
  FChanged.clear();
  try {
    if (Builder.FixProblems) Repair(Stop, Progress);
  } catch (...) {
    for (size_t g = 0; g < FChangedFlags.size(); ++g)
      if (FChangedFlags[g]) FChanged.push_back(int(g));
    throw;
  }
  for (size_t g = 0; g < FChangedFlags.size(); ++g)
    if (FChangedFlags[g]) FChanged.push_back(int(g));
  if (Stop) return false;

  const int count = int(FManager.Font().Outlines.Count());
  std::function<bool(int)> step = [&](int Done) {
    if (Progress)
      Progress(StepText("Validating glyph with index %d out of %d glyphs", Done - 1, count), Percent(Done - 1, count));
    return !Stop;
  };
  // The tests only read, so the glyphs are shared out over the cores.
  const int threads = int(std::max(1u, std::thread::hardware_concurrency()));
  return Builder.AddFontReport(Root, threads, step) && !Stop;
}

bool TValidationRun::Finish() {
  if (FFinished) return false;
  FFinished = true;
  if (FChanged.empty()) return false;
  TSelectedGlyphEditWindowList& windows = FManager.EditWindows();
  for (int g : FChanged) {
    // Point and contour numbers of a repaired glyph name other things now.
    windows.ClearMembers(nullptr, g);
    windows.ClearContours(nullptr, g);
    windows.ClearPoints(nullptr, g);
  }
  // One notification for all: the composites that use a repaired glyph were
  // refreshed too, and a users search per glyph costs more than repainting.
  windows.AllGlyphsChanged();
  FManager.History().Clear();
  FManager.Changed();
  return true;
}

}  // namespace tsy
