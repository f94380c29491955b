/*
 * Covers the price rule and the upgrade screen, where a level is bought with coins or earned by a
 * video. Both ways end in the same places: the stored level, the Critlet, the screen and, on
 * leaving level 4 or 14, the evolution. The fixture puts one Critlet in slot 0, lets the HUD
 * start, then hands out the coins, and the tests open the screen from there. Two video cases pull
 * the request and the reward apart, so that the screen can close or the slot can change hands in
 * between.
 */
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "game/core/StoredKeys.h"
#include "tests/fixtures/TableCases.h"
#include "tests/game/progression/ProgressionScene.h"

namespace {

using namespace critlets;
using progression_test::ProgressionScene;
using testing_support::CaseName;
using testing_support::GameTestContext;

// A level costs startLevelPrice plus plusPrice for each level above 1, so level 10 comes to 100 +
// 50 * 9 = 550. Evolution happens on leaving level 4 or 14, hence not from 5, and not for species
// 20, which has one form.
TEST(CritletPriceTest, ThePriceGrowsByPlusPriceAndOnlySomeSpeciesEvolve) {
  CritletConfig species;
  species.startLevelPrice = 100;
  species.plusPrice = 50;
  EXPECT_EQ(species.PriceAt(1), 100);
  EXPECT_EQ(species.PriceAt(10), 550);
  for (int evolving : {0, 17, 26, 39}) EXPECT_TRUE(CritletConfig::Evolves(evolving)) << evolving;
  for (int single : {18, 25, 40, 43}) EXPECT_FALSE(CritletConfig::Evolves(single)) << single;
  EXPECT_TRUE(CritletConfig::EvolvesFrom(5, 4));
  EXPECT_TRUE(CritletConfig::EvolvesFrom(5, 14));
  EXPECT_FALSE(CritletConfig::EvolvesFrom(5, 5));
  EXPECT_FALSE(CritletConfig::EvolvesFrom(20, 4));
}

/// One team Critlet of a species at a stored level, in slot 0, with some coins.
class CritletMenuTest : public ::testing::Test {
 protected:
  // Species and slots are laid down before Start, so that the team is there from the first frame;
  // the test then begins with exactly the coins given.
  void Stand(int species, int level, int coins) {
    scene.Own({{species, level}});
    scene.Slots({species, -1, -1, -1, -1, -1});
    context.Start();
    context.StepFrames(40);  // past the HUD's start-up check, which closes the menus
    scene.Coins(coins);
  }
  void Open() { scene.hud->ShowCritletMenu(0); }
  // Looked up anew on each call, because an evolution or a swap can put another Critlet in the
  // slot. A pointer kept from before such a change may be out of date.
  [[nodiscard]] Critlet* Member() const { return scene.roster->CritletInSlot(0); }
  [[nodiscard]] int StoredLevel(int species) { return context.Settings().GetInt(keys::CritletLevel(species)); }

  GameTestContext context;
  ProgressionScene scene{context};
  // Bound to the scene's screen, so it has to be declared after scene: members are made in the
  // order they are declared.
  CritletMenu& menu = *scene.menu;
};

// What the coin button says and looks like, and which video button lies over it.
struct ButtonCase {
  const char* name;
  int species;
  int level;
  int coins;
  bool evolve2;
  bool firstEvolveDone;
  const char* caption;       // "" when the coin button is hidden
  const char* buttonSprite;  // "start" when its look is left as it was
  bool pinkVideo;
  bool orangeVideo;
};
using testing_support::PrintTo;

class UpgradeButtonTest : public CritletMenuTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(UpgradeButtonTest, TheButtonsShowWhatTheNextLevelIs) {
  const ButtonCase& c = GetParam();
  scene.adsConfig->evolve2 = c.evolve2;
  if (c.firstEvolveDone) context.Settings().SetInt(keys::kFirstEvolve, 1);
  Stand(c.species, c.level, c.coins);
  Open();
  const GameObject& coinButton = menu.button->GetGameObject();
  if (*c.caption == '\0') {
    EXPECT_FALSE(coinButton.ActiveSelf());
  } else {
    EXPECT_TRUE(coinButton.ActiveSelf());
    EXPECT_EQ(ProgressionScene::TextOf(menu.upgradeText), c.caption);
    EXPECT_EQ(menu.button->sprite.id, c.buttonSprite);
  }
  EXPECT_EQ(menu.pinkRVButton->ActiveSelf(), c.pinkVideo);
  EXPECT_EQ(menu.orangeRVButton->ActiveSelf(), c.orangeVideo);
  // The cost is written even when the button is hidden: at level 30 it is 100 + 50 * 29 = 1550.
  EXPECT_EQ(ProgressionScene::TextOf(menu.costText), std::to_string(100 + 50 * (c.level - 1)));
}

// The orange video stands in for an ordinary level the coins do not reach, the pink one for an
// evolution. At level 14 the price is 100 + 50 * 13 = 750, so 1000 coins suffice, yet the pink
// video takes over when evolve2 is on and a second evolution was bought before. Wherever a video
// lies over the coin button, the button keeps its "start" sprite.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpgradeButtonTest,
    ::testing::Values(
        ButtonCase{"LevelUpAffordable", 5, 3, 1000, true, false, "Upgrade:", "green", false, false},
        ButtonCase{"LevelUpShortOfCoins", 5, 3, 10, true, false, "Upgrade:", "start", false, true},
        ButtonCase{"FirstEvolutionAffordable", 5, 4, 1000, true, false, "Evolve:", "pink", false, false},
        ButtonCase{"FirstEvolutionShortOfCoins", 5, 4, 10, true, false, "Evolve:", "start", true, false},
        ButtonCase{"SingleFormAtLevelFour", 20, 4, 1000, true, false, "Upgrade:", "green", false, false},
        ButtonCase{"SecondEvolutionTheFirstTime", 5, 14, 1000, true, false, "Evolve:", "pink", false, false},
        ButtonCase{"SecondEvolutionOnceOneWasBought", 5, 14, 1000, true, true, "Evolve:", "start", true, false},
        ButtonCase{"SecondEvolutionShortOfCoins", 5, 14, 10, true, false, "Evolve:", "start", true, false},
        ButtonCase{"SecondEvolutionWithoutTheVideoRule", 5, 14, 1000, false, true, "Evolve:", "pink", false, false},
        ButtonCase{"SpeciesThirtyNineAtFourteen", 39, 14, 10, true, false, "Evolve:", "start", true, false},
        ButtonCase{"AtMaxLevel", 5, 30, 100000, true, false, "", "", false, false}),
    CaseName);

TEST_F(CritletMenuTest, TheScreenShowsTheCritletsNumbersAndOneStarPerFormReached) {
  Stand(5, 7, 0);
  Open();
  EXPECT_TRUE(menu.GetGameObject().ActiveSelf());
  EXPECT_EQ(ProgressionScene::TextOf(menu.levelText), "level 7");
  // Level 7 is six steps above level 1, which gives 100 + 120 = 220 health, 10 + 18 = 28 damage
  // and a price of 100 + 300 = 400.
  EXPECT_EQ(ProgressionScene::TextOf(menu.hpText), std::to_string(100 + 20 * 6));
  EXPECT_EQ(ProgressionScene::TextOf(menu.damageText), std::to_string(10 + 3 * 6));
  EXPECT_EQ(ProgressionScene::TextOf(menu.costText), "400");
  EXPECT_EQ(menu.stars[0]->sprite.id, "star-on");
  EXPECT_EQ(menu.stars[1]->sprite.id, "star-on") << "form 1 from level 5";
  EXPECT_EQ(menu.stars[2]->sprite.id, "star-off");
  EXPECT_TRUE(menu.textsUnderStars[2]->ActiveSelf());
  ASSERT_NE(menu._critlet.Get(), nullptr);
  EXPECT_EQ(menu._critlet->GetComponent<Critlet>()->evolutionID, 1);
  EXPECT_EQ(menu._critlet->GetTransform().GetParent(), menu.critletIcon.Get());
  EXPECT_EQ(menu._critlet->GetLayer(), engine::layers::kUI);
  EXPECT_EQ(menu._critlet->GetTransform().GetLocalScale(), glm::vec3(70, 70, 1));
}

TEST_F(CritletMenuTest, AOneFormSpeciesHasEveryStarAndNoCaptions) {
  Stand(20, 3, 0);
  Open();
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(menu.stars[i]->sprite.id, "star-on");
    EXPECT_FALSE(menu.textsUnderStars[i]->ActiveSelf());
  }
}

TEST_F(CritletMenuTest, TheNameLeavesOutACopyMark) {
  Stand(5, 1, 0);
  menu.GetGameObject().SetActive(true);
  menu.SetInfo(0, "Species5Form0(Clone)", 1, 100, 10, 100, Member());
  EXPECT_EQ(ProgressionScene::TextOf(menu.nameText), "Species5Form0");
}

TEST_F(CritletMenuTest, ALevelUpForCoinsPaysStoresAndPlaysTheEffect) {
  // Level 4 is where a species with several forms evolves, so species 20 shows the plain path from
  // the same level. The price is 100 + 50 * 3 = 250.
  Stand(20, 4, 1000);
  int raised = 0;
  (void)menu.PlayerUpgrade.Add([&] { ++raised; });
  Open();
  menu.CoinsUpgrade();
  EXPECT_EQ(StoredLevel(20), 5);
  EXPECT_EQ(scene.hud->GetCoins(), 1000 - 250);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(context.Settings().GetInt(keys::kUpgrade), 1);
  EXPECT_FALSE(scene.evolution->GetGameObject().ActiveSelf()) << "a one-form species never evolves";
  EXPECT_EQ(ProgressionScene::TextOf(menu.levelText), "level 5");
  EXPECT_TRUE(menu.fx->ActiveSelf()) << "the effect plays with the refresh";
  EXPECT_EQ(Member()->level, 5);
  EXPECT_EQ(Member()->hp, Member()->fullHp);
  const auto& events = context.Analytics().events;
  EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const auto& e) { return e.name == "upgrade"; }));
}

TEST_F(CritletMenuTest, TooFewCoinsBuyNothing) {
  // Level 2 costs 150, one coin more than there is.
  Stand(5, 2, 149);
  Open();
  menu.CoinsUpgrade();
  EXPECT_EQ(StoredLevel(5), 2);
  EXPECT_EQ(scene.hud->GetCoins(), 149);
}

TEST_F(CritletMenuTest, TheUpgradeFromLevelFourEvolvesIntoTheSecondForm) {
  Stand(5, 4, 1000);
  Open();
  menu.CoinsUpgrade();
  EXPECT_EQ(StoredLevel(5), 5);
  EXPECT_EQ(scene.hud->GetCoins(), 1000 - 250);
  EXPECT_TRUE(scene.evolution->GetGameObject().ActiveSelf());
  ASSERT_NE(Member(), nullptr);
  EXPECT_EQ(Member()->evolutionID, 1) << "the slot holds the form-1 Critlet";
  EXPECT_TRUE(menu.GetGameObject().ActiveSelf()) << "the screen shows the new form under the evolution";
  EXPECT_EQ(menu._critlet->GetComponent<Critlet>()->evolutionID, 1);
  // The evolution from level 4 leaves this mark alone; it is the one from level 14 that sets it.
  EXPECT_EQ(context.Settings().GetInt(keys::kFirstEvolve), 0);
}

TEST_F(CritletMenuTest, TheFirstSecondEvolutionMayBePaidThenTheNextAreVideos) {
  Stand(5, 14, 5000);
  Open();
  menu.CoinsUpgrade();
  EXPECT_EQ(StoredLevel(5), 15);
  EXPECT_EQ(Member()->evolutionID, 2);
  EXPECT_EQ(context.Settings().GetInt(keys::kFirstEvolve), 1);

  // Another species at 14 now has the video over its coin button, and the coins buy nothing.
  scene.Own({{7, 14}});
  scene.roster->SwapCritlet(1, 7);
  context.StepFrame();
  scene.hud->ShowCritletMenu(1);
  EXPECT_TRUE(menu.pinkRVButton->ActiveSelf());
  // 5000 - 750 leaves 4250, far above the 750 asked here, so it is the mark in kFirstEvolve and
  // not the price that turns the purchase down.
  const int coins = scene.hud->GetCoins();
  menu.CoinsUpgrade();
  EXPECT_EQ(StoredLevel(7), 14);
  EXPECT_EQ(scene.hud->GetCoins(), coins);
}

struct PlacementCase {
  const char* name;
  int level;
  const char* placement;
};

class UpgradeVideoTest : public CritletMenuTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(UpgradeVideoTest, TheVideoButtonAsksForThePlacementOfTheLevel) {
  Stand(5, GetParam().level, 0);
  Open();
  menu.RVUpgrade();
  ASSERT_TRUE(scene.ads->placement.has_value());
  EXPECT_EQ(*scene.ads->placement, GetParam().placement);
}

// Level 4 leads to an evolution too but asks for the ordinary placement; of these levels only 14
// has its own.
INSTANTIATE_TEST_SUITE_P(Cases, UpgradeVideoTest,
                         ::testing::Values(PlacementCase{"LevelThree", 3, "upgrade_monster"},
                                           PlacementCase{"LevelFour", 4, "upgrade_monster"},
                                           PlacementCase{"LevelFourteen", 14, "evolve2_monster"}),
                         CaseName);

TEST_F(CritletMenuTest, AVideoThatPaysAfterTheScreenClosedStillUpgradesThatCritlet) {
  Stand(5, 3, 0);
  Open();
  menu.RVUpgrade();
  scene.hud->HideCritletMenu();
  scene.ads->stopTimer = true;  // the advert is on screen
  scene.ads->GetReward(true, true);
  EXPECT_EQ(StoredLevel(5), 4);
  EXPECT_EQ(scene.hud->GetCoins(), 0) << "a video's upgrade is free";
  EXPECT_TRUE(menu.GetGameObject().ActiveSelf()) << "the screen opens again";
  EXPECT_EQ(ProgressionScene::TextOf(menu.levelText), "level 4");
  // The effect waits for the advert to go, then half a second more.
  context.StepFrames(60);
  // Sixty frames are twice the half second, so an effect still missing here shows that the wait
  // does not run out while stopTimer is set.
  EXPECT_FALSE(menu.fx->ActiveSelf());
  scene.ads->stopTimer = false;
  const int frames = context.UpdateUntil(120, [&] { return menu.fx->ActiveSelf(); });
  // Half a second is 30 frames here, with up to two more allowed for the steps around the wait.
  EXPECT_GE(frames, 30);
  EXPECT_LE(frames, 32);
}

TEST_F(CritletMenuTest, AVideoThatPaysAfterTheCritletLeftTheSlotRaisesItsSpeciesAllTheSame) {
  scene.Own({{9, 0}});
  Stand(5, 4, 0);
  Open();
  menu.RVUpgrade();
  scene.hud->HideCritletMenu();
  // The reward must go by the species that asked, not by the slot: slot 0 now holds species 9,
  // while species 5 goes from level 4 to 5.
  scene.roster->SwapCritlet(0, 9);
  scene.ads->GetReward(true, true);
  EXPECT_EQ(StoredLevel(5), 5) << "the video is not wasted";
  EXPECT_EQ(StoredLevel(9), 0) << "the newcomer is not upgraded in its place";
  EXPECT_TRUE(scene.evolution->GetGameObject().ActiveSelf()) << "species 5 reached its next form";
  EXPECT_FALSE(menu.GetGameObject().ActiveSelf()) << "nothing to show in the slot's old numbers";
}

TEST_F(CritletMenuTest, AFallenCritletsCardOpensNoScreen) {
  Stand(5, 3, 0);
  // Health of 0 is enough to count as fallen here, though the Critlet has not been removed from
  // its slot.
  Member()->hp = 0;
  Open();
  EXPECT_FALSE(menu.GetGameObject().ActiveSelf());
}

}  // namespace
