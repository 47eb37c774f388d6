#include "transform/transformfeatures.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "fontfile/fontexception.h"

namespace tsy {

namespace {

bool SameText(const std::string& A, const std::string& B) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(A[i])) != std::tolower(static_cast<unsigned char>(B[i])))
      return false;
  return true;
}

std::string Trimmed(const std::string& S) {
  size_t b = 0, e = S.size();
  while (b < e && std::isspace(static_cast<unsigned char>(S[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(S[e - 1]))) --e;
  return S.substr(b, e - b);
}

// A whole decimal number within Low..High; anything else stops the load.
int32_t ReadInteger(const std::string& Key, const std::string& Value, int64_t Low, int64_t High) {
  const std::string text = Trimmed(Value);
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (first != last && *first == '+') ++first;
  int64_t v = 0;
  const auto [end, error] = std::from_chars(first, last, v);
  if (text.empty() || error == std::errc::invalid_argument || end != last)
    throw ETransformProgramError(Format("'%s' is not a valid integer value", Value.c_str()));
  if (error == std::errc::result_out_of_range || v < Low || v > High)
    throw ETransformProgramError(Format("Value %s out of range at <%s>", text.c_str(), Key.c_str()));
  return int32_t(v);
}

bool ReadBoolean(const std::string& Value) { return SameText(Value, "TRUE"); }

std::string Line(const std::string& Key, const std::string& Value) {
  return "      <" + Key + ">" + Value + "</" + Key + ">\r\n";
}
std::string Line(const std::string& Key, int64_t Value) { return Line(Key, std::to_string(Value)); }
std::string BoolText(bool B) { return B ? "TRUE" : "FALSE"; }

std::string OutOfRange(int64_t Value, const char* Key) {
  return Format("Value %lld out of range at <%s>", static_cast<long long>(Value), Key);
}

constexpr int64_t kCoordinateLow = -32768, kCoordinateHigh = 32767;

}  // namespace

// ---- Move

bool TTransformFeatureOutlineMove::ReadSetting(const std::string& Key, const std::string& Value) {
  if (SameText(Key, "Horizontal"))
    Horizontal = ReadInteger(Key, Value, kCoordinateLow, kCoordinateHigh);
  else if (SameText(Key, "Vertical"))
    Vertical = ReadInteger(Key, Value, kCoordinateLow, kCoordinateHigh);
  else
    return false;
  return true;
}

std::string TTransformFeatureOutlineMove::GetDescription() const {
  return Format("%s (%d, %d)", Name.c_str(), Horizontal, Vertical);
}

std::string TTransformFeatureOutlineMove::WriteSettings(const std::string& Text) const {
  return Text + Line("Horizontal", Horizontal) + Line("Vertical", Vertical);
}

// ---- Around

bool TTransformFeatureAround::ReadAroundSetting(const std::string& Key, const std::string& Value) {
  if (SameText(Key, "AroundType"))
    AroundType = ReadInteger(Key, Value, 0, 2);
  else if (SameText(Key, "AroundCorner"))
    AroundCorner = uint8_t(ReadInteger(Key, Value, 0, 8));
  else if (SameText(Key, "AroundXPos"))
    AroundXPos = ReadInteger(Key, Value, kCoordinateLow, kCoordinateHigh);
  else if (SameText(Key, "AroundYPos"))
    AroundYPos = ReadInteger(Key, Value, kCoordinateLow, kCoordinateHigh);
  else
    return false;
  return true;
}

std::string TTransformFeatureAround::WriteAroundSettings(const std::string& Text) const {
  return Text + Line("AroundType", AroundType) + Line("AroundCorner", AroundCorner) + Line("AroundXPos", AroundXPos) +
         Line("AroundYPos", AroundYPos);
}

std::string TTransformFeatureAround::AroundDescription() const {
  static const char* const kCorners[] = {"LT", "T", "RT", "L", "M", "R", "LB", "B", "RB"};
  switch (AroundType) {
    case 0: return "Center";
    case 1: return AroundCorner <= 8 ? kCorners[AroundCorner] : "";
    case 2: return Format("(%d, %d)", AroundXPos, AroundYPos);
    default: return "";
  }
}

// ---- Rotate

bool TTransformFeatureOutlineRotate::ReadSetting(const std::string& Key, const std::string& Value) {
  if (ReadAroundSetting(Key, Value)) return true;
  if (!SameText(Key, "Angle")) return false;
  Angle = ReadInteger(Key, Value, -36000, 36000) / 100.0;
  return true;
}

std::string TTransformFeatureOutlineRotate::GetDescription() const {
  return Format("%s %.2f deg. ", Name.c_str(), Angle) + AroundDescription();
}

std::string TTransformFeatureOutlineRotate::WriteSettings(const std::string& Text) const {
  return WriteAroundSettings(Text) + Line("Angle", RoundHalfUp(Angle * 100));
}

std::string TTransformFeatureOutlineRotate::CheckSettings() const {
  if (!std::isfinite(Angle) || std::fabs(Angle) > 360) return OutOfRange(RoundHalfUp(Angle * 100), "Angle");
  return {};
}

// ---- Scale

bool TTransformFeatureOutlineScale::ReadSetting(const std::string& Key, const std::string& Value) {
  if (ReadAroundSetting(Key, Value)) return true;
  // Negative percentages mirror (a file may hold them; the wizard offers
  // positive ones only).
  if (SameText(Key, "Horizontal"))
    Horizontal = ReadInteger(Key, Value, -1000, 1000);
  else if (SameText(Key, "Vertical"))
    Vertical = ReadInteger(Key, Value, -1000, 1000);
  else
    return false;
  return true;
}

std::string TTransformFeatureOutlineScale::GetDescription() const {
  return Format("%s (%d, %d) ", Name.c_str(), Horizontal, Vertical) + AroundDescription();
}

std::string TTransformFeatureOutlineScale::WriteSettings(const std::string& Text) const {
  return WriteAroundSettings(Text) + Line("Horizontal", Horizontal) + Line("Vertical", Vertical);
}

std::string TTransformFeatureOutlineScale::CheckSettings() const {
  // A scale of 0 % flattens every glyph to a line.
  if (Horizontal == 0 || Horizontal < -1000 || Horizontal > 1000) return OutOfRange(Horizontal, "Horizontal");
  if (Vertical == 0 || Vertical < -1000 || Vertical > 1000) return OutOfRange(Vertical, "Vertical");
  return {};
}

// ---- Mirror

bool TTransformFeatureOutlineMirror::ReadSetting(const std::string& Key, const std::string& Value) {
  if (SameText(Key, "Horizontal"))
    Horizontal = ReadBoolean(Value);
  else if (SameText(Key, "Vertical"))
    Vertical = ReadBoolean(Value);
  else
    return false;
  return true;
}

std::string TTransformFeatureOutlineMirror::GetDescription() const {
  return Name + (Horizontal ? " Horizontal" : "") + (Vertical ? " Vertical" : "");
}

std::string TTransformFeatureOutlineMirror::WriteSettings(const std::string& Text) const {
  return Text + Line("Horizontal", BoolText(Horizontal)) + Line("Vertical", BoolText(Vertical));
}

// ---- Skew

bool TTransformFeatureOutlineSkew::ReadSetting(const std::string& Key, const std::string& Value) {
  if (SameText(Key, "Horizontal"))
    Horizontal = ReadInteger(Key, Value, -100000, 100000) / 100.0;
  else if (SameText(Key, "Vertical"))
    Vertical = ReadInteger(Key, Value, -100000, 100000) / 100.0;
  else
    return false;
  return true;
}

std::string TTransformFeatureOutlineSkew::GetDescription() const {
  return Format("%s (%.2f, %.2f)", Name.c_str(), Horizontal, Vertical);
}

std::string TTransformFeatureOutlineSkew::WriteSettings(const std::string& Text) const {
  return Text + Line("Horizontal", RoundHalfUp(Horizontal * 100)) + Line("Vertical", RoundHalfUp(Vertical * 100));
}

std::string TTransformFeatureOutlineSkew::CheckSettings() const {
  if (!std::isfinite(Horizontal) || std::fabs(Horizontal) > 1000)
    return OutOfRange(RoundHalfUp(Horizontal * 100), "Horizontal");
  if (!std::isfinite(Vertical) || std::fabs(Vertical) > 1000)
    return OutOfRange(RoundHalfUp(Vertical * 100), "Vertical");
  return {};
}

// ---- On Off Curve

bool TTransformFeatureOutlineOnOffCurve::ReadSetting(const std::string& Key, const std::string& Value) {
  if (!SameText(Key, "OnCurve")) return false;
  OnCurve = ReadBoolean(Value);
  return true;
}

std::string TTransformFeatureOutlineOnOffCurve::GetDescription() const {
  return Name + (OnCurve ? " (On)" : " (Off)");
}

std::string TTransformFeatureOutlineOnOffCurve::WriteSettings(const std::string& Text) const {
  return Text + Line("OnCurve", BoolText(OnCurve));
}

// ---- Width

bool TTransformFeatureMetricsWidth::ReadSetting(const std::string& Key, const std::string& Value) {
  if (SameText(Key, "Width"))
    Width = ReadInteger(Key, Value, 0, 65535);
  else if (SameText(Key, "Adjust"))
    Adjust = ReadInteger(Key, Value, 0, 2);
  else
    return false;
  return true;
}

std::string TTransformFeatureMetricsWidth::GetDescription() const {
  static const char* const kSides[] = {" Both Sides", " Left Side", " Right Side"};
  return Format("%s (%d)", Name.c_str(), Width) + (Adjust >= 0 && Adjust <= 2 ? kSides[Adjust] : "");
}

std::string TTransformFeatureMetricsWidth::WriteSettings(const std::string& Text) const {
  return Text + Line("Width", Width) + Line("Adjust", Adjust);
}

std::string TTransformFeatureMetricsWidth::CheckSettings() const {
  if (Width < 0 || Width > 65535) return OutOfRange(Width, "Width");
  if (Adjust < 0 || Adjust > 2) return OutOfRange(Adjust, "Adjust");
  return {};
}

// ---- Bearings

bool TTransformFeatureMetricsBearings::ReadSetting(const std::string& Key, const std::string& Value) {
  if (SameText(Key, "LeftSideValue"))
    LeftSideValue = ReadInteger(Key, Value, kCoordinateLow, kCoordinateHigh);
  else if (SameText(Key, "LeftSideType"))
    LeftSideType = ReadInteger(Key, Value, bcSetTo, bcDoNothing);
  else if (SameText(Key, "RightSideValue"))
    RightSideValue = ReadInteger(Key, Value, kCoordinateLow, kCoordinateHigh);
  else if (SameText(Key, "RightSideType"))
    RightSideType = ReadInteger(Key, Value, bcSetTo, bcDoNothing);
  else
    return false;
  return true;
}

std::string TTransformFeatureMetricsBearings::GetDescription() const {
  static const char* const kLeft[] = {" LS:%d", " LS incr:%d", " LS decr:%d"};
  static const char* const kRight[] = {" RS:%d", " RS incr:%d", " RS decr:%d"};
  std::string text = Name;
  if (LeftSideType >= 0 && LeftSideType <= 2) text += Format(kLeft[LeftSideType], LeftSideValue);
  if (RightSideType >= 0 && RightSideType <= 2) text += Format(kRight[RightSideType], RightSideValue);
  return text;
}

std::string TTransformFeatureMetricsBearings::WriteSettings(const std::string& Text) const {
  return Text + Line("LeftSideValue", LeftSideValue) + Line("LeftSideType", LeftSideType) +
         Line("RightSideValue", RightSideValue) + Line("RightSideType", RightSideType);
}

// ---- Bold, Thin, Hollow

bool TTransformFeatureEffectsThickness::ReadSetting(const std::string& Key, const std::string& Value) {
  if (SameText(Key, "Horizontal"))
    Horizontal = ReadInteger(Key, Value, 0, 65535);
  else if (SameText(Key, "Vertical"))
    Vertical = ReadInteger(Key, Value, 0, 65535);
  else
    return false;
  return true;
}

std::string TTransformFeatureEffectsThickness::GetDescription() const {
  return Format("%s (%d, %d)", Name.c_str(), Horizontal, Vertical);
}

std::string TTransformFeatureEffectsThickness::WriteSettings(const std::string& Text) const {
  return Text + Line("Horizontal", Horizontal) + Line("Vertical", Vertical);
}

std::string TTransformFeatureEffectsHollow::CheckSettings() const {
  // Both halves would be 0: the ring collapses onto its source and the pair
  // of opposite contours erases the glyph.
  if (Horizontal < 2 && Vertical < 2)
    return Format("Hollow (%d, %d) would erase every glyph at <%s>", Horizontal, Vertical, GetElementName().c_str());
  return {};
}

// ---- Factories

std::unique_ptr<TBaseTransformFeature> CreateTransformFeature(int32_t FeatureType) {
  switch (FeatureType) {
    case tfOutlineMove: return std::make_unique<TTransformFeatureOutlineMove>();
    case tfOutlineRotate: return std::make_unique<TTransformFeatureOutlineRotate>();
    case tfOutlineScale: return std::make_unique<TTransformFeatureOutlineScale>();
    case tfOutlineMirror: return std::make_unique<TTransformFeatureOutlineMirror>();
    case tfOutlineSkew: return std::make_unique<TTransformFeatureOutlineSkew>();
    case tfOutlineOnOffCurve: return std::make_unique<TTransformFeatureOutlineOnOffCurve>();
    case tfOutlineDecompose:
      return std::make_unique<TTransformFeatureNoSettings>("Decompose", tfOutlineDecompose, "OutlineDecompose");
    case tfMetricsLeftSideBearing:
      return std::make_unique<TTransformFeatureNoSettings>("Left Side Bearing Point at x=0", tfMetricsLeftSideBearing,
                                                           "MetricsLeftSideBearing");
    case tfMetricsWidth: return std::make_unique<TTransformFeatureMetricsWidth>();
    case tfMetricsBearings: return std::make_unique<TTransformFeatureMetricsBearings>();
    case tfMetricsCenterGlyph:
      return std::make_unique<TTransformFeatureNoSettings>("Center Glyph", tfMetricsCenterGlyph,
                                                           "MetricsCenterGlyph");
    case tfEffectsBold: return std::make_unique<TTransformFeatureEffectsBold>();
    case tfEffectsThin: return std::make_unique<TTransformFeatureEffectsThin>();
    case tfEffectsHollow: return std::make_unique<TTransformFeatureEffectsHollow>();
    case tfEffectsRandomMovePoints:
      return std::make_unique<TTransformFeatureNoSettings>("Random Move Points", tfEffectsRandomMovePoints,
                                                           "EffectsRandomMovePoints");
    case tfEffectsRandomOnOffCurve:
      return std::make_unique<TTransformFeatureNoSettings>("Random On Off Curve", tfEffectsRandomOnOffCurve,
                                                           "EffectsRandomOnOffCurve");
    default: return nullptr;
  }
}

int32_t FeatureTypeOfElement(const std::string& Name) {
  for (int32_t type = kFirstFeatureType; type <= kLastFeatureType; ++type)
    if (SameText(CreateTransformFeature(type)->GetElementName(), Name)) return type;
  return 0;
}

TRealPoint AnchorPoint(const TFloatRect& Rect, int Corner) {
  if (Corner < 0 || Corner > 8) return {};
  const int column = Corner % 3, row = Corner / 3;
  const double x = column == 0 ? Rect.XMin : column == 1 ? (Rect.XMin + Rect.XMax) / 2 : Rect.XMax;
  const double y = row == 0 ? Rect.YMax : row == 1 ? (Rect.YMin + Rect.YMax) / 2 : Rect.YMin;
  return {x, y};
}

}  // namespace tsy
