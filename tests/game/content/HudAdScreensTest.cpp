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
#include "tests/fixtures/GameTestContext.h"

namespace {

using namespace critlets;
using testing_support::GameTestContext;

constexpr int kForest = 3;        // the first loop scene
constexpr int kStartCoins = 1000;

services::ServiceKeys TestKeys() {
  services::ServiceKeys keys;
  keys.adSdkKey = "sdk-key-0123456789";
  keys.androidUnits = {"rewarded-unit", "inter-unit", "banner-unit"};
  return keys;
}

class HudAdScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    services::Services::SetAds(&sdk);
    services::Services::SetAttribution(&attribution);
    services::Services::SetSocial(&social);
    services::Services::SetKeys(TestKeys());
    library = std::make_unique<ContentLibrary>(context.GetEngine());
    ASSERT_TRUE(library->Load(std::filesystem::path(CRITLETS_SOURCE_DIR) / "content"))
        << library->Errors().front().ToString();
    ContentLibrary::SetCurrent(library.get());
  }
  void TearDown() override {
    ContentLibrary::SetCurrent(nullptr);
    services::Services::SetAds(nullptr);
    services::Services::SetAttribution(nullptr);
    services::Services::SetSocial(nullptr);
    services::Services::SetKeys({});
    Log::ClearSecrets();
  }

  /// Forest with a player who owns species 0 (in slot 0) and `kStartCoins`; the ad service is up
  /// with a video ready and the HUD's start-up checks are behind us.
  void LoadForest(int difficulty = 1) {
    context.Settings().SetInt(keys::CritletOpen(0), 1);
    context.Settings().SetInt(keys::CritletTeam(0), 1);
    context.Settings().SetInt(keys::kCoins, kStartCoins);
    context.Settings().SetInt(keys::kDifficult, difficulty);
    ContentErrors errors;
    context.GetEngine().LoadSceneNow(library->SceneName(kForest), kForest,
                                     [&](Scene& scene) { library->BuildScene(kForest, scene, errors); });
    ASSERT_TRUE(errors.empty()) << errors.front().ToString();
    sdk.FinishInitialization();
    sdk.LoadRewarded();
    context.StepFrames(60);
    ASSERT_NE(CritletManager::Instance().CritletInSlot(0), nullptr);
  }
  /// Walks the player up to the first wild group of the scene; the fight starts.
  void WalkIntoAFight() {
    EnemySpawn* group = nullptr;
    for (EnemySpawn* spawn : FindObjectsOfType<EnemySpawn>(false)) {
      if (!spawn->GetComponent<CritletSpawn>()) group = group ? group : spawn;
    }
    ASSERT_NE(group, nullptr);
    Player().GetTransform().SetPosition(group->GetTransform().GetPosition() + glm::vec3(0, 0, -3));
    ASSERT_GE(context.UpdateUntil(120, [] { return GameManager::Instance().attack; }), 0) << "no fight started";
  }
  /// A lone level-1 Critlet against a group twelve difficulty steps up: the team falls.
  void Defeat() {
    LoadForest(12);
    WalkIntoAFight();
    ASSERT_GE(context.UpdateUntil(60 * 60, [] { return UIManager::Instance().CheckReviveScreen(); }), 0)
        << "the team never fell, or the revive screen never opened";
  }

  static Character& Player() { return *GameManager::Instance().GetCharacter(); }
  static UIManager& Hud() { return UIManager::Instance(); }
  static GameObject& HudObject(const std::string& path) {
    Transform* found = Hud().GetTransform().Find(path);
    EXPECT_NE(found, nullptr) << path << " is not on the HUD";
    return found->GetGameObject();
  }
  static std::string TextOf(const std::string& path) { return HudObject(path).GetComponent<Text>()->GetText(); }
  /// Presses a shown button as a player does.
  static void Press(const std::string& path) {
    GameObject& pressed = HudObject(path);
    ASSERT_TRUE(pressed.ActiveInHierarchy()) << path << " is not on screen";
    Button* button = pressed.GetComponent<Button>();
    ASSERT_NE(button, nullptr) << path << " is not a button";
    button->Click();
  }
  /// The request's 0.2 s pass, the video shows and is watched to the end.
  void WatchTheVideo() {
    const int shown = sdk.Count("ShowRewardedAd");
    context.StepFrames(13);
    ASSERT_EQ(sdk.Count("ShowRewardedAd"), shown + 1) << "no video was shown";
    sdk.WatchRewarded();
    sdk.LoadRewarded();
    context.StepFrame();
  }
  static bool TeamStanding() {
    const Critlet* first = CritletManager::Instance().CritletInSlot(0);
    return first && first->hp == first->fullHp;
  }

  GameTestContext context;
  services::ScriptedAdMediation sdk;
  services::LocalAttribution attribution;
  services::LocalSocial social;
  std::unique_ptr<ContentLibrary> library;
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
  LoadForest();
  // The widget's timed offer is not built yet: show it as the offer will.
  HudObject("ScreenInfo/BoostIcon").SetActive(true);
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
