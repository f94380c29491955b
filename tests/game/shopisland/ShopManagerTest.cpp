/*
 * Runs the shop inside a whole test scene: opening it, switching tabs, closing it and handing out
 * Critlets. A test calls Start first, because the level and the owned species have to be in place
 * before the context starts. It then drives ShopManager directly and reads the outcome from the
 * scene's objects, the player's move flag and the stored settings. The award tests depend on
 * closing screens in turn: closing one lets the next queued Critlet out, and closing the last
 * brings the shop back.
 */
#include "game/shopisland/ShopManager.h"

#include <gtest/gtest.h>

#include "tests/game/shopisland/ShopScene.h"

namespace {

using namespace critlets;
using shop_test::ShopScene;
using testing_support::GameTestContext;

class ShopManagerTest : public ::testing::Test {
 protected:
  // The scene's tuning shows the shop from level 4, so the default is the lowest level with a shop
  // and 3 is the case just below it.
  void Start(int level = 4) {
    context.Settings().SetInt(keys::kLevel, level);
    scene.Own({{0, 1}});
    scene.Slots({0, -1, -1});
    context.Start();
    context.StepFrames(40);  // the HUD's start-up closing of screens is behind us
  }
  [[nodiscard]] bool Open() const { return scene.screen->ActiveSelf(); }
  [[nodiscard]] bool Shown(const Ref<GameObject>& object) const { return object->ActiveSelf(); }
  /// Closes the award screen on show as its Continue button does.
  void CloseTheAward() {
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(scene.newCritlet->GetGameObject().ActiveSelf()) << "no award on screen";
    scene.newCritlet->HideMenu(false);
  }

  // Declared before scene, which is built from it: members are constructed in the order they are
  // declared.
  GameTestContext context;
  ShopScene scene{context};
};

TEST_F(ShopManagerTest, BelowItsLevelTheShopButtonIsHiddenFromTheStart) {
  Start(3);
  EXPECT_FALSE(scene.shopButton->ActiveSelf());
}

TEST_F(ShopManagerTest, FromItsLevelTheButtonShows) {
  Start(4);
  EXPECT_TRUE(scene.shopButton->ActiveSelf());
}

TEST_F(ShopManagerTest, OpeningClosesTheClosableScreensHoldsThePlayerAndShowsTheBalanceOnTop) {
  Start();
  // Both screens are put up first, so that finding them closed afterwards proves something.
  scene.collection->GetGameObject().SetActive(true);
  scene.menu->GetGameObject().SetActive(true);
  scene.shop->Show();
  EXPECT_TRUE(Open());
  EXPECT_FALSE(scene.collection->GetGameObject().ActiveSelf());
  EXPECT_FALSE(scene.menu->GetGameObject().ActiveSelf());
  EXPECT_FALSE(scene.character->move);
  EXPECT_EQ(scene.coins->GetTransform().GetParent(), &scene.screen->GetTransform());
  EXPECT_FLOAT_EQ(scene.camera->farClipPlane, ShopManager::kShopFarClip);
  EXPECT_TRUE(Shown(scene.shop->activeTabs[0]));
  EXPECT_FALSE(Shown(scene.shop->inactiveTabs[0]));
  EXPECT_TRUE(Shown(scene.shop->products[0]));
  EXPECT_FALSE(Shown(scene.shop->products[1]));
  EXPECT_TRUE(scene.hud->UIActive());
}

TEST_F(ShopManagerTest, ATabShowsItsPanelAndSelectedLookOnly) {
  Start();
  scene.shop->Show();
  scene.shop->Tab(1);
  EXPECT_FALSE(Shown(scene.shop->products[0]));
  EXPECT_TRUE(Shown(scene.shop->inactiveTabs[0]));
  EXPECT_TRUE(Shown(scene.shop->products[1]));
  EXPECT_TRUE(Shown(scene.shop->activeTabs[1]));
  EXPECT_FALSE(Shown(scene.shop->inactiveTabs[1]));
}

TEST_F(ShopManagerTest, ClosingGivesBackTheViewTheCoinsAndThePlayer) {
  Start();
  scene.shop->Show();
  scene.shop->Hide();
  EXPECT_FALSE(Open());
  EXPECT_FLOAT_EQ(scene.camera->farClipPlane, ShopManager::kFieldFarClip);
  EXPECT_EQ(scene.coins->GetTransform().GetParent(), &scene.hud->screenInfo.Get()->GetTransform());
  EXPECT_TRUE(scene.character->move);
}

TEST_F(ShopManagerTest, ClosingAShopThatWasNotOpenLeavesAHeldPlayerHeld) {
  Start();
  scene.character->StopPlayer();  // a presentation screen holds the player
  // HideAllMenu reaches the shop as well. The shop may free the player only if it was open itself,
  // or it would undo another screen's hold.
  scene.hud->HideAllMenu();
  EXPECT_FALSE(scene.character->move);
}

TEST_F(ShopManagerTest, TwoAwardsComeOneScreenAtATimeFirstInFirstOutThenTheShopReopens) {
  Start();
  scene.shop->Show();
  scene.shop->BuyCritlet(5);
  scene.shop->BuyCritlet(7);
  EXPECT_FALSE(Open()) << "the award closes the shop";
  EXPECT_EQ(context.Settings().GetInt(keys::CritletOpen(5)), 1);
  EXPECT_EQ(context.Settings().GetInt(keys::CritletOpen(7)), 0) << "7 waits for 5's screen";
  EXPECT_TRUE(scene.shop->BuyCritlets());
  CloseTheAward();
  EXPECT_EQ(context.Settings().GetInt(keys::CritletOpen(7)), 1);
  EXPECT_FALSE(Open());
  EXPECT_TRUE(scene.shop->BuyCritlets());
  CloseTheAward();
  EXPECT_TRUE(Open()) << "the shop comes back once the awards are done";
  EXPECT_FALSE(scene.shop->BuyCritlets());
  EXPECT_TRUE(scene.shop->Queue().empty());
}

TEST_F(ShopManagerTest, ASpeciesAlreadyQueuedOrOnScreenIsNotQueuedAgain) {
  Start();
  scene.shop->BuyCritlet(5);
  scene.shop->BuyCritlet(7);
  scene.shop->BuyCritlet(7);
  scene.shop->BuyCritlet(5);
  // Traced: 5 goes straight on screen, the first 7 queues, the second 7 is found in the queue and
  // the second 5 matches the award on screen, which leaves {7}.
  EXPECT_EQ(scene.shop->Queue(), std::vector<int>{7});
  CloseTheAward();
  CloseTheAward();
  EXPECT_FALSE(scene.newCritlet->GetGameObject().ActiveSelf()) << "one award each";
  scene.shop->BuyCritlet(5);
  EXPECT_EQ(scene.duplicate->GetGameObject().ActiveSelf(), true) << "a later award of an owned species is its duplicate";
}

TEST_F(ShopManagerTest, BelowTheShopsLevelAwardsDoNotOpenTheShop) {
  Start(3);
  scene.shop->BuyCritlet(5);
  // The award itself still comes up at level 3; only the return to the shop is left out.
  CloseTheAward();
  EXPECT_FALSE(Open());
}

}  // namespace
