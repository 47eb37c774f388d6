// The language lines of the naming dialog.
#include <gtest/gtest.h>

#include "fontfile/tables/name.h"
#include "naming/languagechoice.h"

using namespace tsy;

TEST(LanguageChoice, CaptionsFollowThePlatform) {
  EXPECT_EQ(LanguageCaption(0, 0), "<none>");
  EXPECT_EQ(LanguageCaption(2, 5), "5");
  EXPECT_EQ(LanguageCaption(1, 2), "German");
  EXPECT_EQ(LanguageCaption(3, 0x0407), "German (Standard) - Germany");
  EXPECT_EQ(LanguageCaption(3, 0x7777), "Unknown [30583]");
  EXPECT_EQ(LanguageCaption(7, 0), "0");
}

TEST(LanguageChoice, AddOffersWhatIsNotThereYet) {
  TTableName t;
  t.Names.SetName(3, 1, u"x", 1, 0x0409);
  t.Names.SetName(3, 1, u"x", 1, 0x0407);
  const std::vector<TLanguageChoice> windows = AddableLanguages(3, t.FindPlatform(3, 1));
  EXPECT_EQ(windows.size(), 135u - 2u);
  EXPECT_EQ(windows.front().Caption, "Afrikaans - South Africa");  // table order
  for (const TLanguageChoice& c : windows) EXPECT_NE(c.LanguageID, 0x0409);
  EXPECT_EQ(AddableLanguages(1, nullptr).size(), 118u);
  // Other platforms: "<none>" only while language 0 is missing.
  EXPECT_EQ(AddableLanguages(0, nullptr).size(), 1u);
  t.Names.SetName(0, 3, u"x", 1, 0);
  EXPECT_TRUE(AddableLanguages(0, t.FindPlatform(0, 3)).empty());
}
