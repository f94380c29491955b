/*
 * Drives the first-upgrade lesson in a started progression scene. A change of the balance opens an
 * overlay with the first team Critlet's card; the card leads to the upgrade screen, where a hand
 * points and both ways back stay hidden until the upgrade is bought or the screen closes. Build
 * wires and starts the scene, then the tests change coins or screens and read the overlay, the
 * hand and the buttons. The stored kUpgrade flag marks the lesson as done, so a case that needs it
 * writes it before Build.
 */
#include <gtest/gtest.h>

#include "game/core/StoredKeys.h"
#include "game/progression/CritletInfo.h"
#include "game/ui/UpgradeTutor.h"
#include "tests/fixtures/TableCases.h"
#include "tests/game/progression/ProgressionScene.h"

namespace {

using namespace critlets;
using progression_test::ProgressionScene;
using testing_support::GameTestContext;
using testing_support::PrintTo;

/// The overlay with its card, the hand on the upgrade screen and the screen's two ways back; species
/// 0 in team slot 0 (its first upgrade costs 100 coins).
class UpgradeTutorTest : public ::testing::Test {
 protected:
  // Level, owned species, slots and the tutor's references are all set before context.Start, so
  // the components start on a complete scene. The overlay and the hand start inactive: a test that
  // finds one active knows it was switched on since.
  void Build(int level, int storedLevel = 0) {
    scene.game->level = level;
    scene.Own({{0, storedLevel}});
    scene.Slots({0, -1, -1, -1, -1, -1});
    GameObject& overlay = context.Create("UpgradeTutor");
    card = &context.Add<CritletInfo>("Card", &overlay.GetTransform());
    overlay.SetActive(false);
    scene.hud->upgradeTutor = &overlay;
    tutor = &context.Add<UpgradeTutor>("Tutorials");
    tutor->screen = &overlay;
    tutor->critletInfo = card;
    tutor->critletMenu = scene.menu;
    GameObject& hand = context.Create("Hand", &scene.menu->GetTransform());
    hand.SetActive(false);
    tutor->hand = &hand;
    for (const char* back : {"X", "CloseButton"}) tutor->backButton.emplace_back(&context.Create(back, &scene.menu->GetTransform()));
    context.Start();
    context.StepFrames(40);  // the team stands
  }
  [[nodiscard]] bool Hand() const { return tutor->hand->ActiveSelf(); }
  [[nodiscard]] bool BackButtons() const { return tutor->backButton[0]->ActiveSelf() && tutor->backButton[1]->ActiveSelf(); }
  [[nodiscard]] bool MenuOpen() const { return ProgressionScene::Shown(scene.menu); }

  GameTestContext context;
  ProgressionScene scene{context};
  UpgradeTutor* tutor = nullptr;
  CritletInfo* card = nullptr;
};

// The using-declaration of PrintTo above puts that function into this struct's namespace, where
// GoogleTest finds it by argument-dependent lookup when it prints a case.
struct Offer {
  const char* name;
  int level;        // GameManager.level
  int upgraded;     // stored "Upgrade"
  int storedLevel;  // of species 0
  int coins;
  bool offered;
};

class OfferTest : public UpgradeTutorTest, public ::testing::WithParamInterface<Offer> {};

TEST_P(OfferTest, TheOverlayComesOnceTheFirstUpgradeIsAffordable) {
  const Offer& offer = GetParam();
  context.Settings().SetInt(keys::kUpgrade, offer.upgraded);
  Build(offer.level, offer.storedLevel);
  scene.Coins(offer.coins);
  EXPECT_EQ(tutor->Offered(), offer.offered);
  if (!offer.offered) return;
  EXPECT_FALSE(Hand());
  EXPECT_EQ(card->index, 0);
  EXPECT_EQ(card->critlet.Get(), scene.roster->CritletInSlot(0)) << "the card shows the first team Critlet";
  EXPECT_TRUE(scene.hud->UIActive()) << "the overlay pauses the field";
  context.StepFrame();
  EXPECT_FALSE(scene.character->move) << "and holds the player";
}

// The price follows the stored level: level 0 costs 100, so 99 is refused and 100 accepted; level
// 3 costs 200, so 199 is refused. Game level 1 and a stored upgrade flag each block the offer even
// with 100000 coins.
INSTANTIATE_TEST_SUITE_P(Balances, OfferTest,
                         ::testing::Values(Offer{"LevelOneNeverWhateverTheBalance", 1, 0, 0, 100000, false},
                                           Offer{"BelowThePrice", 2, 0, 0, 99, false},
                                           Offer{"AtThePrice", 2, 0, 0, 100, true},
                                           Offer{"AlreadyUpgraded", 2, 1, 0, 100000, false},
                                           Offer{"AHigherLevelCostsMore", 3, 0, 3, 199, false},
                                           Offer{"AHigherLevelAtItsPrice", 3, 0, 3, 200, true}),
                         testing_support::CaseName);

TEST_F(UpgradeTutorTest, TappingTheCardTopsTheBalanceUpToThePriceAndPointsAtTheUpgrade) {
  Build(2, 3);
  scene.Coins(200);
  ASSERT_TRUE(tutor->Offered());
  // 200 - 150 leaves 50, below the price, yet the overlay stays: the price is a condition for
  // opening it, not for keeping it open. The tap then adds the missing 150.
  scene.hud->GetCoins(-150);  // spent meanwhile: the overlay stays
  ASSERT_TRUE(tutor->Offered());
  card->ShowCritletMenu();
  EXPECT_EQ(scene.hud->GetCoins(), 200) << "exactly the price of the level the card leads to";
  EXPECT_FALSE(tutor->Offered());
  EXPECT_TRUE(MenuOpen());
  EXPECT_TRUE(Hand());
  EXPECT_FALSE(tutor->backButton[0]->ActiveSelf());
  EXPECT_FALSE(tutor->backButton[1]->ActiveSelf());
  context.StepFrame();
  EXPECT_TRUE(Hand()) << "the hand stays while the screen is open";

  scene.menu->CoinsUpgrade();
  EXPECT_EQ(scene.roster->CritletInSlot(0)->level, 4);
  EXPECT_EQ(scene.hud->GetCoins(), 0);
  EXPECT_FALSE(Hand());
  EXPECT_TRUE(BackButtons());
  EXPECT_TRUE(tutor->upgrade);
  EXPECT_EQ(context.Settings().GetInt(keys::kUpgrade), 1) << "done for later scenes too";
  scene.hud->HideCritletMenu();
  scene.Coins(5000);
  EXPECT_FALSE(tutor->Offered()) << "taught once";
}

TEST_F(UpgradeTutorTest, AnOpenScreenDefersTheOfferToTheNextChangeOfTheBalance) {
  Build(2);
  scene.hud->ShowCollection(true);
  scene.Coins(150);
  EXPECT_FALSE(tutor->Offered());
  // Closing the screen does not bring the offer by itself. GetCoins(0) reports the balance without
  // changing it, and that is enough to have the offer looked at again.
  scene.collection->HideCollection();
  EXPECT_FALSE(tutor->Offered());
  scene.hud->GetCoins(0);
  EXPECT_TRUE(tutor->Offered());
}

TEST_F(UpgradeTutorTest, AMenuClosedWhileTheHandPointsGivesItsWaysBack) {
  Build(2);
  scene.Coins(100);
  card->ShowCritletMenu();
  ASSERT_TRUE(Hand());
  // The menu goes without an upgrade, so the lesson is not done. The frame after it lets the tutor
  // put the hand away and bring both buttons back; otherwise the screen would have no way out when
  // it is next opened.
  scene.hud->ScreenInfoActive(false);  // a duel or a presentation screen takes over
  context.StepFrame();
  EXPECT_FALSE(MenuOpen());
  EXPECT_FALSE(Hand());
  EXPECT_TRUE(BackButtons());
  EXPECT_FALSE(tutor->upgrade);
  scene.hud->GetCoins(0);
  EXPECT_TRUE(tutor->Offered()) << "offered again";
}

TEST_F(UpgradeTutorTest, LaterPutsTheOfferOffForTheScene) {
  Build(2);
  scene.Coins(100);
  // Later closes the overlay and frees the player but leaves the stored flag at 0, so the refusal
  // lasts only as long as this scene, however high the balance climbs.
  tutor->Later();
  EXPECT_FALSE(tutor->Offered());
  context.StepFrame();
  EXPECT_TRUE(scene.character->move);
  scene.Coins(1000);
  EXPECT_FALSE(tutor->Offered());
  EXPECT_EQ(context.Settings().GetInt(keys::kUpgrade), 0) << "still to be taught in the next scene";
}

}  // namespace
