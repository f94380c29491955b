#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/Application.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/ads/Mediax.h"
#include "game/core/Config.h"
#include "game/core/LoadingScreen.h"
#include "game/core/StoredKeys.h"
#include "game/shopisland/ShopManager.h"
#include "game/ui/UIManager.h"
#include "services/Services.h"
#include "services/ads/ScriptedAdMediation.h"
#include "tests/fixtures/GameTestContext.h"
#include "tests/game/core/LevelBuild.h"

namespace {

using namespace critlets;
using level_test::LevelBuild;
using testing_support::GameTestContext;

constexpr float kFrameTime = static_cast<float>(1.0 / 60.0);
constexpr int kResumedScene = 4;

/// Frames until a timer advanced by the frame time, as the loading screen's is, first reaches
/// `seconds` (or, with `strictly`, first passes it).
int FramesUntil(float seconds, bool strictly = false) {
  float timer = 0;
  int frames = 0;
  while (strictly ? timer <= seconds : timer < seconds) {
    timer += kFrameTime;
    ++frames;
  }
  return frames;
}
/// The same timer after a number of frames.
float TimerAfter(int frames) {
  float timer = 0;
  for (int i = 0; i < frames; ++i) timer += kFrameTime;
  return timer;
}

/// The start scene with its loading screen: bar, percent label and the interface layer, a HUD
/// that knows the shop, and a build whose stored scene is 4.
class LoadingScreenTest : public ::testing::Test {
 protected:
  void Open(bool loadingActive, float minDuration, float maxDuration, bool connection) {
    Application::SetInternetReachable(connection);
    build.Open(0, [&](Scene& scene) {
      Config& config = scene.CreateObject("Config").AddComponent<Config>();
      config.loadingActive = loadingActive;
      config.loadingMinDuration = minDuration;
      config.loadingMaxDuration = maxDuration;
      ads = &scene.CreateObject("AdsManager").AddComponent<AdsManager>();
      ads->_mediaxTemplate = Template{Ref<GameObject>(clientTemplate)};
      UIManager& ui = scene.CreateObject("HUD").AddComponent<UIManager>();
      shop = &scene.CreateObject("Shop").AddComponent<ShopManager>();
      ui.shopManager = shop;
      canvas = &scene.CreateObject("Canvas");
      GameObject& panel = scene.CreateObject("LoadingScreen");
      loading = &panel.AddComponent<LoadingScreen>();
      bar = &scene.CreateObject("Fill", &panel.GetTransform()).AddComponent<Image>();
      bar->fillAmount = 0.5f;  // the scene's look before the screen runs
      label = &scene.CreateObject("Percent", &panel.GetTransform()).AddComponent<Text>();
      loading->loadingFill = bar;
      loading->perText = label;
      loading->canvas = canvas;
    });
  }
  void OwnSpeciesZero() { context.Settings().SetInt(keys::CritletOpen(0), 1); }
  /// The scripted ad service finishes starting and loads an interstitial.
  void MakeAnAdvertReady() {
    sdk.FinishInitialization();
    sdk.LoadInterstitialAd();
  }
  /// Steps until the stored scene is loaded; every frame's fill before that is kept. An advert
  /// becomes ready at the end of frame `advertAtFrame` (0: never).
  int RunUntilHandOver(int maxFrames, int advertAtFrame = 0) {
    const Ref<Image> fill(bar);
    for (int frames = 1; frames <= maxFrames; ++frames) {
      context.StepFrame();
      if (LevelBuild::Active() == kResumedScene) return frames;
      fills.push_back(fill->fillAmount);
      if (frames == advertAtFrame) MakeAnAdvertReady();
    }
    return -1;
  }

  GameTestContext context;
  LevelBuild build{context, 5};
  AdsManager* ads = nullptr;
  ShopManager* shop = nullptr;
  GameObject* canvas = nullptr;
  LoadingScreen* loading = nullptr;
  Image* bar = nullptr;
  Text* label = nullptr;
  std::vector<float> fills;  // fill at the end of frame 1, 2, ...

  void SetUp() override {
    context.Settings().SetInt(keys::kLevelNumber, kResumedScene);
    services::Services::SetAds(&sdk);
    clientTemplate = &context.CreateTemplate("Mediax");
    clientTemplate->AddComponent<Mediax>();
  }
  void TearDown() override { services::Services::SetAds(nullptr); }

  services::ScriptedAdMediation sdk;
  GameObject* clientTemplate = nullptr;
};

struct LoadingProgressCase {
  const char* name;
  bool connection;
  float minDuration;   // D
  float maxDuration;   // M
  int advertAtFrame;   // the frame after which an advert is ready; 0 for none
  int waitFrames;      // frames of the first phase, the last of which leaves it
  float share;         // fill = timer / (D + share) while waiting
  float reached;       // about the fill at the end of the wait
  bool closes;         // the bar then closes towards full over 1 s
};

class LoadingProgressTest : public LoadingScreenTest, public ::testing::WithParamInterface<LoadingProgressCase> {};

TEST_P(LoadingProgressTest, TheBarRunsThenHandsOverToTheStoredScene) {
  const LoadingProgressCase& c = GetParam();
  OwnSpeciesZero();
  Open(true, c.minDuration, c.maxDuration, c.connection);
  EXPECT_FALSE(canvas->ActiveSelf()) << "the interface layer hides while the progress shows";
  const int closing = c.closes ? FramesUntil(LoadingScreen::kClosingSeconds) : 0;
  ASSERT_EQ(RunUntilHandOver(1000, c.advertAtFrame), c.waitFrames + closing);
  // While waiting the fill follows the timer; the frame that leaves the wait keeps the last fill.
  for (int frame = 1; frame < c.waitFrames; ++frame) {
    EXPECT_NEAR(fills[static_cast<std::size_t>(frame - 1)], TimerAfter(frame) / (c.minDuration + c.share), 1e-5f)
        << "frame " << frame;
  }
  EXPECT_NEAR(fills[static_cast<std::size_t>(c.waitFrames - 2)], c.reached, 0.006f);
  if (!c.closes) return;
  // Closing: each frame moves the fill towards full by the share of the second passed since the wait ended.
  float expected = fills[static_cast<std::size_t>(c.waitFrames - 1)];  // the frame that leaves the wait
  for (int step = 1; step < closing; ++step) {
    expected += (1 - expected) * TimerAfter(step);
    EXPECT_NEAR(fills[static_cast<std::size_t>(c.waitFrames - 1 + step)], expected, 1e-5f) << "closing step " << step;
  }
  EXPECT_GT(fills.back(), 0.99f);
}

INSTANTIATE_TEST_SUITE_P(
    Timings, LoadingProgressTest,
    ::testing::Values(
        LoadingProgressCase{"OfflineTheBarFillsLinearlyOverD", false, 3, 0, 0, FramesUntil(3), 0, 1, false},
        LoadingProgressCase{"AnAdvertReadyAfterOneSecondStopsTheWaitNearAFifth", true, 3, 10, 60, 61, 2, 0.2f, true},
        LoadingProgressCase{"WithoutAnAdvertTheWaitEndsOnceTheTimerPassesM", true, 3, 2, 0, FramesUntil(2, true), 2, 0.4f,
                     true},
        LoadingProgressCase{"WithoutAnAdvertBelowTheCutOffTheWaitRunsToD", true, 3, 10, 0, FramesUntil(3), 2, 0.6f, true}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(LoadingScreenTest, ThePercentLabelIsTheTruncatedFill) {
  OwnSpeciesZero();
  Open(true, 3, 0, false);
  EXPECT_EQ(label->GetText(), "0%");
  context.StepFrames(100);
  EXPECT_EQ(label->GetText(), "55%") << "fill 0.5556";
}

TEST_F(LoadingScreenTest, TheInterfaceLayerStaysHiddenWhileTheProgressShows) {
  OwnSpeciesZero();
  Open(true, 3, 0, false);
  EXPECT_FALSE(canvas->ActiveSelf());
  context.StepFrames(30);
  canvas->SetActive(true);
  context.StepFrame();
  EXPECT_FALSE(canvas->ActiveSelf());
}

TEST_F(LoadingScreenTest, WithLoadingOffItHandsOverInItsStartStep) {
  OwnSpeciesZero();
  Open(false, 3, 0, false);
  EXPECT_FLOAT_EQ(bar->fillAmount, 0.5f) << "no progress shows";
  EXPECT_EQ(RunUntilHandOver(5), 1) << "the load requested at start happens at the end of the first frame";
}

struct FirstStartCase {
  const char* name;
  bool loadingActive;
  bool shopAward;     // the shop hands out queued Critlets
  int frames;         // until the screen steps aside
  bool layerShown;    // the interface layer afterwards
};

class LoadingFirstStartTest : public LoadingScreenTest, public ::testing::WithParamInterface<FirstStartCase> {};

TEST_P(LoadingFirstStartTest, BeforeSpeciesZeroTheScreenStepsAsideAndTheStartScenePlays) {
  const FirstStartCase& c = GetParam();
  Open(c.loadingActive, 1, 0, false);
  shop->buyCritlet = c.shopAward;
  EXPECT_EQ(context.UpdateUntil(100, [&] { return !loading->GetGameObject().ActiveSelf(); }), c.frames);
  EXPECT_EQ(LevelBuild::Active(), 0);
  EXPECT_EQ(canvas->ActiveSelf(), c.layerShown);
  context.StepFrames(5);
  EXPECT_EQ(LevelBuild::Active(), 0);
}

INSTANTIATE_TEST_SUITE_P(FirstStart, LoadingFirstStartTest,
                         ::testing::Values(FirstStartCase{"AfterTheProgressTheLayerStaysHidden", true, false,
                                                          FramesUntil(1), false},
                                           FirstStartCase{"AfterTheProgressTheShopsAwardShowsTheLayer", true, true,
                                                          FramesUntil(1), true},
                                           FirstStartCase{"LoadingOffAtOnceTheLayerIsNotTouched", false, false, 0,
                                                          true}),
                         [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
