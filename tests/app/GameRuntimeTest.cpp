// The game's start-up across two application starts, on a small build of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include "app/GameRuntime.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/settings/SettingsStore.h"
#include "game/core/StoredKeys.h"
#include "game/ui/UIManager.h"

namespace {

namespace fs = std::filesystem;
using engine::SceneManager;

constexpr int kSceneCount = 5;

/// Every scene holds the level coordinator and a HUD; the start scene also its loading screen,
/// showing progress for half a second.
class GameRuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    work = fs::path(::testing::TempDir()) / ("critlets-runtime-" + std::to_string(::getpid()));
    fs::remove_all(work);
    std::string list;
    for (int i = 0; i < kSceneCount; ++i) {
      const std::string file = "scenes/Scene" + std::to_string(i) + ".json";
      list += (i ? ", \"" : "\"") + file + "\"";
      std::string objects = R"({"name": "GameManager", "components": [{"type": "GameManager"}, {"type": "StatlogEvents"}]},
        {"name": "HUD", "components": [{"type": "UIManager"}]})";
      if (i == 0) {
        objects += R"(, {"name": "Config", "components": [{"type": "Config", "loadingActive": true,
          "loadingMinDuration": 0.5, "loadingMaxDuration": 0.5}]},
          {"name": "LoadingScreen", "components": [{"type": "LoadingScreen"}]})";
      }
      Write(file, "{\"objects\": [" + objects + "]}");
    }
    Write("build.json", "{\"scenes\": [" + list + "]}");
  }
  void TearDown() override { fs::remove_all(work); }
  void Write(const std::string& relative, const std::string& text) const {
    const fs::path file = work / "content" / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  /// A start of the application on the same data folder.
  std::unique_ptr<app::GameRuntime> Launch() {
    app::RuntimeOptions options;
    options.contentFolder = work / "content";
    options.dataFolder = (work / "data").string();
    options.offline = true;
    auto runtime = std::make_unique<app::GameRuntime>(options);
    std::ostringstream err;
    EXPECT_TRUE(runtime->Boot(err)) << err.str();
    runtime->StartGame();
    return runtime;
  }
  /// Steps until the given scene plays; the frames it took, or -1.
  static int UntilScene(app::GameRuntime& runtime, int scene, int maxFrames) {
    for (int frames = 0; frames <= maxFrames; ++frames) {
      if (SceneManager::ActiveSceneIndex() == scene) return frames;
      runtime.GetEngine().Step();
    }
    return -1;
  }

  fs::path work;
};

TEST_F(GameRuntimeTest, AStartResumesTheStoredSceneOnceSpeciesZeroIsOwned) {
  {
    auto runtime = Launch();
    runtime->GetEngine().StepFrames(60);
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 0) << "a first start plays the start scene";
    // The first Critlet is caught, then the player goes through the portals of scenes 0 to 3.
    runtime->GetSettings().SetInt(critlets::keys::CritletOpen(0), 1);
    for (int next = 1; next <= 4; ++next) {
      critlets::UIManager::Instance().NextLevel();
      ASSERT_GE(UntilScene(*runtime, next, 10), 0) << "scene " << next;
    }
    runtime->Quit();
  }
  auto runtime = Launch();
  EXPECT_EQ(SceneManager::ActiveSceneIndex(), 0) << "the start scene shows its loading screen first";
  EXPECT_EQ(UntilScene(*runtime, 4, 100), 30) << "half a second of progress, then the stored scene";
  EXPECT_EQ(runtime->GetSettings().GetInt(critlets::keys::kLevel), 5);
  EXPECT_EQ(runtime->GetSettings().GetInt(critlets::keys::kDifficult), 2) << "raised once, leaving scene 3";
}

TEST_F(GameRuntimeTest, AStartWithSpeciesZeroAndNoStoredSceneResumesWhereTheStoredLevelIsPlayed) {
  {
    auto runtime = Launch();
    runtime->GetSettings().SetInt(critlets::keys::CritletOpen(0), 1);
    runtime->Quit();
  }
  {
    // Caught the first Critlet, quit before its portal: the start scenes are not skipped.
    auto runtime = Launch();
    EXPECT_LT(UntilScene(*runtime, 3, 100), 0);
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 0);
    runtime->GetSettings().SetInt(critlets::keys::kLevel, 4);
    runtime->Quit();
  }
  auto runtime = Launch();
  EXPECT_GE(UntilScene(*runtime, 3, 100), 0) << "level 4 is played in scene 3";
}

}  // namespace
