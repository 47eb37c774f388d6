// The insert dialog keeps the font at or below 65535 glyphs.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>

#include "controls/extendedspinedit.h"
#include "controls/fieldrange.h"
#include "dialogs/insertglyphform.h"
#include "support/user.h"

namespace tsy {
namespace {

TEST(InsertGlyphForm, LimitsFollowThePosition) {
  TInsertGlyphForm form(65000, 4);
  EXPECT_EQ(form.windowTitle(), "Insert Glyphs");
  EXPECT_EQ(form.Position(), 1);
  EXPECT_EQ(form.Count(), 1);
  EXPECT_EQ(form.MaxCount(0), 535);
  EXPECT_EQ(form.MaxCount(3), 133);
  form.CountField()->SetValue(500);
  EXPECT_EQ(form.Count(), 500);
  form.PositionButton(2)->setChecked(true);
  EXPECT_EQ(form.Count(), 133);  // lowered to the limit

  TInsertGlyphForm none(10, 0);
  EXPECT_FALSE(none.PositionButton(2)->isEnabled());
  EXPECT_FALSE(none.PositionButton(3)->isEnabled());

  TInsertGlyphForm full(65535, 0);
  EXPECT_FALSE(full.Buttons()->button(QDialogButtonBox::Ok)->isEnabled());
}

// A count typed and a position chosen, then OK, by keyboard and by mouse:
// the count typed within the limit is the one taken.
TEST(InsertGlyphForm, TypedCountAndChosenPositionAreTaken) {
  for (const test::TInput way : test::kBothInputs) {
    SCOPED_TRACE(test::InputName(way));
    const test::TUser user(way);
    TInsertGlyphForm form(65000, 4);
    ASSERT_TRUE(test::ShowActive(&form));
    user.Press(form.PositionButton(2));
    EXPECT_EQ(form.Position(), 2);
    // Beyond the position's limit of 133: OK refuses the count as typed.
    QStringList said;
    const TFieldRangeDisplay previous = SetFieldRangeDisplay([&](QWidget*, const QString& T) { said << T; });
    user.TypeOver(form.CountField(), QStringLiteral("500"));
    user.Ok(form);
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said.first().contains(QStringLiteral("500 is not a value from 1 to 133"))) << said.first().toStdString();
    EXPECT_TRUE(form.CountField()->hasFocus());
    EXPECT_EQ(form.CountField()->text(), QStringLiteral("500"));
    user.TypeOver(form.CountField(), QStringLiteral("120"));
    user.Ok(form);
    SetFieldRangeDisplay(previous);
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
    EXPECT_EQ(form.Position(), 2);
    EXPECT_EQ(form.Count(), 120);
  }
}

}  // namespace
}  // namespace tsy
