// A real loop scene of the game's content for HUD tests: Forest with a player who owns species 0 (in
// slot 0) and some coins, the scripted ad service up with a video ready, and helpers that find HUD
// objects by path and press buttons as a player does.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/StoredKeys.h"
#include "game/creatures/CritletManager.h"
#include "game/creatures/CritletSpawn.h"
#include "game/creatures/EnemySpawn.h"
#include "game/ui/UIManager.h"
#include "game/world/Character.h"
#include "services/Services.h"
#include "services/ads/ScriptedAdMediation.h"
#include "services/attribution/LocalAttribution.h"
#include "services/social/LocalSocial.h"
#include "tests/fixtures/GameTestContext.h"

namespace content_test {

using namespace critlets;

class LoopSceneTest : public ::testing::Test {
 protected:
  static constexpr int kForest = 3;        // the first loop scene
  static constexpr int kStartCoins = 1000;

  void SetUp() override {
    services::ServiceKeys keys;
    keys.adSdkKey = "sdk-key-0123456789";
    keys.androidUnits = {"rewarded-unit", "inter-unit", "banner-unit"};
    services::Services::SetAds(&sdk);
    services::Services::SetAttribution(&attribution);
    services::Services::SetSocial(&social);
    services::Services::SetKeys(keys);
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

  /// The scene with a player who owns species 0 (in slot 0), has made a first upgrade (the tutorial
  /// stays away unless the test stored otherwise) and `kStartCoins` unless the test stored other
  /// coins; the ad service is up with a video ready and the HUD's start-up checks are behind us.
  void LoadScene(int buildIndex = kForest, int difficulty = 1) {
    SettingsStore& settings = context.Settings();
    settings.SetInt(keys::CritletOpen(0), 1);
    settings.SetInt(keys::CritletTeam(0), 1);
    if (!settings.HasKey(keys::kUpgrade)) settings.SetInt(keys::kUpgrade, 1);
    if (!settings.HasKey(keys::kCoins)) settings.SetInt(keys::kCoins, kStartCoins);
    settings.SetInt(keys::kDifficult, difficulty);
    ContentErrors errors;
    context.GetEngine().LoadSceneNow(library->SceneName(buildIndex), buildIndex,
                                     [&](Scene& scene) { library->BuildScene(buildIndex, scene, errors); });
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

  static Character& Player() { return *GameManager::Instance().GetCharacter(); }
  static UIManager& Hud() { return UIManager::Instance(); }
  static GameObject& HudObject(const std::string& path) {
    Transform* found = Hud().GetTransform().Find(path);
    EXPECT_NE(found, nullptr) << path << " is not on the HUD";
    return found->GetGameObject();
  }
  static bool Showing(const std::string& path) { return HudObject(path).ActiveInHierarchy(); }
  static std::string TextOf(const std::string& path) { return HudObject(path).GetComponent<Text>()->GetText(); }
  /// Presses a shown button as a player does.
  static void Press(const std::string& path) {
    GameObject& pressed = HudObject(path);
    ASSERT_TRUE(pressed.ActiveInHierarchy()) << path << " is not on screen";
    Button* button = pressed.GetComponent<Button>();
    ASSERT_NE(button, nullptr) << path << " is not a button";
    ASSERT_TRUE(button->IsInteractable()) << path << " cannot be pressed";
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

  testing_support::GameTestContext context;
  services::ScriptedAdMediation sdk;
  services::LocalAttribution attribution;
  services::LocalSocial social;
  std::unique_ptr<ContentLibrary> library;
};

}  // namespace content_test
