#include "app/desktop/SpriteIcon.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using app::IconFor;

TEST(SpriteIconTest, TheSameIdAlwaysLooksTheSame) {
  const app::SpriteIcon first = IconFor("icons/coin");
  const app::SpriteIcon second = IconFor("icons/coin");
  EXPECT_EQ(first.color, second.color);
  EXPECT_EQ(first.rim, second.rim);
  EXPECT_EQ(first.shape, second.shape);
  EXPECT_EQ(first.initial, second.initial);
}

TEST(SpriteIconTest, DifferentIdsGetDifferentColours) {
  const std::vector<std::string> ids = {"icons/coin", "icons/gem", "icons/chest", "critlets/Sparkit",
                                        "critlets/Sparkat", "ui/button_play", "ui/button_pause", "a", "b"};
  // Each pair is compared once, which makes 36 comparisons for nine ids.
  for (std::size_t i = 0; i < ids.size(); ++i) {
    for (std::size_t j = i + 1; j < ids.size(); ++j) {
      EXPECT_NE(IconFor(ids[i]).color, IconFor(ids[j]).color) << ids[i] << " and " << ids[j] << " look alike";
    }
  }
}

TEST(SpriteIconTest, ColoursStaySoftAndTheRimDarker) {
  for (const char* id : {"icons/coin", "hp_bar", "critlets/Voltwing", "x"}) {
    const app::SpriteIcon icon = IconFor(id);
    // The spread between the strongest and weakest channel shows the saturation, so the floor of
    // 0.3 on the weakest keeps the colour soft.
    const float brightest = std::max({icon.color.r, icon.color.g, icon.color.b});
    const float darkest = std::min({icon.color.r, icon.color.g, icon.color.b});
    EXPECT_GE(darkest, 0.3f) << id << ": too saturated to read a white letter on";
    EXPECT_LE(brightest, 1.0f) << id;
    EXPECT_LT(icon.rim.r + icon.rim.g + icon.rim.b, icon.color.r + icon.color.g + icon.color.b) << id;
  }
}

struct InitialCase {
  const char* id;
  const char* initial;
};

void PrintTo(const InitialCase& c, std::ostream* os) { *os << c.id; }

// The folder goes first, then generic words such as icon and button, and the letter is
// upper-cased: "ui/icon_gem" leaves "gem" and gives G. A name that is only a generic word keeps
// its own letter, a digit can be the initial, and an empty id gives none.
const InitialCase kInitials[] = {
    {"icons/coin", "C"},
    {"ui/icon_gem", "G"},
    {"critlets/sparkit", "S"},
    {"button_play", "P"},
    {"icon", "I"},
    {"7_days", "7"},
    {"", ""},
};

class SpriteInitialTest : public ::testing::TestWithParam<InitialCase> {};

TEST_P(SpriteInitialTest, TheInitialComesFromTheNameNotTheFolderOrGenericWords) {
  EXPECT_EQ(IconFor(GetParam().id).initial, GetParam().initial);
}

// GoogleTest allows only letters, digits and underscores in these names and no empty one, so
// "icons/coin" becomes "icons_coin" and the empty id becomes "Empty".
INSTANTIATE_TEST_SUITE_P(Table, SpriteInitialTest, ::testing::ValuesIn(kInitials), [](const auto& testInfo) {
  std::string name;
  for (const char c : std::string(testInfo.param.id)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name.empty() ? std::string("Empty") : name;
});

}  // namespace

// The screens tell a level-up from an evolution, and a form reached from one to come, by these.
TEST(SpriteIconTest, TheInterfacesOwnPiecesHaveFixedLooks) {
  const app::SpriteIcon green = IconFor("ui/button-green");
  const app::SpriteIcon pink = IconFor("ui/button-pink");
  EXPECT_GT(green.color.g, green.color.r);
  EXPECT_GT(pink.color.r, pink.color.g);
  // A button carries its own caption, so its fixed look has no letter.
  EXPECT_TRUE(green.initial.empty());
  EXPECT_EQ(IconFor("ui/star-on").shape, app::IconShape::Star);
  EXPECT_NE(IconFor("ui/star-on").color, IconFor("ui/star-off").color);
  EXPECT_EQ(IconFor("ui/rays").shape, app::IconShape::Rays);
  for (const char* rarity : {"Common", "Rare", "Epic", "Legendary", "Diamond"}) {
    EXPECT_EQ(IconFor(std::string("rarity/") + rarity).shape, app::IconShape::Gem) << rarity;
  }
  // The "-back" ids also keep a colour for each rarity.
  EXPECT_NE(IconFor("rarity/Epic-back").color, IconFor("rarity/Legendary-back").color);
  app::SpriteIcon none;
  // FixedIcon reports whether the id has a fixed look. This id has an underscore where the fixed
  // buttons above have a hyphen, so it must not match.
  EXPECT_FALSE(app::FixedIcon("ui/button_play", none)) << "other ids keep their generated looks";
}
