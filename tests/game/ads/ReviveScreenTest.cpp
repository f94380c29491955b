/*
 * Opens the revive screen through the HUD in a simulated scene and checks its coin label, its
 * delayed decline button, its rewarded video and the way out by declining. Each test builds its
 * own GameTestContext and AdsScene and calls StartWithVideo before the screen opens. Time moves in
 * simulated frames, 60 to the second, so delays can be checked as exact frame counts.
 */
#include <gtest/gtest.h>

#include "tests/game/ads/AdsScene.h"
#include "tests/fixtures/TableCases.h"

namespace {

using namespace critlets;
using ads_test::AdsScene;
using ads_test::FramesToReach;
using testing_support::GameTestContext;

// The label is the lost share of the coins with the fraction dropped: 1234 x 0.3 = 370.2 shows
// 370, and 999 x 0.5 = 499.5 shows 499, not 500.
struct LabelCase {
  const char* name;
  int coins;
  float lostPercent;
  const char* label;
};

class ReviveLabelTest : public ::testing::TestWithParam<LabelCase> {};

TEST_P(ReviveLabelTest, TheLabelShowsTheCoinsAtStakeAndTheDeclineWaits) {
  GameTestContext context;
  AdsScene scene(context);
  scene.creatures.adsConfig->coinsLostPercent = GetParam().lostPercent;
  scene.StartWithVideo();
  scene.creatures.hud->GetCoins(GetParam().coins);
  scene.creatures.hud->ReviveScreenActive(true);
  EXPECT_EQ(scene.reviveCoins->GetText(), GetParam().label);
  EXPECT_FALSE(scene.reviveDecline->ActiveSelf());
  EXPECT_EQ(context.UpdateUntil(600, [&] { return scene.reviveDecline->ActiveSelf(); }), FramesToReach(3));
}

INSTANTIATE_TEST_SUITE_P(Coins, ReviveLabelTest,
                         ::testing::Values(LabelCase{"ThirtyPercentOf1234", 1234, 0.3f, "370 Coins?"},
                                           LabelCase{"HalfOf999", 999, 0.5f, "499 Coins?"},
                                           LabelCase{"NoCoins", 0, 0.3f, "0 Coins?"}),
                         testing_support::CaseName);

TEST(ReviveScreenTest, EveryOpeningWaitsAgainBeforeTheDecline) {
  GameTestContext context;
  AdsScene scene(context);
  scene.StartWithVideo();
  scene.creatures.hud->ReviveScreenActive(true);
  // Four seconds outlast the 3 s wait, so the decline is showing when the screen closes; reopening
  // must hide it again.
  scene.Wait(4);
  ASSERT_TRUE(scene.reviveDecline->ActiveSelf());
  scene.creatures.hud->ReviveScreenActive(false);
  scene.creatures.hud->ReviveScreenActive(true);
  EXPECT_FALSE(scene.reviveDecline->ActiveSelf());
  EXPECT_TRUE(scene.revive->waitLoseIt);
}

TEST(ReviveScreenTest, TheReviveVideoBringsTheTeamBackAndClosesTheScreen) {
  GameTestContext context;
  AdsScene scene(context);
  scene.creatures.Slots({0, 1, -1});
  scene.StartWithVideo();
  // Both filled slots are down; slot 2 holds no Critlet.
  scene.creatures.roster->CritletInSlot(0)->hp = 0;
  scene.creatures.roster->CritletInSlot(1)->hp = 0;
  scene.creatures.hud->ReviveScreenActive(true);
  scene.WatchFor("revive_losescreen", &scene.revive->GetGameObject());
  EXPECT_FALSE(scene.creatures.hud->CheckReviveScreen());
  for (int slot : {0, 1}) {
    const Critlet* back = scene.creatures.roster->CritletInSlot(slot);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->hp, back->fullHp);
  }
  // One video counts as one continue, though it revived two Critlets.
  EXPECT_EQ(scene.creatures.game->GetAllContinue(), 1);
}

TEST(ReviveScreenTest, TheReviveButtonAsksForTheVideoWithItsScreen) {
  GameTestContext context;
  AdsScene scene(context);
  scene.StartWithVideo();
  scene.creatures.hud->ReviveScreenActive(true);
  scene.revive->ReviveButton();
  scene.Wait(AdsManager::kShowDelay);
  EXPECT_EQ(scene.Reports("video_ads_started"), std::vector<std::string>{"rewarded revive_losescreen start"});
}

TEST(ReviveScreenTest, DecliningClosesTheScreenAndRestartsTheLevelTwoSecondsLater) {
  GameTestContext context;
  AdsScene scene(context);
  scene.StartWithVideo();
  scene.creatures.hud->ReviveScreenActive(true);
  scene.Wait(3.5);
  scene.revive->LoseCoins();
  EXPECT_FALSE(scene.creatures.hud->CheckReviveScreen());
  const auto losses = [&] {
    int count = 0;
    for (const auto& event : context.Analytics().events) {
      if (event.name != "level_finish") continue;
      // The && tests the key first, so std::get<std::string> is not tried on parameters of another
      // type, where it would throw.
      for (const auto& [key, value] : event.params) count += key == "result" && std::get<std::string>(value) == "lose";
    }
    return count;
  };
  // Two seconds are 120 frames; the 300 passed in is just the limit of the search.
  EXPECT_EQ(context.UpdateUntil(300, [&] { return losses() == 1; }), 120);
}

}  // namespace
