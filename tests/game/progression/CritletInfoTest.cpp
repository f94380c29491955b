/*
 * Checks the HUD's team cards: the hint about what the coins buy, the form picture with its
 * knocked-out mark, and the tap that leads to the upgrade screen. A card is built as a template,
 * the HUD makes its own cards from it, and the tests then read the card for slot 0.
 */
#include <gtest/gtest.h>

#include "game/core/StoredKeys.h"
#include "game/progression/CritletInfo.h"
#include "tests/fixtures/TableCases.h"
#include "tests/game/progression/ProgressionScene.h"

namespace {

using namespace critlets;
using progression_test::ProgressionScene;
using testing_support::CaseName;
using testing_support::GameTestContext;

constexpr Color kPink = Color::FromBytes(255, 81, 248);
constexpr Color kYellow = Color::FromBytes(255, 230, 10);

/// The HUD's team cards made from a card template, for a Critlet of a species at a level in slot 0.
class CritletInfoTest : public ::testing::Test {
 protected:
  // The template's fields point at its own children and are in place before Start, as the HUD
  // takes its cards from it. Card is usable only after this has run.
  void Stand(int species, int level) {
    GameObject& card = context.CreateTemplate("Card");
    CritletInfo& info = card.AddComponent<CritletInfo>();
    const auto child = [&](const char* name) -> GameObject& { return context.CreateTemplate(name, &card.GetTransform()); };
    info.fillHp = &child("Fill").AddComponent<Image>();
    info.infoText = &child("Hint").AddComponent<Text>();
    info.crossIcon = &child("Cross");
    info.arrowIcon = &child("Arrow").AddComponent<Image>();
    info.critletIcon = &child("Picture").AddComponent<Image>();
    scene.hud->critletInfoTemplate = Template{Ref<GameObject>(&card)};
    scene.Own({{species, level}});
    scene.Slots({species, -1, -1, -1, -1, -1});
    context.Start();
    context.StepFrames(40);
  }
  [[nodiscard]] CritletInfo& Card() { return *scene.hud->critletInfos[0].Get(); }

  GameTestContext context;
  ProgressionScene scene{context};
};

struct HintCase {
  const char* name;
  int species;
  int level;
  int coins;
  const char* hint;  // "" with the arrow hidden
  Color colour;
};
using testing_support::PrintTo;

class LevelUpHintTest : public CritletInfoTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(LevelUpHintTest, TheCardHintsAtWhatTheCoinsBuy) {
  const HintCase& c = GetParam();
  Stand(c.species, c.level);
  scene.Coins(c.coins);
  CritletInfo& card = Card();
  EXPECT_EQ(card.infoText->GetText(), c.hint);
  // An empty hint and a hidden arrow go together; the colours matter only while both are shown.
  EXPECT_EQ(card.arrowIcon->GetGameObject().ActiveSelf(), *c.hint != '\0');
  if (*c.hint != '\0') {
    EXPECT_EQ(card.infoText->color, c.colour);
    EXPECT_EQ(card.arrowIcon->color, c.colour);
  }
}

// At level 3 the price is 100 + 50 * 2 = 200, so 199 coins give no hint and 200 do. An evolution
// is announced even with 10 coins, too few to pay for it. Species 20 has one form, so level 4
// brings it a plain level hint, and at level 30 even 100000 coins bring none.
INSTANTIATE_TEST_SUITE_P(Cases, LevelUpHintTest,
                         ::testing::Values(HintCase{"ShortOfCoins", 5, 3, 199, "", kWhite},
                                           HintCase{"Affordable", 5, 3, 200, "New lvl", kYellow},
                                           HintCase{"EvolutionShortOfCoins", 5, 4, 10, "Evolve", kPink},
                                           HintCase{"EvolutionAffordable", 5, 4, 1000, "Evolve", kPink},
                                           HintCase{"SpeciesThirtyNineAtFourteen", 39, 14, 5000, "Evolve", kPink},
                                           HintCase{"SingleFormAtFour", 20, 4, 1000, "New lvl", kYellow},
                                           HintCase{"AtMaxLevel", 5, 30, 100000, "", kWhite}),
                         CaseName);

TEST_F(CritletInfoTest, TheCardShowsTheFormsPictureAndAKnockedOutMark) {
  Stand(5, 6);
  CritletInfo& card = Card();
  EXPECT_EQ(card.critletIcon->sprite.id, "card/5-1");
  EXPECT_FALSE(card.crossIcon->ActiveSelf());
  card.HealthBar(0);
  EXPECT_TRUE(card.crossIcon->ActiveSelf());
  // The card's bar empties to 0, unlike the one over a Critlet, which still shows 0.23 at zero
  // health.
  EXPECT_FLOAT_EQ(card.fillHp->GetFillAmount(), 0.0f);
}

TEST_F(CritletInfoTest, TappingTheCardTellsTheTutorialAndOpensTheUpgradeScreen) {
  Stand(5, 2);
  int opened = 0;
  (void)Card().PlayerOpen.Add([&] { ++opened; });
  Card().ShowCritletMenu();
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(scene.menu->GetGameObject().ActiveSelf());
  // The screen is given the species, 5, and not the slot, which is 0.
  EXPECT_EQ(scene.menu->critletIndex, 5);
}

}  // namespace
