// The ad screens of the real HUD in a real loop scene: a defeated team gets the revive offer, whose
// video brings it back and whose decline costs coins and restarts; the boost icon, the heal widget
// and the ad-break panel do what their buttons say. Adverts come from the scripted ad service.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdBreak.h"
#include "game/ads/AdsManager.h"
#include "game/ads/BoostMenu.h"
#include "game/ads/ReviveScreen.h"
#include "game/core/AdsConfig.h"
#include "game/core/GameManager.h"
#include "game/core/StoredKeys.h"
#include "game/creatures/Critlet.h"
#include "game/creatures/CritletManager.h"
#include "game/creatures/EnemySpawn.h"
#include "game/creatures/CritletSpawn.h"
#include "game/ui/UIManager.h"
#include "game/world/Character.h"
#include "services/Services.h"
#include "services/ads/ScriptedAdMediation.h"
#include "services/attribution/LocalAttribution.h"
#include "services/social/LocalSocial.h"
#include "tests/game/content/LoopScene.h"

namespace {

using namespace critlets;
using content_test::LoopSceneTest;

class HudAdScreensTest : public LoopSceneTest {
 protected:
  void LoadForest(int difficulty = 1) { LoadScene(kForest, difficulty); }
  /// A lone level-1 Critlet against a group twelve difficulty steps up: the team falls.
  void Defeat() {
    LoadForest(12);
    WalkIntoAFight();
    ASSERT_GE(context.UpdateUntil(60 * 60, [] { return UIManager::Instance().CheckReviveScreen(); }), 0)
        << "the team never fell, or the revive screen never opened";
  }
  static bool TeamStanding() {
    const Critlet* first = CritletManager::Instance().CritletInSlot(0);
    return first && first->hp == first->fullHp;
  }
};

TEST_F(HudAdScreensTest, ADefeatedTeamGetsTheReviveOfferWithTheCoinsAtStake) {
  Defeat();
  EXPECT_EQ(TextOf("ReviveScreen/Card/Coins"), "300 Coins?");  // 30 % of 1000
  EXPECT_TRUE(HudObject("ReviveScreen/Card/ReviveButton").ActiveInHierarchy()) << "the video is offered at once";
  EXPECT_FALSE(HudObject("ReviveScreen/Card/LoseIt").ActiveSelf()) << "the decline waits";
  EXPECT_FALSE(Player().move) << "the player is held while the team is down";
  const int frames = context.UpdateUntil(60 * 5, [] { return HudObject("ReviveScreen/Card/LoseIt").ActiveSelf(); });
  // loseItTimer seconds, give or take the frame the screen opened in.
  EXPECT_NEAR(frames, AdsConfig::Instance().loseItTimer * 60, 1) << "the decline came at the wrong time";
}

TEST_F(HudAdScreensTest, DecliningTheReviveLosesTheCoinsAndRestartsTheLevel) {
  Defeat();
  context.StepFrames(60 * 4);
  Press("ReviveScreen/Card/LoseIt");
  context.StepFrame();
  EXPECT_FALSE(Hud().CheckReviveScreen());
  EXPECT_EQ(Hud().GetCoins(), kStartCoins - 300);
  EXPECT_EQ(context.Settings().GetInt(keys::kCoins), kStartCoins - 300) << "the loss is stored";
  ASSERT_GE(context.UpdateUntil(60 * 3, [] { return Player().GetTransform().GetPosition() == Player().startPos; }), 0)
      << "the player was not put back at the start";
  EXPECT_TRUE(Player().move);
  EXPECT_GE(context.UpdateUntil(60, TeamStanding), 0) << "the team did not come back whole";
}

TEST_F(HudAdScreensTest, TheReviveVideoBringsTheTeamBackWithoutCostingCoins) {
  Defeat();
  Press("ReviveScreen/Card/ReviveButton");
  WatchTheVideo();
  EXPECT_FALSE(Hud().CheckReviveScreen());
  // The fallen body finishes its fall first: the team is back at full once it is gone.
  EXPECT_GE(context.UpdateUntil(90, TeamStanding), 0) << "the team did not come back whole";
  EXPECT_TRUE(Player().move);
  EXPECT_EQ(Hud().GetCoins(), kStartCoins);
  EXPECT_EQ(GameManager::Instance().GetAllContinue(), 1);
}

// With no video to show, the revive button is greyed out, says why, and ignores presses; the restart
// is offered at once. Once a video is there the button works again.
TEST_F(HudAdScreensTest, WithNoVideoTheReviveButtonSaysWhyAndTheRestartIsOfferedAtOnce) {
  const struct {
    const char* name;
    std::function<void(services::ScriptedAdMediation&)> make;
    const char* reason;
  } cases[] = {
      {"still loading", [](services::ScriptedAdMediation& ads) { ads.rewardedReady = false; }, "Loading a video..."},
      {"no fill",
       [](services::ScriptedAdMediation& ads) {
         ads.rewardedReady = false;
         ads.Rewarded.LoadFailed.Raise(ads.rewardedUnit, services::AdError{204, "no fill"});
       },
       "No video right now"},
      {"offline", [](services::ScriptedAdMediation&) { Application::SetInternetReachable(false); }, "No internet connection"},
  };
  Defeat();
  const int shows = sdk.Count("ShowRewardedAd");
  const Color ready = HudObject("ReviveScreen/Card/ReviveButton").GetComponent<Image>()->color;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.make(sdk);
    UIManager::Instance().ReviveScreenActive(true);  // it opens anew in this state
    context.StepFrame();
    const Button& revive = *HudObject("ReviveScreen/Card/ReviveButton").GetComponent<Button>();
    EXPECT_FALSE(revive.IsInteractable());
    EXPECT_NE(revive.GetComponent<Image>()->color, ready) << "not greyed out";
    EXPECT_TRUE(HudObject("ReviveScreen/Card/Reason").ActiveInHierarchy());
    EXPECT_EQ(TextOf("ReviveScreen/Card/Reason"), c.reason);
    EXPECT_TRUE(HudObject("ReviveScreen/Card/LoseIt").ActiveSelf()) << "the restart waits for nothing";
    HudObject("ReviveScreen/Card/ReviveButton").GetComponent<Button>()->Click();
    context.StepFrames(20);
    EXPECT_EQ(sdk.Count("ShowRewardedAd"), shows) << "a greyed button asked for a video";
    Application::SetInternetReachable(true);
  }
  sdk.LoadRewarded();
  context.StepFrame();
  EXPECT_TRUE(HudObject("ReviveScreen/Card/ReviveButton").GetComponent<Button>()->IsInteractable());
  EXPECT_EQ(HudObject("ReviveScreen/Card/ReviveButton").GetComponent<Image>()->color, ready);
  EXPECT_FALSE(HudObject("ReviveScreen/Card/Reason").ActiveSelf());
}

TEST_F(HudAdScreensTest, TheBoostIconOpensTheOfferAndItsVideoBoostsTheWeakestSpecies) {
  context.Settings().SetInt(keys::CritletOpen(2), 1);
  context.Settings().SetInt(keys::CritletTeam(1), 3);  // the widget shows to a team of two
  LoadForest();
  ASSERT_TRUE(HudObject("ScreenInfo/BoostIcon").ActiveSelf());
  Press("ScreenInfo/BoostIcon");
  ASSERT_TRUE(HudObject("BoostScreen").ActiveSelf());
  EXPECT_FALSE(HudObject("ScreenInfo/BoostIcon").ActiveSelf());
  EXPECT_FALSE(Player().move);
  EXPECT_EQ(TextOf("BoostScreen/Card/TopLevel"), "+5 Levels");
  EXPECT_EQ(TextOf("BoostScreen/Card/Levels/Current"), "1");
  EXPECT_EQ(TextOf("BoostScreen/Card/Levels/Next"), "6");
  const BoostMenu* boost = Hud().boostMenu.Get();
  ASSERT_NE(boost->critlet.Get(), nullptr) << "no preview model";
  EXPECT_TRUE(boost->critlet->GetTransform().IsChildOf(HudObject("BoostScreen/Card/Stage/Model").GetTransform()));

  Press("BoostScreen/Card/WatchButton");
  WatchTheVideo();
  EXPECT_EQ(context.Settings().GetInt(keys::CritletLevel(0)), 6);
  EXPECT_FALSE(HudObject("BoostScreen").ActiveSelf());
  EXPECT_TRUE(HudObject("EvolutionScreen").ActiveSelf()) << "level 6 is the second form";
}

TEST_F(HudAdScreensTest, TheHealWidgetShowsWhenTheTeamIsHurtAndItsVideoHealsIt) {
  LoadForest(6);
  WalkIntoAFight();
  ASSERT_GE(context.UpdateUntil(60 * 60, [] { return HudObject("ScreenInfo/HealWidget").ActiveSelf(); }), 0)
      << "the heal widget never showed";
  ASSERT_FALSE(TeamStanding());
  Press("ScreenInfo/HealWidget");
  WatchTheVideo();
  EXPECT_TRUE(TeamStanding());
}

TEST_F(HudAdScreensTest, TheAdBreakShowsItsGiftAndPaysItOnce) {
  LoadForest();
  AdBreak* adBreak = Hud().adBreak.Get();
  ASSERT_NE(adBreak, nullptr);
  adBreak->Show();  // what the ad client does a second before an interstitial
  EXPECT_TRUE(HudObject("AdBreak/Screen").ActiveInHierarchy());
  EXPECT_TRUE(Hud().UIActive()) << "the field pauses";
  EXPECT_EQ(TextOf("AdBreak/Screen/Card/Reward/Amount"), "+50");
  EXPECT_FALSE(HudObject("AdBreak/Screen/Card/Gift").ActiveSelf());
  Press("AdBreak/Screen/Card/ContinueButton");
  Press("AdBreak/Screen/Card/Gift");
  EXPECT_FALSE(HudObject("AdBreak/Screen").ActiveSelf());
  EXPECT_FALSE(Hud().UIActive());
  const int gift = AdsConfig::Instance().breakReward;
  EXPECT_GE(context.UpdateUntil(60 * 10, [&] { return Hud().GetCoins() == kStartCoins + gift; }), 0)
      << "the gift's coins never arrived";
  context.StepFrames(60 * 2);  // the continue button's own collection comes to nothing
  EXPECT_EQ(Hud().GetCoins(), kStartCoins + gift);
}

}  // namespace
