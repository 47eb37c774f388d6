// tsytool trace: a picture traced into contours that join one glyph, as the
// editor's Import Image does, then the editor's save.
#include <cstdio>
#include <exception>
#include <stdexcept>

#include "cli/commands.h"
#include "cli/editandsave.h"
#include "document/fontmanager.h"
#include "fontfile/truetypefont.h"
#include "image/traceimage.h"
#include "tracing/bitmaptracer.h"

namespace tsytool {

namespace {

// Parses Text as a whole decimal number in [Min, Max], or throws a UsageError that names Option.
// When std::stol itself fails (no digits, or out of long's range), used is set to 0, so those
// cases give the same message. Trailing characters leave used short of the length: "12px" stops at
// 2 of 4 and is refused, while "40" for --grow passes because -80 <= 40 <= 80.
long ParseLong(const std::string& Text, const std::string& Option, long Min, long Max) {
  size_t used = 0;
  long v = 0;
  try {
    v = std::stol(Text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != Text.size() || Text.empty() || v < Min || v > Max)
    throw UsageError("trace: " + Option + " needs a whole number from " + std::to_string(Min) + " to " +
                     std::to_string(Max));
  return v;
}

}  // namespace

int RunTrace(const std::vector<std::string>& Args) {
  std::vector<std::string> positional;
  // Without the dialog the stored defaults apply, small specks included
  // from six points on.
  tsy::TTraceOptions o;
  o.MinPoints = 6;
  for (size_t i = 0; i < Args.size(); ++i) {
    const std::string& a = Args[i];
    // Each call consumes the next argument and moves i past it, so an option's value is never
    // taken as a positional; an option that needs a value but comes last is a usage error.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= Args.size()) throw UsageError("trace: " + a + " needs a value");
      return Args[++i];
    };
    if (a == "--threshold")
      o.Threshold = int(ParseLong(value(), a, 0, 255));
    else if (a == "--pixels")
      o.PixelsMode = true;
    else if (a == "--smooth") {
      const std::string& s = value();
      if (s == "none")
        o.SmoothFilter = tsy::sfNone;
      else if (s == "smooth")
        o.SmoothFilter = tsy::sfSmooth;
      else if (s == "super")
        o.SmoothFilter = tsy::sfSuper;
      else
        throw UsageError("trace: --smooth is none, smooth or super");
    } else if (a == "--grow")
      o.GrowShrink = int(ParseLong(value(), a, -80, 80));
    else if (a == "--multiplier")
      o.Multiplier = double(ParseLong(value(), a, 1, 100));
    else if (a == "--anchor")
      o.Anchor = int(ParseLong(value(), a, 0, 8));
    else if (a == "--x")
      o.X = int(ParseLong(value(), a, -32768, 32767));
    else if (a == "--y")
      o.Y = int(ParseLong(value(), a, -32768, 32767));
    else if (a == "--bound") {
      const std::string& s = value();
      if (s != "image" && s != "contours") throw UsageError("trace: --bound is image or contours");
      // Only "image" and "contours" get this far, so the flag is true exactly for "contours".
      o.BoundByContours = s == "contours";
    } else if (a.rfind("--", 0) == 0)
      throw UsageError("trace: unknown option " + a);
    else
      positional.push_back(a);
  }
  // Options and positionals may be mixed in any order; what is left must be exactly FONT, GID,
  // IMAGE and OUT, in that order.
  if (positional.size() != 4) throw UsageError("trace needs FONT, GID, IMAGE and OUT");
  const std::string &fontFile = positional[0], &imageFile = positional[2], &out = positional[3];
  // GID is only held to a 16-bit range here; whether the font has that glyph is checked once the
  // font is loaded, inside the edit.
  const int glyph = int(ParseLong(positional[1], "GID", 0, 65535));

  return LoadEditSave(fontFile, out, [&](tsy::TTrueTypeFontManager& Manager, tsy::TRegistrySettings&) {
    // These standard exceptions are reported by LoadEditSave against FONT, while problems with the
    // picture are thrown as FileError so that they are reported against IMAGE.
    if (size_t(glyph) >= Manager.Font().GlyphCount()) throw std::out_of_range("no glyph " + std::to_string(glyph));
    if (Manager.Font().Outlines.Items(size_t(glyph))->GetKind() == tsy::okComposite)
      throw std::invalid_argument("glyph " + std::to_string(glyph) + " is a composite glyph and takes no contours");

    const tsy::TImageProbe probe = tsy::ProbeImageFile(QString::fromStdString(imageFile));
    if (!probe.Readable) throw FileError(imageFile, "not a picture this program can read: " + probe.Error);
    // No one to ask here: a huge scan is traced at the size the editor offers.
    std::string error;
    tsy::TTracePixels pixels =
        tsy::ReadTracePixels(QString::fromStdString(imageFile), tsy::kLargeImagePixels, error);
    if (pixels.Rgb.empty()) throw FileError(imageFile, error.empty() ? "the picture cannot be read" : error);

    tsy::TOutlineContours contours;
    try {
      // Any failure of the tracer, whatever its cause, is reported as the single too-complex
      // message against the picture.
      contours = tsy::TBitmapTracer(o).Trace(std::move(pixels));
    } catch (const std::exception&) {
      throw FileError(imageFile, tsy::ETraceTooComplex::kMessage);
    }
    if (contours.empty()) throw FileError(imageFile, "the picture gives no contours");
    // A failure to add the contours to the glyph is also charged to the picture file.
    try {
      Manager.ImportImageContours(glyph, contours);
    } catch (const std::exception& e) {
      throw FileError(imageFile, e.what());
    }
  });
}

}  // namespace tsytool
