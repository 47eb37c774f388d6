// Transformation programs: what each kind is called and how it describes
// itself, the exact file form, and loading that refuses what a run cannot
// use without losing the program already held.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/fontbuilder.h"
#include "transform/transformprogram.h"

using namespace tsy;

namespace {

template <class T>
std::unique_ptr<T> Make() {
  return std::make_unique<T>();
}

std::string Script(const std::string& Body) {
  return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<DATA>\r\n  <TransformScript>\r\n" + Body +
         "  </TransformScript>\r\n</DATA>\r\n";
}

}  // namespace

TEST(TransformFeatures, KindsNamesElementsAndDescriptions) {
  const struct {
    int32_t Type;
    const char* Name;
    const char* Element;
    const char* Description;
  } kinds[] = {
      {1, "Move", "OutlineMove", "Move (0, 0)"},
      {2, "Rotate", "OutlineRotate", "Rotate 10.00 deg. Center"},
      {3, "Scale", "OutlineScale", "Scale (100, 100) Center"},
      {4, "Mirror", "OutlineMirror", "Mirror Horizontal"},
      {5, "Skew", "OutlineSkew", "Skew (20.00, 0.00)"},
      {6, "On Off Curve", "OutlineOnOffCurve", "On Off Curve (Off)"},
      {7, "Decompose", "OutlineDecompose", "Decompose"},
      {8, "Left Side Bearing Point at x=0", "MetricsLeftSideBearing", "Left Side Bearing Point at x=0"},
      {9, "Width", "MetricsWidth", "Width (1500) Both Sides"},
      {10, "Bearings", "MetricsBearings", "Bearings LS:0 RS:0"},
      {11, "Center Glyph", "MetricsCenterGlyph", "Center Glyph"},
      {12, "Bold", "EffectsBold", "Bold (25, 20)"},
      {13, "Thin", "EffectsThin", "Thin (10, 10)"},
      {14, "Hollow", "EffectsHollow", "Hollow (30, 30)"},
      {15, "Random Move Points", "EffectsRandomMovePoints", "Random Move Points"},
      {16, "Random On Off Curve", "EffectsRandomOnOffCurve", "Random On Off Curve"},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.Name);
    const auto f = CreateTransformFeature(k.Type);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->FeatureType, k.Type);
    EXPECT_EQ(f->Name, k.Name);
    EXPECT_EQ(f->GetElementName(), k.Element);
    EXPECT_EQ(f->GetDescription(), k.Description);
    EXPECT_EQ(f->CheckSettings(), "");  // every default can be run
    EXPECT_EQ(FeatureTypeOfElement(k.Element), k.Type);
  }
  EXPECT_FALSE(CreateTransformFeature(0));
  EXPECT_FALSE(CreateTransformFeature(17));
  EXPECT_EQ(FeatureTypeOfElement("oUtLiNeMoVe"), 1);
  EXPECT_EQ(FeatureTypeOfElement("OutlineMoves"), 0);

  TTransformFeatureOutlineScale scale;
  scale.AroundType = 1;
  scale.AroundCorner = 8;
  EXPECT_EQ(scale.GetDescription(), "Scale (100, 100) RB");
  scale.AroundType = 2;
  scale.AroundXPos = -5;
  scale.AroundYPos = 7;
  EXPECT_EQ(scale.GetDescription(), "Scale (100, 100) (-5, 7)");
  TTransformFeatureOutlineMirror mirror;
  mirror.Vertical = true;
  EXPECT_EQ(mirror.GetDescription(), "Mirror Horizontal Vertical");
  mirror.Horizontal = mirror.Vertical = false;
  EXPECT_EQ(mirror.GetDescription(), "Mirror");
  TTransformFeatureMetricsBearings bearings;
  bearings.LeftSideType = bcIncreaseBy;
  bearings.LeftSideValue = 5;
  bearings.RightSideType = bcDoNothing;
  EXPECT_EQ(bearings.GetDescription(), "Bearings LS incr:5");
  bearings.LeftSideType = bcDecreaseBy;
  bearings.RightSideType = bcSetTo;
  bearings.RightSideValue = -3;
  EXPECT_EQ(bearings.GetDescription(), "Bearings LS decr:5 RS:-3");
  TTransformFeatureMetricsWidth width;
  width.Adjust = 2;
  EXPECT_EQ(width.GetDescription(), "Width (1500) Right Side");
}

TEST(TransformFeatures, AnchorPointsOfTheNineCorners) {
  const TFloatRect r{10, 20, 110, 220};
  const TRealPoint expected[] = {{10, 220}, {60, 220}, {110, 220}, {10, 120}, {60, 120},
                                 {110, 120}, {10, 20},  {60, 20},   {110, 20}};
  for (int c = 0; c < 9; ++c) EXPECT_EQ(AnchorPoint(r, c), expected[c]) << c;
  EXPECT_EQ(AnchorPoint(r, 9), (TRealPoint{0, 0}));
}

TEST(TransformProgram, FileFormIsExactAndReadsBackToTheSameBytes) {
  TTransformProgram p;
  auto move = Make<TTransformFeatureOutlineMove>();
  move->Horizontal = -12;
  p.Add(std::move(move));
  auto rotate = Make<TTransformFeatureOutlineRotate>();
  rotate->AroundType = 1;
  rotate->AroundCorner = 1;
  rotate->Angle = 10.004;  // written as 1000
  p.Add(std::move(rotate));
  auto skew = Make<TTransformFeatureOutlineSkew>();
  skew->Horizontal = 12.5;
  p.Add(std::move(skew));
  p.Add(CreateTransformFeature(tfOutlineDecompose));
  auto mirror = Make<TTransformFeatureOutlineMirror>();
  mirror->Vertical = true;
  p.Add(std::move(mirror));
  EXPECT_EQ(p.BuildText(), Script("    <OutlineMove>\r\n"
                                  "      <Horizontal>-12</Horizontal>\r\n"
                                  "      <Vertical>0</Vertical>\r\n"
                                  "    </OutlineMove>\r\n"
                                  "    <OutlineRotate>\r\n"
                                  "      <AroundType>1</AroundType>\r\n"
                                  "      <AroundCorner>1</AroundCorner>\r\n"
                                  "      <AroundXPos>0</AroundXPos>\r\n"
                                  "      <AroundYPos>0</AroundYPos>\r\n"
                                  "      <Angle>1000</Angle>\r\n"
                                  "    </OutlineRotate>\r\n"
                                  "    <OutlineSkew>\r\n"
                                  "      <Horizontal>1250</Horizontal>\r\n"
                                  "      <Vertical>0</Vertical>\r\n"
                                  "    </OutlineSkew>\r\n"
                                  "    <OutlineDecompose>\r\n"
                                  "    </OutlineDecompose>\r\n"
                                  "    <OutlineMirror>\r\n"
                                  "      <Horizontal>TRUE</Horizontal>\r\n"
                                  "      <Vertical>TRUE</Vertical>\r\n"
                                  "    </OutlineMirror>\r\n"));

  // Every kind with values away from its defaults, through a file and back.
  TTransformProgram all;
  for (int32_t t = kFirstFeatureType; t <= kLastFeatureType; ++t) all.Add(CreateTransformFeature(t));
  static_cast<TTransformFeatureOutlineScale&>(all.Items(2)).Horizontal = -250;
  static_cast<TTransformFeatureOutlineOnOffCurve&>(all.Items(5)).OnCurve = true;
  static_cast<TTransformFeatureMetricsWidth&>(all.Items(8)).Adjust = 1;
  static_cast<TTransformFeatureMetricsBearings&>(all.Items(9)).RightSideType = bcDoNothing;
  static_cast<TTransformFeatureEffectsHollow&>(all.Items(13)).Vertical = 0;
  const std::string dir = tsytest::MakeTempDir();
  all.SaveToFile(dir + "/p.xml");
  TTransformProgram back;
  back.LoadFromFile(dir + "/p.xml");
  ASSERT_EQ(back.Count(), 16u);
  EXPECT_EQ(static_cast<TTransformFeatureOutlineSkew&>(back.Items(4)).Horizontal, 20.0);
  back.SaveToFile(dir + "/q.xml");
  EXPECT_EQ(tsytest::ReadFileBytes(dir + "/p.xml"), tsytest::ReadFileBytes(dir + "/q.xml"));
  for (size_t i = 0; i < all.Count(); ++i) EXPECT_EQ(back.Items(i).GetDescription(), all.Items(i).GetDescription());
  // Something nobody here wrote accepts the file.
  EXPECT_EQ(std::system(("xmllint --noout " + dir + "/p.xml").c_str()), 0);

  TTransformProgram readSkew;
  readSkew.LoadFromText(p.BuildText());
  EXPECT_EQ(static_cast<TTransformFeatureOutlineSkew&>(readSkew.Items(2)).Horizontal, 12.5);
  EXPECT_EQ(static_cast<TTransformFeatureOutlineRotate&>(readSkew.Items(1)).Angle, 10.0);
}

TEST(TransformProgram, LoadingIsLenientOnNamesAndSkipsUnknownFeatures) {
  TTransformProgram p;
  p.LoadFromText("<data><transformscript>\n"
                 "<outlinemove><horizontal>5</horizontal><VERTICAL> -7 </VERTICAL></outlinemove>\n"
                 "<!-- a comment --><NotAFeature><X>1</X></NotAFeature>\n"
                 "<OutlineMirror><Horizontal>true</Horizontal><Vertical>yes</Vertical></OutlineMirror>\n"
                 "</transformscript></data>");
  ASSERT_EQ(p.Count(), 2u);
  EXPECT_EQ(p.Items(0).GetDescription(), "Move (5, -7)");
  EXPECT_EQ(p.Items(1).GetDescription(), "Mirror Horizontal");
}

TEST(TransformProgram, ABadFileIsRefusedAndTheProgramHeldStays) {
  const struct {
    const char* Name;
    std::string Text;
    std::string Message;  // a part of it
  } cases[] = {
      {"unknown parameter", Script("<OutlineMove><Foo>1</Foo></OutlineMove>"), "Unknown attribute <Foo> at <OutlineMove>"},
      {"not a number", Script("<OutlineMove><Horizontal>1x</Horizontal></OutlineMove>"), "'1x' is not a valid integer"},
      {"empty value", Script("<OutlineMove><Horizontal></Horizontal></OutlineMove>"), "'' is not a valid integer"},
      {"coordinate out of range", Script("<OutlineMove><Vertical>40000</Vertical></OutlineMove>"),
       "Value 40000 out of range at <Vertical>"},
      {"huge number", Script("<MetricsWidth><Width>99999999999999999999</Width></MetricsWidth>"),
       "out of range at <Width>"},
      {"negative width", Script("<MetricsWidth><Width>-1</Width></MetricsWidth>"), "Value -1 out of range at <Width>"},
      {"scale of 0 %", Script("<OutlineScale><Vertical>0</Vertical></OutlineScale>"),
       "Value 0 out of range at <Vertical>"},
      {"corner 9", Script("<OutlineRotate><AroundCorner>9</AroundCorner></OutlineRotate>"),
       "Value 9 out of range at <AroundCorner>"},
      {"hollow that erases", Script("<EffectsHollow><Horizontal>1</Horizontal><Vertical>0</Vertical></EffectsHollow>"),
       "would erase every glyph"},
      {"bearing type", Script("<MetricsBearings><LeftSideType>4</LeftSideType></MetricsBearings>"),
       "Value 4 out of range at <LeftSideType>"},
      {"not XML", "<DATA><TransformScript><OutlineMove>", "at offset"},
      {"too large", std::string(TTransformProgram::kMaxFileSize + 1, ' '), "more than"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TTransformProgram p;
    p.Add(CreateTransformFeature(tfEffectsBold));
    const std::string before = p.BuildText();
    try {
      p.LoadFromText(c.Text);
      ADD_FAILURE() << "loaded";
    } catch (const ETransformProgramError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << e.what();
    }
    EXPECT_EQ(p.BuildText(), before);
  }
  TTransformProgram p;
  EXPECT_THROW(p.LoadFromFile(tsytest::MakeTempDir() + "/missing.xml"), std::exception);
}

TEST(TransformProgram, MoveRemoveAndCopy) {
  TTransformProgram p;
  for (int32_t t : {1, 2, 3}) p.Add(CreateTransformFeature(t));
  p.Move(0, 2);
  EXPECT_EQ(p.Items(0).FeatureType, 2);
  EXPECT_EQ(p.Items(2).FeatureType, 1);
  const TTransformProgram copy = p;
  p.Remove(&p.Items(1));
  ASSERT_EQ(p.Count(), 2u);
  EXPECT_EQ(copy.Count(), 3u);
  EXPECT_EQ(copy.Items(1).FeatureType, 3);
  p.Move(0, 5);  // out of range: nothing
  EXPECT_EQ(p.Items(0).FeatureType, 2);
  TTransformFeatureOutlineScale zero;
  zero.Horizontal = 0;
  p.Add(zero.Clone());
  EXPECT_NE(p.CheckSettings().find("Feature 3 (Scale)"), std::string::npos);
}

TEST(TransformProgram, TheShippedSampleScriptsLoadAndAreWrittenAsTheyStand) {
  // The resources folder beside the tool: <build>/bin/tsytool and
  // <build>/share/tessary.
  const std::filesystem::path folder =
      std::filesystem::absolute(TSY_TOOL_PATH).parent_path().parent_path() / "share/tessary/Transform";
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    SCOPED_TRACE(entry.path().string());
    TTransformProgram p;
    p.LoadFromFile(entry.path().string());
    EXPECT_GT(p.Count(), 0u);
    const std::vector<uint8_t> bytes = tsytest::ReadFileBytes(entry.path().string());
    EXPECT_EQ(p.BuildText(), std::string(bytes.begin(), bytes.end()));
    ++count;
  }
  EXPECT_GT(count, 0);
}
