// Repeated repairs of one kind share a line; other warnings keep their
// places around it.
#include <gtest/gtest.h>

#include "fontfile/warnings.h"

namespace tsy {
namespace {

TEST(WarningCollector, CasesOfOneKindShareTheLineOfTheFirst) {
  TWarningCollector::Clear();
  TWarningCollector::AddCase("Kind A", "case %d", 1);
  TWarningCollector::Add("plain");
  TWarningCollector::AddCase("Kind B", "b%d", 1);
  // The same text from another place is the same kind.
  const std::string SameText = "Kind A";
  for (int i = 2; i <= 5; ++i) TWarningCollector::AddCase(SameText.c_str(), "case %d", i);
  EXPECT_EQ(TWarningCollector::Warnings(),
            (std::vector<std::string>{"Kind A: 5 times (case 1; case 2; case 3; ...).", "plain", "Kind B: b1."}));

  TWarningCollector::AddCase("Kind B", "b%d", 2);
  EXPECT_EQ(TWarningCollector::Warnings()[2], "Kind B: 2 times (b1; b2).") << "a line read early is brought up to date";

  TWarningCollector::Clear();
  EXPECT_TRUE(TWarningCollector::Warnings().empty());
  TWarningCollector::AddCase("Kind A", "case %d", 9);
  EXPECT_EQ(TWarningCollector::Warnings(), std::vector<std::string>{"Kind A: case 9."}) << "Clear forgets the count";
}

}  // namespace
}  // namespace tsy
