/*
 * Checks the ad break's gift text, its delayed close and its single payout, which is read from the
 * coin bursts left in the scene.
 */
#include <gtest/gtest.h>

#include "game/world/CoinsSpawner.h"
#include "tests/game/ads/AdsScene.h"

namespace {

using namespace critlets;
using ads_test::AdsScene;
using testing_support::GameTestContext;

// One amount per CoinsSpawner in the scene, so a double payout shows up as a second entry.
std::vector<int> Bursts() {
  std::vector<int> amounts;
  for (const CoinsSpawner* burst : FindObjectsOfType<CoinsSpawner>()) amounts.push_back(burst->Amount());
  return amounts;
}

class AdBreakTest : public ::testing::Test {
 protected:
  // The burst template is set before the scene starts.
  void SetUp() override {
    GameObject& burst = context.CreateTemplate("CoinBurst");
    burst.AddComponent<CoinsSpawner>();
    scene.creatures.game->coinsSpawnerTemplate = Template{Ref<GameObject>(&burst)};
    scene.StartWithVideo();
  }
  GameTestContext context;
  AdsScene scene{context};
};

TEST_F(AdBreakTest, TheGiftShowsItsSizeAndItsButtonWaits) {
  EXPECT_EQ(scene.breakText->GetText(), "+50");
  EXPECT_FALSE(scene.breakGift->ActiveSelf());
  EXPECT_FALSE(scene.breakPanel->ActiveSelf());
}

TEST_F(AdBreakTest, TheGiftButtonClosesThePanelASecondLaterAndPaysTheGift) {
  scene.adBreak->Show();
  EXPECT_TRUE(scene.creatures.hud->UIActive()) << "the break pauses the field";
  scene.adBreak->ShowButton();
  EXPECT_TRUE(scene.breakGift->ActiveSelf());
  // UpdateUntil gives up after 120 frames; the panel must close at frame 60, one second at 60
  // frames per second.
  EXPECT_EQ(context.UpdateUntil(120, [&] { return !scene.breakPanel->ActiveSelf(); }), 60);
  EXPECT_FALSE(scene.breakGift->ActiveSelf());
  EXPECT_EQ(Bursts(), std::vector<int>{50});
}

// The first Hide finds no open panel and pays nothing, the second pays 50, the third nothing
// again.
TEST_F(AdBreakTest, AClosedPanelPaysNothing) {
  scene.adBreak->Hide();
  scene.adBreak->Show();
  scene.adBreak->Hide();
  scene.adBreak->Hide();
  EXPECT_EQ(Bursts(), std::vector<int>{50}) << "one gift per break";
}

}  // namespace
