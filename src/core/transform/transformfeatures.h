#pragma once
// The features of a transformation program: what each kind is called, its
// parameters with their defaults, the one-line description lists show, and
// the parameter lines of the program's XML file. What a feature does to a
// glyph lives in applyfeature.h.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "common/numeric.h"

namespace tsy {

enum TTransformFeatureType : int32_t {
  tfOutlineMove = 1,
  tfOutlineRotate = 2,
  tfOutlineScale = 3,
  tfOutlineMirror = 4,
  tfOutlineSkew = 5,
  tfOutlineOnOffCurve = 6,
  tfOutlineDecompose = 7,
  tfMetricsLeftSideBearing = 8,
  tfMetricsWidth = 9,
  tfMetricsBearings = 10,
  tfMetricsCenterGlyph = 11,
  tfEffectsBold = 12,
  tfEffectsThin = 13,
  tfEffectsHollow = 14,
  tfEffectsRandomMovePoints = 15,
  tfEffectsRandomOnOffCurve = 16,
};
constexpr int32_t kFirstFeatureType = 1, kLastFeatureType = 16;

// A program file or a value the user entered that the program cannot use.
class ETransformProgramError : public std::runtime_error {
public:
  explicit ETransformProgramError(const std::string& Message) : std::runtime_error(Message) {}
};

class TBaseTransformFeature {
public:
  virtual ~TBaseTransformFeature() = default;

  std::string Name;
  int32_t FeatureType = 0;

  // One parameter read from a file: false when Key is not a parameter of the
  // kind. A value that is not a whole number, or lies outside the field's
  // range, raises ETransformProgramError.
  virtual bool ReadSetting(const std::string& Key, const std::string& Value) = 0;
  virtual std::string GetDescription() const = 0;
  // The kind's element in the program file ("OutlineMove").
  virtual std::string GetElementName() const = 0;
  // Text followed by the kind's parameter lines.
  virtual std::string WriteSettings(const std::string& Text) const = 0;
  // Refuses parameters a run cannot use (a scale of 0 %, a negative width,
  // a hollow that would erase the glyphs): the message names the element, or
  // is empty when the settings are fine. Checked when a program is loaded or
  // edited, before a run touches the font.
  virtual std::string CheckSettings() const { return {}; }
  virtual std::unique_ptr<TBaseTransformFeature> Clone() const = 0;

protected:
  TBaseTransformFeature(const char* FeatureName, int32_t Type) : Name(FeatureName), FeatureType(Type) {}
};

class TTransformFeatureOutlineMove : public TBaseTransformFeature {
public:
  TTransformFeatureOutlineMove() : TBaseTransformFeature("Move", tfOutlineMove) {}
  int32_t Vertical = 0, Horizontal = 0;
  bool ReadSetting(const std::string& Key, const std::string& Value) override;
  std::string GetDescription() const override;
  std::string GetElementName() const override { return "OutlineMove"; }
  std::string WriteSettings(const std::string& Text) const override;
  std::unique_ptr<TBaseTransformFeature> Clone() const override {
    return std::make_unique<TTransformFeatureOutlineMove>(*this);
  }
};

// Rotate and Scale turn about a pivot: the centre of the advance box
// (AroundType 0), a corner or middle of the outline's box (1, AroundCorner
// 0-8) or a fixed position (2).
class TTransformFeatureAround : public TBaseTransformFeature {
public:
  int32_t AroundYPos = 0, AroundXPos = 0;
  uint8_t AroundCorner = 0;
  int32_t AroundType = 0;

protected:
  using TBaseTransformFeature::TBaseTransformFeature;
  bool ReadAroundSetting(const std::string& Key, const std::string& Value);
  std::string WriteAroundSettings(const std::string& Text) const;
  std::string AroundDescription() const;
};

class TTransformFeatureOutlineRotate : public TTransformFeatureAround {
public:
  TTransformFeatureOutlineRotate() : TTransformFeatureAround("Rotate", tfOutlineRotate) {}
  double Angle = 10.0;  // degrees, clockwise
  bool ReadSetting(const std::string& Key, const std::string& Value) override;
  std::string GetDescription() const override;
  std::string GetElementName() const override { return "OutlineRotate"; }
  std::string WriteSettings(const std::string& Text) const override;
  std::string CheckSettings() const override;
  std::unique_ptr<TBaseTransformFeature> Clone() const override {
    return std::make_unique<TTransformFeatureOutlineRotate>(*this);
  }
};

class TTransformFeatureOutlineScale : public TTransformFeatureAround {
public:
  TTransformFeatureOutlineScale() : TTransformFeatureAround("Scale", tfOutlineScale) {}
  int32_t Vertical = 100, Horizontal = 100;  // percent
  bool ReadSetting(const std::string& Key, const std::string& Value) override;
  std::string GetDescription() const override;
  std::string GetElementName() const override { return "OutlineScale"; }
  std::string WriteSettings(const std::string& Text) const override;
  std::string CheckSettings() const override;
  std::unique_ptr<TBaseTransformFeature> Clone() const override {
    return std::make_unique<TTransformFeatureOutlineScale>(*this);
  }
};

class TTransformFeatureOutlineMirror : public TBaseTransformFeature {
public:
  TTransformFeatureOutlineMirror() : TBaseTransformFeature("Mirror", tfOutlineMirror) {}
  bool Vertical = false, Horizontal = true;
  bool ReadSetting(const std::string& Key, const std::string& Value) override;
  std::string GetDescription() const override;
  std::string GetElementName() const override { return "OutlineMirror"; }
  std::string WriteSettings(const std::string& Text) const override;
  std::unique_ptr<TBaseTransformFeature> Clone() const override {
    return std::make_unique<TTransformFeatureOutlineMirror>(*this);
  }
};

class TTransformFeatureOutlineSkew : public TBaseTransformFeature {
public:
  TTransformFeatureOutlineSkew() : TBaseTransformFeature("Skew", tfOutlineSkew) {}
  double Vertical = 0.0, Horizontal = 20.0;  // percent of shear
  bool ReadSetting(const std::string& Key, const std::string& Value) override;
  std::string GetDescription() const override;
  std::string GetElementName() const override { return "OutlineSkew"; }
  std::string WriteSettings(const std::string& Text) const override;
  std::string CheckSettings() const override;
  std::unique_ptr<TBaseTransformFeature> Clone() const override {
    return std::make_unique<TTransformFeatureOutlineSkew>(*this);
  }
};

class TTransformFeatureOutlineOnOffCurve : public TBaseTransformFeature {
public:
  TTransformFeatureOutlineOnOffCurve() : TBaseTransformFeature("On Off Curve", tfOutlineOnOffCurve) {}
  bool OnCurve = false;
  bool ReadSetting(const std::string& Key, const std::string& Value) override;
  std::string GetDescription() const override;
  std::string GetElementName() const override { return "OutlineOnOffCurve"; }
  std::string WriteSettings(const std::string& Text) const override;
  std::unique_ptr<TBaseTransformFeature> Clone() const override {
    return std::make_unique<TTransformFeatureOutlineOnOffCurve>(*this);
  }
};

class TTransformFeatureMetricsWidth : public TBaseTransformFeature {
public:
  TTransformFeatureMetricsWidth() : TBaseTransformFeature("Width", tfMetricsWidth) {}
  int32_t Width = 1500;
  int32_t Adjust = 0;  // 0 both sides, 1 left side, 2 right side
  bool ReadSetting(const std::string& Key, const std::string& Value) override;
  std::string GetDescription() const override;
  std::string GetElementName() const override { return "MetricsWidth"; }
  std::string WriteSettings(const std::string& Text) const override;
  std::string CheckSettings() const override;
  std::unique_ptr<TBaseTransformFeature> Clone() const override {
    return std::make_unique<TTransformFeatureMetricsWidth>(*this);
  }
};

// Side bearing changes: for each side a type (0 set to, 1 increase by,
// 2 decrease by, 3 do nothing) and a value.
class TTransformFeatureMetricsBearings : public TBaseTransformFeature {
public:
  TTransformFeatureMetricsBearings() : TBaseTransformFeature("Bearings", tfMetricsBearings) {}
  int32_t LeftSideValue = 0, RightSideType = 0, LeftSideType = 0, RightSideValue = 0;
  bool ReadSetting(const std::string& Key, const std::string& Value) override;
  std::string GetDescription() const override;
  std::string GetElementName() const override { return "MetricsBearings"; }
  std::string WriteSettings(const std::string& Text) const override;
  std::unique_ptr<TBaseTransformFeature> Clone() const override {
    return std::make_unique<TTransformFeatureMetricsBearings>(*this);
  }
};
enum TBearingChange : int32_t { bcSetTo = 0, bcIncreaseBy = 1, bcDecreaseBy = 2, bcDoNothing = 3 };

// Bold, Thin and Hollow move every edge sideways by these amounts.
class TTransformFeatureEffectsThickness : public TBaseTransformFeature {
public:
  int32_t Vertical = 0, Horizontal = 0;
  bool ReadSetting(const std::string& Key, const std::string& Value) override;
  std::string GetDescription() const override;
  std::string WriteSettings(const std::string& Text) const override;

protected:
  TTransformFeatureEffectsThickness(const char* FeatureName, int32_t Type, int32_t H, int32_t V)
      : TBaseTransformFeature(FeatureName, Type), Vertical(V), Horizontal(H) {}
};

class TTransformFeatureEffectsBold : public TTransformFeatureEffectsThickness {
public:
  TTransformFeatureEffectsBold() : TTransformFeatureEffectsThickness("Bold", tfEffectsBold, 25, 20) {}
  std::string GetElementName() const override { return "EffectsBold"; }
  std::unique_ptr<TBaseTransformFeature> Clone() const override {
    return std::make_unique<TTransformFeatureEffectsBold>(*this);
  }
};

class TTransformFeatureEffectsThin : public TTransformFeatureEffectsThickness {
public:
  TTransformFeatureEffectsThin() : TTransformFeatureEffectsThickness("Thin", tfEffectsThin, 10, 10) {}
  std::string GetElementName() const override { return "EffectsThin"; }
  std::unique_ptr<TBaseTransformFeature> Clone() const override {
    return std::make_unique<TTransformFeatureEffectsThin>(*this);
  }
};

class TTransformFeatureEffectsHollow : public TTransformFeatureEffectsThickness {
public:
  TTransformFeatureEffectsHollow() : TTransformFeatureEffectsThickness("Hollow", tfEffectsHollow, 30, 30) {}
  std::string GetElementName() const override { return "EffectsHollow"; }
  std::string CheckSettings() const override;
  std::unique_ptr<TBaseTransformFeature> Clone() const override {
    return std::make_unique<TTransformFeatureEffectsHollow>(*this);
  }
};

// The kinds without parameters: described by their name, no lines.
class TTransformFeatureNoSettings : public TBaseTransformFeature {
public:
  TTransformFeatureNoSettings(const char* FeatureName, int32_t Type, const char* ElementName)
      : TBaseTransformFeature(FeatureName, Type), FElementName(ElementName) {}
  bool ReadSetting(const std::string&, const std::string&) override { return false; }
  std::string GetDescription() const override { return Name; }
  std::string GetElementName() const override { return FElementName; }
  std::string WriteSettings(const std::string& Text) const override { return Text; }
  std::unique_ptr<TBaseTransformFeature> Clone() const override {
    return std::make_unique<TTransformFeatureNoSettings>(*this);
  }

private:
  const char* FElementName;
};

// A new feature of the kind with its defaults; null for a type outside 1-16.
std::unique_ptr<TBaseTransformFeature> CreateTransformFeature(int32_t FeatureType);
// The kind whose element name equals Name without regard to case; 0 for none.
int32_t FeatureTypeOfElement(const std::string& Name);

// One of the nine reference positions of a rectangle: 0-2 along the top
// (left, middle, right), 3-5 across the middle, 6-8 along the bottom; any
// other corner gives (0, 0).
TRealPoint AnchorPoint(const TFloatRect& Rect, int Corner);

}  // namespace tsy
