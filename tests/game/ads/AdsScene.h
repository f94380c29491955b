// A small level for advert tests: the creature scene (26 species, 18 to 25 single-form), the ad
// coordinator with its client template, the ad screens on the HUD, and a scripted ad service with
// recording attribution and social services installed in place of the real ones.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/ads/AdBreak.h"
#include "game/ads/AdsManager.h"
#include "game/ads/BoostMenu.h"
#include "game/ads/Mediax.h"
#include "game/ads/ReviveScreen.h"
#include "game/progression/CritletMenu.h"
#include "game/progression/ShowCritletMenu.h"
#include "game/rewards/ChestMenu.h"
#include "services/Services.h"
#include "services/ads/ScriptedAdMediation.h"
#include "services/attribution/LocalAttribution.h"
#include "services/social/LocalSocial.h"
#include "tests/game/creatures/CreatureScene.h"

namespace ads_test {

using namespace critlets;

inline constexpr int kSpecies = 26;
inline const std::vector<int> kSingleForm{18, 19, 20, 21, 22, 23, 24, 25};

/// Frames until a float clock stepped by 1/60 s reaches `seconds`, as the game's counters add up.
inline int FramesToReach(float seconds) {
  const float dt = static_cast<float>(1.0 / 60.0);
  float clock = 0;
  int frames = 0;
  while (clock < seconds) {
    clock += dt;
    ++frames;
  }
  return frames;
}

/// Test keys; real ones come from the environment of a build's owner.
inline services::ServiceKeys TestKeys() {
  services::ServiceKeys keys;
  keys.adSdkKey = "sdk-key-0123456789";
  keys.androidUnits = {"rewarded-unit", "inter-unit", "banner-unit"};
  keys.attributionKey = "AbCdEfGhIjKlMnOpQrStUv";
  keys.storeId = "1234567890";
  return keys;
}

class AdsScene {
 public:
  explicit AdsScene(testing_support::GameTestContext& context)
      : ctx(context), creatures(context, kSpecies, kSingleForm) {
    services::Services::SetAds(&sdk);
    services::Services::SetAttribution(&attribution);
    services::Services::SetSocial(&social);
    services::Services::SetKeys(TestKeys());
    creatures.adsConfig->coinsLostPercent = 0.3f;
    creatures.adsConfig->loseItTimer = 3;
    creatures.adsConfig->boostLevel = 5;
    creatures.adsConfig->breakReward = 50;
    creatures.adsConfig->x2BonusTime = 120;

    GameObject& client = ctx.CreateTemplate("Mediax");
    client.AddComponent<Mediax>();
    ads = &ctx.Add<AdsManager>("AdsManager");
    ads->_mediaxTemplate = Template{Ref<GameObject>(&client)};

    UIManager& hud = *creatures.hud;
    revive = &Screen<ReviveScreen>("ReviveScreen");
    reviveCoins = &ctx.Add<Text>("Coins", &revive->GetTransform());
    reviveDecline = &ctx.Create("Decline", &revive->GetTransform());
    revive->coinsText = reviveCoins;
    revive->button = reviveDecline;
    hud.reviveScreen = revive;

    boost = &Screen<BoostMenu>("BoostScreen");
    boost->topLevelText = &ctx.Add<Text>("TopLevel", &boost->GetTransform());
    boost->currentLevel = &ctx.Add<Text>("Current", &boost->GetTransform());
    boost->nextLevel = &ctx.Add<Text>("Next", &boost->GetTransform());
    boost->critletPos = &ctx.Create("ModelSpot", &boost->GetTransform()).GetTransform();
    hud.boostMenu = boost;

    adBreak = &ctx.Add<AdBreak>("AdBreak");
    breakPanel = &ctx.Create("BreakPanel", &adBreak->GetTransform());
    breakPanel->SetActive(false);
    breakGift = &ctx.Create("Gift", &adBreak->GetTransform());
    breakText = &ctx.Add<Text>("GiftText", &adBreak->GetTransform());
    adBreak->screen = breakPanel;
    adBreak->button = breakGift;
    adBreak->text = breakText;
    hud.adBreak = adBreak;

    critletMenu = &Screen<CritletMenu>("CritletMenu");
    hud.critletMenu = critletMenu;
    chest = &Screen<ChestMenu>("ChestScreen");
    hud.chestMenu = chest;
    evolution = &Screen<ShowCritletMenu>("EvolutionScreen");
    hud.evolutionMenu = evolution;
  }
  ~AdsScene() {
    services::Services::SetAds(nullptr);
    services::Services::SetAttribution(nullptr);
    services::Services::SetSocial(nullptr);
    services::Services::SetKeys({});
    Log::ClearSecrets();
  }
  AdsScene(const AdsScene&) = delete;
  AdsScene& operator=(const AdsScene&) = delete;

  /// The scene runs, the service comes up and a rewarded video is loaded. The first second passes,
  /// so the HUD's start-up closing of screens is behind us.
  void StartWithVideo(bool videoReady = true) {
    ctx.Start();
    sdk.FinishInitialization();
    if (videoReady) sdk.LoadRewarded();
    ctx.StepFrames(60);
  }
  [[nodiscard]] Mediax& Client() const { return *AdsManager::GetMediax(); }
  /// Steps the frames of `seconds` of game time.
  void Wait(double seconds) { ctx.StepFrames(static_cast<int>(seconds * 60.0 + 0.5)); }
  /// A request, its 0.2 s, and the video watched to the end.
  void WatchFor(const std::string& placement, GameObject* screen = nullptr) {
    ads->ShowRewardedVideo(placement, screen);
    Wait(AdsManager::kShowDelay);
    sdk.WatchRewarded();
    sdk.LoadRewarded();
  }
  /// Events of one name, by their "placement" and "result" values.
  [[nodiscard]] std::vector<std::string> Reports(const std::string& name) const {
    std::vector<std::string> found;
    for (const auto& event : ctx.Analytics().events) {
      if (event.kind != "event" || event.name != name) continue;
      std::string line;
      for (const auto& [key, value] : event.params) {
        if (key == "ad_type" || key == "placement" || key == "result") line += (line.empty() ? "" : " ") + std::get<std::string>(value);
      }
      found.push_back(line);
    }
    return found;
  }

  testing_support::GameTestContext& ctx;
  services::ScriptedAdMediation sdk;
  services::LocalAttribution attribution;
  services::LocalSocial social;
  creature_test::CreatureScene creatures;
  AdsManager* ads = nullptr;
  ReviveScreen* revive = nullptr;
  Text* reviveCoins = nullptr;
  GameObject* reviveDecline = nullptr;
  BoostMenu* boost = nullptr;
  AdBreak* adBreak = nullptr;
  GameObject* breakPanel = nullptr;
  GameObject* breakGift = nullptr;
  Text* breakText = nullptr;
  CritletMenu* critletMenu = nullptr;
  ChestMenu* chest = nullptr;
  ShowCritletMenu* evolution = nullptr;

 private:
  template <class T>
  T& Screen(std::string name) {
    T& screen = ctx.Add<T>(std::move(name));
    screen.GetGameObject().SetActive(false);
    return screen;
  }
};

}  // namespace ads_test
