/*
 * Moves the tracing options between TTraceOptions and the settings store. StoredTraceOptions reads
 * each stored value through ReadOrDefault and turns the stored 0/1 integers into the PixelsMode
 * and BoundByContours flags; StoreTraceOptions writes them back in the same 1-or-0 encoding.
 */
#include "tracing/tracesettings.h"

#include "settings/registrysettings.h"

namespace tsy {

namespace {
// The store repairs a damaged value and raises once; the next read gives the
// default, which is what a dropped image should be traced with.
template <class F>
auto ReadOrDefault(F&& Read) {
  // The second read is made only after the first raised ERegistrySettings; if that read raises
  // too, the exception leaves this function.
  try {
    return Read();
  } catch (const ERegistrySettings&) {
    return Read();
  }
}
}  // namespace

TTraceOptions StoredTraceOptions(TRegistrySettings& Settings) {
  TTraceOptions o;
  o.PixelsMode = ReadOrDefault([&] { return Settings.ImportMode(); }) == 1;
  o.Anchor = ReadOrDefault([&] { return Settings.BitmapPositionOrigin(); });
  o.BoundByContours = ReadOrDefault([&] { return Settings.BitmapPositionType(); }) == 1;
  o.X = ReadOrDefault([&] { return Settings.GlyphPositionX(); });
  o.Y = ReadOrDefault([&] { return Settings.GlyphPositionY(); });
  o.Negative = ReadOrDefault([&] { return Settings.InvertBitmap(); });
  o.GrowShrink = ReadOrDefault([&] { return Settings.Erode(); });
  o.SmoothFilter = ReadOrDefault([&] { return Settings.SmoothFilter(); });
  o.Threshold = ReadOrDefault([&] { return Settings.Threshold(); });
  o.MinPoints = ReadOrDefault([&] { return Settings.MinimumPointsInCountour(); });
  // Multiplier is read without ReadOrDefault, so an ERegistrySettings from it reaches the caller.
  o.Multiplier = Settings.Multiplier();
  return o;
}

void StoreTraceOptions(TRegistrySettings& Settings, const TTraceOptions& Options) {
  Settings.SetImportMode(Options.PixelsMode ? 1 : 0);
  Settings.SetBitmapPositionOrigin(Options.Anchor);
  Settings.SetBitmapPositionType(Options.BoundByContours ? 1 : 0);
  Settings.SetGlyphPositionX(Options.X);
  Settings.SetGlyphPositionY(Options.Y);
  Settings.SetInvertBitmap(Options.Negative);
  Settings.SetErode(Options.GrowShrink);
  Settings.SetSmoothFilter(Options.SmoothFilter);
  Settings.SetThreshold(Options.Threshold);
  Settings.SetMultiplier(Options.Multiplier);
}

}  // namespace tsy
