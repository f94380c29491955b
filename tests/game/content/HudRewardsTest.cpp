// The timed rewards on the real HUD in a real loop scene: the shop with its daily gifts and rare
// Critlets, the doubled-coins offer and its countdown, the boost widget and the treasure chest that
// follows a won fight. Adverts come from the scripted ad service.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "game/ads/AdsManager.h"
#include "game/rewards/Chest.h"
#include "game/shopisland/ShopManager.h"
#include "game/ui/AdsTimer.h"
#include "tests/game/content/LoopScene.h"

namespace {

using namespace critlets;
using content_test::LoopSceneTest;

// Fixture for the rewards. Settings go in before `LoadScene`, which fills in the upgrade and the
// coins only where a test stored none, so a test's own balance survives. The level stored in
// `SetUp` can be overwritten the same way.
class HudRewardsTest : public LoopSceneTest {
 protected:
  void SetUp() override {
    LoopSceneTest::SetUp();
    context.Settings().SetInt(keys::kLevel, 4);  // the shop's level
  }
  /// Walks the player up to the first wild group of the scene and waits for the fight to be won.
  void WinAFight() {
    // `WalkIntoAFight` returns once `attack` is set, so the wait below sees the flag fall and not
    // its state before the fight. 60 * 60 frames are one minute of play.
    WalkIntoAFight();
    ASSERT_GE(context.UpdateUntil(60 * 60, [] { return !GameManager::Instance().attack; }), 0) << "the fight never ended";
  }
};

TEST_F(HudRewardsTest, TheShopOpensOnItsDailyGiftsWhoseFirstGiftPaysAtOnce) {
  LoadScene();
  EXPECT_TRUE(Showing("ScreenInfo/ShopButton/Badge")) << "a new player's first gift is ready";
  // Held by reference from before the shop opens: while the shop is open the balance hangs under
  // `Shop/Screen`, where the path `ScreenInfo/Coins` would no longer find it.
  Transform& balance = HudObject("ScreenInfo/Coins").GetTransform();
  Press("ScreenInfo/ShopButton");
  EXPECT_TRUE(Showing("Shop/Screen"));
  EXPECT_TRUE(Showing("Shop/Screen/Card/Gifts"));
  EXPECT_FALSE(Showing("Shop/Screen/Card/Critlets"));
  EXPECT_TRUE(Showing("Shop/Screen/Card/Gifts/Days/Day7/Critlet")) << "day 7's Critlet is not owned yet";
  EXPECT_TRUE(balance.IsChildOf(HudObject("Shop/Screen").GetTransform()))
      << "the balance shows on the shop";
  EXPECT_FLOAT_EQ(Camera::Main()->farClipPlane, ShopManager::kShopFarClip);
  Press("Shop/Screen/Card/Gifts/Claim");
  // 1000 + 100 = 1100, read with no frame stepped since the press: the gift does not wait for
  // flying coins.
  EXPECT_EQ(Hud().GetCoins(), kStartCoins + 100);
  EXPECT_TRUE(Showing("Shop/Screen/Card/Gifts/Timer"));
  EXPECT_EQ(TextOf("Shop/Screen/Card/Gifts/Timer/Time"), "20:00:00");
  EXPECT_FALSE(Showing("ScreenInfo/ShopButton/Badge"));
  Press("Shop/Screen/Card/CloseButton");
  EXPECT_FALSE(Showing("Shop/Screen"));
  EXPECT_TRUE(Player().move);
  EXPECT_FLOAT_EQ(Camera::Main()->farClipPlane, ShopManager::kFieldFarClip);
  EXPECT_TRUE(balance.IsChildOf(HudObject("ScreenInfo").GetTransform()));
}

TEST_F(HudRewardsTest, BelowItsLevelTheShopButtonIsHidden) {
  // Replaces the 4 from `SetUp`; it has to be stored before the scene loads.
  context.Settings().SetInt(keys::kLevel, 3);
  LoadScene();
  EXPECT_FALSE(Showing("ScreenInfo/ShopButton"));
}

TEST_F(HudRewardsTest, ARareCritletIsBoughtForItsPriceAndAwardedWithItsScreen) {
  // Enough for offer 41 but not for offer 42: 2600 - 2500 leaves the 100 checked below, while 3500
  // is out of reach.
  context.Settings().SetInt(keys::kCoins, 2600);
  LoadScene();
  Press("ScreenInfo/ShopButton");
  Press("Shop/Screen/Card/Tab1");
  EXPECT_TRUE(Showing("Shop/Screen/Card/Critlets"));
  EXPECT_FALSE(Showing("Shop/Screen/Card/Gifts"));
  context.StepFrame();
  EXPECT_FALSE(HudObject("Shop/Screen/Card/Critlets/Offer42/Buy").GetComponent<Button>()->IsInteractable())
      << "3500 coins are more than the balance";
  Press("Shop/Screen/Card/Critlets/Offer41/Buy");
  EXPECT_EQ(Hud().GetCoins(), 100);
  EXPECT_EQ(context.Settings().GetInt(keys::CritletOpen(41)), 1);
  EXPECT_TRUE(Showing("NewCritletScreen"));
  Press("NewCritletScreen/Card/CloseButton");
  EXPECT_TRUE(Showing("Shop/Screen")) << "the shop comes back after the award";
  // The tab is pressed again so that the check does not depend on which tab the shop comes back
  // with.
  Press("Shop/Screen/Card/Tab1");
  context.StepFrame();
  EXPECT_TRUE(Showing("Shop/Screen/Card/Critlets/Offer41/Owned"));
  EXPECT_FALSE(Showing("Shop/Screen/Card/Critlets/Offer41/Buy"));
}

TEST_F(HudRewardsTest, TheDoubledCoinsOfferGivesACountdownUnderTheLevel) {
  LoadScene();
  ASSERT_TRUE(Showing("ScreenInfo/X2Bonus")) << "the loop scenes make the offer";
  EXPECT_FALSE(Showing("ScreenInfo/X2Timer"));
  Press("ScreenInfo/X2Bonus");
  WatchTheVideo();
  EXPECT_FALSE(Showing("ScreenInfo/X2Bonus"));
  EXPECT_TRUE(Showing("ScreenInfo/X2Timer"));
  // `WatchTheVideo` steps one frame after the reward, so the countdown is already running when its
  // text is read.
  EXPECT_EQ(TextOf("ScreenInfo/X2Timer/Time"), "1:59");
  EXPECT_TRUE(GameManager::Instance().coinsX2);
}

TEST_F(HudRewardsTest, TheBoostWidgetShowsToATeamOfTwoAndOpensTheBoostOffer) {
  context.Settings().SetInt(keys::CritletOpen(2), 1);
  // A team slot stores the species number plus one: 3 is species 2, opened on the line above, just
  // as `LoadScene` stores 1 for species 0.
  context.Settings().SetInt(keys::CritletTeam(1), 3);
  LoadScene();
  ASSERT_TRUE(Showing("ScreenInfo/BoostIcon"));
  Press("ScreenInfo/BoostIcon");
  EXPECT_TRUE(Showing("BoostScreen"));
  EXPECT_FALSE(Showing("ScreenInfo/BoostIcon"));
}

TEST_F(HudRewardsTest, AChestFollowsAWonFightAndPaysItsCoinsAfterTheVideo) {
  LoadScene();
  GameManager::Instance().chestOpen = true;  // the cooldown has run out
  WinAFight();
  Chest* chest = GameManager::Instance().GetChest();
  ASSERT_NE(chest, nullptr) << "no chest after the won fight";
  // The `Ref` reads null once the chest is destroyed, which the raw pointer could not tell; the
  // wait for its end relies on that.
  const Ref<Chest> placed(chest);
  context.StepFrames(5 * 60);  // the fight's own coins land
  // Taken only after the fight's coins are in, because the final check expects exactly `before +
  // amount`.
  const int before = Hud().GetCoins();
  Player().GetTransform().SetPosition(chest->GetTransform().GetPosition());
  ASSERT_GE(context.UpdateUntil(2 * 60, [] { return Showing("ChestScreen"); }), 0) << "no popup";
  const int amount = GameManager::Instance().GetChestCoins();
  EXPECT_EQ(TextOf("ChestScreen/Card/Coins"), "+" + std::to_string(amount) + " Coins");
  EXPECT_FALSE(Showing("ChestScreen/Card/LoseIt")) << "the decline waits";
  Press("ChestScreen/Card/GetCoins");
  WatchTheVideo();
  EXPECT_FALSE(Showing("ChestScreen"));
  // The balance is compared only once the chest is gone, which leaves its coins up to 15 seconds
  // to arrive.
  ASSERT_GE(context.UpdateUntil(15 * 60, [&] { return placed.Get() == nullptr; }), 0) << "the chest never went";
  EXPECT_EQ(Hud().GetCoins(), before + amount);
  EXPECT_FALSE(AdsManager::Instance().openedChest);
}

TEST_F(HudRewardsTest, ADeclinedChestShrinksAwayAndGivesTheFieldBack) {
  LoadScene();
  // Set before the fight, so the win finds the chest allowed.
  GameManager::Instance().chestOpen = true;
  WinAFight();
  Chest* chest = GameManager::Instance().GetChest();
  ASSERT_NE(chest, nullptr);
  const Ref<Chest> placed(chest);
  Player().GetTransform().SetPosition(chest->GetTransform().GetPosition());
  ASSERT_GE(context.UpdateUntil(2 * 60, [] { return Showing("ChestScreen"); }), 0) << "no popup";
  // The decline button shows later than the popup, and `Press` fails on a hidden button, so the
  // test waits up to 4 seconds for it.
  ASSERT_GE(context.UpdateUntil(4 * 60, [] { return Showing("ChestScreen/Card/LoseIt"); }), 0);
  const int before = Hud().GetCoins();
  Press("ChestScreen/Card/LoseIt");
  EXPECT_FALSE(Showing("ChestScreen"));
  EXPECT_TRUE(Player().move);
  ASSERT_GE(context.UpdateUntil(4 * 60, [&] { return placed.Get() == nullptr; }), 0) << "the chest never went";
  EXPECT_FALSE(Hud().UIActive());
  EXPECT_EQ(Hud().GetCoins(), before);
}

}  // namespace
