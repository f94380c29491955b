/*
 * Checks that an image's fill amount stays between 0 and 1 and that its colour is drawn unchanged
 * when no control tints it.
 */
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <ostream>

#include "tests/engine/ui/UiTestScene.h"
#include "tests/fixtures/TableCases.h"

namespace {

using namespace engine;

struct FillCase {
  const char* name;
  float set;
  float read;
};

void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

const FillCase kFillCases[] = {
    {"Empty", 0, 0}, {"Partial", 0.615f, 0.615f}, {"Full", 1, 1}, {"BelowZero", -0.4f, 0}, {"AboveOne", 1.7f, 1},
};

class ImageFillTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(ImageFillTest, FillAmountIsLimitedToZeroToOne) {
  const FillCase& c = GetParam();
  testing_support::SceneTestContext context;
  Image& image = context.Create("HpFill").AddComponent<Image>();
  // The field is public and takes values out of range, so the getter limits on reading.
  // SetFillAmount limits on writing, which the check of the raw field shows: 1.7 is stored as 1.
  image.fillAmount = c.set;  // as content may write it
  EXPECT_FLOAT_EQ(image.GetFillAmount(), c.read);
  image.SetFillAmount(c.set);
  EXPECT_FLOAT_EQ(image.fillAmount, c.read);
  // An empty image counts as filled in part too; only a full 1 does not.
  EXPECT_EQ(image.IsFilledInPart(), c.read < 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, ImageFillTest, ::testing::ValuesIn(kFillCases),
                         testing_support::CaseName);

TEST(ImageTest, DrawColorIsTheOwnColourWithoutAControl) {
  testing_support::SceneTestContext context;
  Image& image = context.Create("WhiteBack").AddComponent<Image>();
  image.color = Color{1, 1, 1, 0.25f};
  EXPECT_EQ(image.GetDrawColor(), (Color{1, 1, 1, 0.25f}));
  EXPECT_FALSE(image.GetScreenClipRect().has_value());
}

}  // namespace
