// The users of Droid Sans Fallback's most used radical (glyph 34542, used by
// 533 composites): building the reverse member index over the whole font,
// the question every glyph change notification asks (GlyphUsers on a fresh
// index), and the same question answered the old way, by asking every
// outline whether it references the glyph. Target: the index build and the
// question each in milliseconds (the old way took about 0.6 s).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "document/fontmanager.h"

namespace {

const char* const kFallbackFont = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
constexpr int32_t kRadical = 34542;

bool Load(benchmark::State& State, tsy::TTrueTypeFontManager& M) {
  if (!std::filesystem::exists(kFallbackFont)) {
    State.SkipWithError("font not installed");
    return false;
  }
  M.Font().LoadFromFile(kFallbackFont);
  return true;
}

void BM_BuildReverseMemberIndex(benchmark::State& State) {
  tsy::TTrueTypeFontManager m;
  if (!Load(State, m)) return;
  tsy::TReverseMemberIndex index;
  for (auto _ : State) {
    index.Build(m.Font().Outlines);
    benchmark::DoNotOptimize(index.DirectUsers(kRadical).size());
  }
}

void BM_GlyphUsersAfterGlyphChange(benchmark::State& State) {
  tsy::TTrueTypeFontManager m;
  if (!Load(State, m)) return;
  for (auto _ : State) {
    // What a glyph change notification does: G's members read again, then
    // the users walked.
    m.EditWindows().GlyphChanged(kRadical);
    benchmark::DoNotOptimize(m.GlyphUsers(kRadical).size());
  }
}

void BM_GlyphUsersAfterFontChange(benchmark::State& State) {
  tsy::TTrueTypeFontManager m;
  if (!Load(State, m)) return;
  for (auto _ : State) {
    m.MemberIndexChanged();
    benchmark::DoNotOptimize(m.GlyphUsers(kRadical).size());
  }
}

void BM_UsersByAskingEveryOutline(benchmark::State& State) {
  tsy::TTrueTypeFontManager m;
  if (!Load(State, m)) return;
  const tsy::TFontOutlines& outlines = m.Font().Outlines;
  for (auto _ : State) {
    size_t users = 0;
    for (size_t i = 0; i < outlines.Count(); ++i)
      if (int32_t(i) != kRadical && outlines.Items(i)->ReferencesGlyph(kRadical)) ++users;
    benchmark::DoNotOptimize(users);
  }
}

}  // namespace

BENCHMARK(BM_BuildReverseMemberIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlyphUsersAfterGlyphChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlyphUsersAfterFontChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UsersByAskingEveryOutline)->Unit(benchmark::kMillisecond);
