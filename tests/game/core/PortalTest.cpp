/*
 * Drives the end of a level through a built scene and stepped frames, then reads the outcome from
 * stored settings, analytics events, the save file and the active scene. A test seeds the settings
 * first, calls Open to load the scene, and then moves a walker into the portal or presses the
 * next-level button. Progress is stored at once and the next scene follows after a short wait, so
 * the checks fall into two groups, before and after the load. Further tests cover the portal's
 * confetti and its sound, which follow the switches in Config.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/analytics/StatlogEvents.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/Portal.h"
#include "game/core/SaveSystem.h"
#include "game/core/StoredKeys.h"
#include "game/ui/UIManager.h"
#include "game/world/Character.h"
#include "tests/fixtures/GameTestContext.h"
#include "tests/game/core/LevelBuild.h"

namespace {

using namespace critlets;
using level_test::LevelBuild;
using testing_support::GameTestContext;

constexpr int kSceneCount = 5;                          // start scenes 0..2, loop scenes 3 and 4
constexpr glm::vec3 kPortalPosition{10, 0, 0};
constexpr int kWaitFrames = 3;                          // the 0.05 s before the next scene, at 60 frames a second

/// A level scene as content gives it, with a portal ten units from the player and a HUD. The player
/// has a kinematic body and a sphere, so walking into the portal's trigger is a real physics contact.
class PortalTest : public ::testing::Test {
 protected:
  // Loads the scene at buildIndex and keeps pointers to the parts the tests touch. Call it once
  // per test: confetti is appended to and not cleared, so a second call would leave the first
  // scene's pieces in the list. The switches are set while the scene is being built, so they
  // already hold when the portal first reads them.
  void Open(int buildIndex, bool confettiOn = true, bool soundOn = true) {
    build.Open(buildIndex, [&](Scene& scene) {
      config = &scene.CreateObject("Config").AddComponent<Config>();
      config->confetti = confettiOn;
      config->soundActive = soundOn;
      GameObject& coordinator = scene.CreateObject("GameManager");
      coordinator.AddComponent<GameManager>();
      coordinator.AddComponent<StatlogEvents>();
      ui = &scene.CreateObject("HUD").AddComponent<UIManager>();
      player = &Walker(scene, "Player");
      player->SetTag("Player");
      player->AddComponent<Character>();
      GameObject& gate = scene.CreateObject("Portal");
      gate.GetTransform().SetPosition(kPortalPosition);
      auto& volume = gate.AddComponent<BoxCollider>();
      volume.size = {2, 2, 2};
      volume.isTrigger = true;
      audio = &gate.AddComponent<AudioSource>();
      portal = &gate.AddComponent<Portal>();
      for (int i = 0; i < 2; ++i) {
        GameObject& piece = scene.CreateObject("Confetti" + std::to_string(i), &gate.GetTransform());
        confetti.push_back(&piece);
        portal->confetti.emplace_back(&piece);
      }
      portal->audioSource = audio;
    });
  }
  // Builds a body that can touch the portal's trigger but has neither the Player tag nor a
  // Character. Open adds those two for the player, and OnlyThePlayerCharacterUsesThePortal leaves
  // them off for its critlet.
  static GameObject& Walker(Scene& scene, const std::string& name) {
    GameObject& object = scene.CreateObject(name);
    object.AddComponent<Rigidbody>().isKinematic = true;
    object.AddComponent<SphereCollider>().radius = 0.5f;
    return object;
  }
  // Places the walker at the portal's centre in one jump. The contact is noticed in a following
  // frame, so callers step the engine before they expect a result.
  void WalkIn(GameObject& walker) { walker.GetTransform().SetPosition(kPortalPosition); }
  // A key that was not stored reads 0, which lets tests tell "left alone" from a written value.
  int Stored(const std::string& key) { return context.Settings().GetInt(key); }
  // Counts the level_finish events whose result is the string "win". Finishes with another result
  // are passed over, so the count shows a repeated win report and nothing else.
  int WinReports() {
    int wins = 0;
    for (const auto& event : context.Analytics().events) {
      if (event.name != "level_finish") continue;
      for (const auto& [key, value] : event.params) {
        if (key == "result" && value == services::AnalyticsValue(std::string("win"))) ++wins;
      }
    }
    return wins;
  }

  // The context must be declared before build, which is constructed from it; members are also
  // destroyed in reverse order, so build goes first.
  GameTestContext context;
  LevelBuild build{context, kSceneCount};
  // These point into the scene that Open built. The tests stop using them once the next scene has
  // loaded and then ask LevelBuild or the settings instead.
  Config* config = nullptr;
  UIManager* ui = nullptr;
  GameObject* player = nullptr;
  Portal* portal = nullptr;
  AudioSource* audio = nullptr;
  std::vector<GameObject*> confetti;
};

struct PortalCase {
  const char* name;
  int scene;            // build index the portal stands in
  int difficult;        // stored difficulty before
  int nextDifficult;    // stored difficulty after
  int next;             // the scene loaded and stored as "LevelNumber"
};

class PortalRouteTest : public PortalTest, public ::testing::WithParamInterface<PortalCase> {};

// Follows one case from entry to the loaded scene. The stored values are checked twice, right
// after entry and again after the load, so a second write during the wait or the load would show
// up.
TEST_P(PortalRouteTest, StoresTheNextLevelAndLoadsTheNextScene) {
  const PortalCase& c = GetParam();
  // Starting from 6 makes the expected 7 come from adding one to the stored level; a missing level
  // would have given 2.
  context.Settings().SetInt(keys::kLevel, 6);
  context.Settings().SetInt(keys::kDifficult, c.difficult);
  context.Settings().SetInt(keys::kLevelNumber, c.scene);
  Open(c.scene);
  context.StepFrame();
  WalkIn(*player);
  ASSERT_EQ(context.UpdateUntil(5, [&] { return Stored(keys::kLevel) == 7; }), 1) << "the entry frame stores the level";
  EXPECT_EQ(Stored(keys::kDifficult), c.nextDifficult);
  EXPECT_EQ(Stored(keys::kLevelNumber), c.next) << "the scene is stored with the level, before the wait";
  // The count starts after the entry frame, so the load falls on the fourth frame from the step
  // into the portal.
  EXPECT_EQ(context.UpdateUntil(10, [&] { return LevelBuild::Active() != c.scene; }), kWaitFrames);
  EXPECT_EQ(LevelBuild::Active(), c.next);
  EXPECT_NE(GameObject::Find("Scene" + std::to_string(c.next)), nullptr) << "the scene came from the build";
  EXPECT_EQ(Stored(keys::kLevelNumber), c.next);
  EXPECT_EQ(Stored(keys::kLevel), 7);
  EXPECT_EQ(Stored(keys::kDifficult), c.nextDifficult) << "nothing else changes it on the way";
}

// Leaving scenes 0 and 2 keeps the difficulty, while leaving loop scenes 3 and 4 adds one. Scene 4
// is the last and leads back to 3. In the final case 25 ends as 19 and not 26, because the value
// is brought down to the cap before one is added.
INSTANTIATE_TEST_SUITE_P(
    Scenes, PortalRouteTest,
    ::testing::Values(PortalCase{"FromTheFirstStartScene", 0, 4, 4, 1},
                      PortalCase{"FromStartScene2TheDifficultyStays", 2, 4, 4, 3},
                      PortalCase{"FromLoopScene3TheDifficultyRises", 3, 4, 5, 4},
                      PortalCase{"FromTheLastSceneBackToScene3", 4, 4, 5, 3},
                      PortalCase{"AStoredDifficultyAboveTheCapRisesFromTheCap", 3, 25, 19, 4}),
    [](const auto& tested) { return std::string(tested.param.name); });

// Sets up everything a finished level has to clear: a save file, three spawner flags and the coach
// flag. These must be gone while the old scene is still waiting, because the checks come before
// the remaining frames are stepped.
TEST_F(PortalTest, FinishingDeletesTheSaveFileClearsTheLevelFlagsAndReportsOneWin) {
  const std::vector<int> costs{40, 0};
  const std::vector<int> counts{12};
  SaveSystem::Save(&costs, &counts);
  ASSERT_TRUE(std::filesystem::exists(SaveSystem::FilePath()));
  for (int spawner = 0; spawner <= 2; ++spawner) context.Settings().SetInt(keys::SpawnEnemyCritlet(spawner), 1);
  context.Settings().SetInt(keys::kCoachDead, 1);
  Open(3);
  context.StepFrame();
  WalkIn(*player);
  context.StepFrame();
  ui->NextLevel();  // the next-level button pressed during the wait changes nothing more
  context.StepFrame();
  EXPECT_FALSE(std::filesystem::exists(SaveSystem::FilePath()));
  for (int spawner = 0; spawner <= 2; ++spawner) EXPECT_EQ(Stored(keys::SpawnEnemyCritlet(spawner)), 0);
  EXPECT_EQ(Stored(keys::kCoachDead), 0);
  EXPECT_EQ(WinReports(), 1);
  // One wait frame has already passed, so this runs one frame beyond the load. A second routine
  // started by the button would have raised the difficulty to 3 or added another win by now.
  context.StepFrames(kWaitFrames);
  EXPECT_EQ(LevelBuild::Active(), 4);
  EXPECT_EQ(WinReports(), 1) << "the level is reported won once";
  EXPECT_EQ(Stored(keys::kDifficult), 2) << "raised once from 1";
}

TEST_F(PortalTest, AQuitDuringTheWaitResumesInTheNextSceneAndTheLevelIsReportedOnce) {
  context.Settings().SetInt(keys::kLevel, 6);
  Open(3);
  GameManager::Instance().StartLevel();
  context.StepFrame();
  WalkIn(*player);
  // The first frame is the entry and the second is one of the three wait frames, so the quit falls
  // in the middle of the wait.
  context.StepFrames(2);
  ASSERT_EQ(LevelBuild::Active(), 3) << "still waiting";
  context.GetEngine().Quit();
  EXPECT_EQ(Stored(keys::kLevel), 7);
  EXPECT_EQ(Stored(keys::kDifficult), 2);
  EXPECT_EQ(Stored(keys::kLevelNumber), 4) << "the next start resumes in the next scene";
  EXPECT_EQ(WinReports(), 1);
  EXPECT_EQ(Stored(keys::kClosed), 0) << "a won level is not reported again as closed at the next start";
}

// The critlet stands in the trigger for 10 frames, well over the 4 that entry and wait take
// together. It stays there when the player walks in, so this also shows that an ignored visitor
// does not block the portal.
TEST_F(PortalTest, OnlyThePlayerCharacterUsesThePortal) {
  Open(3);
  GameObject& critlet = Walker(context.GetScene(), "TeamCritlet");
  context.StepFrame();
  WalkIn(critlet);
  context.StepFrames(10);
  EXPECT_EQ(Stored(keys::kLevel), 0);
  EXPECT_EQ(LevelBuild::Active(), 3);
  WalkIn(*player);
  context.StepFrames(1 + kWaitFrames);
  EXPECT_EQ(LevelBuild::Active(), 4);
}

TEST_F(PortalTest, TheNextLevelButtonRunsTheSameRoutine) {
  Open(2);
  ui->NextLevel();
  // Read without stepping a frame: the button stores the level inside the call, whereas the portal
  // needs a frame to notice the contact.
  EXPECT_EQ(Stored(keys::kLevel), 2) << "a missing level reads 1";
  EXPECT_EQ(context.UpdateUntil(10, [] { return LevelBuild::Active() != 2; }), kWaitFrames);
  EXPECT_EQ(LevelBuild::Active(), 3);
  EXPECT_EQ(Stored(keys::kDifficult), 0) << "a start scene leaves the difficulty unstored";
}

class PortalConfettiTest : public PortalTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PortalConfettiTest, ConfettiShowsOnlyWhileDecorationsAreOn) {
  Open(3, GetParam());
  // No frame is stepped first, so the pieces must already be switched by the time the scene load
  // returns.
  for (GameObject* piece : confetti) EXPECT_EQ(piece->ActiveSelf(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Decorations, PortalConfettiTest, ::testing::Bool(),
                         [](const auto& tested) { return std::string(tested.param ? "On" : "Off"); });

// The switch is polled on a fixed beat, so the delay depends on where in the 12-frame period the
// change falls. Turned on after frame 5, it is heard at frame 12, 7 frames later; turned off right
// at that look, it takes a full 12 frames.
TEST_F(PortalTest, ThePortalSoundFollowsTheSoundSwitchEveryFifthOfASecond) {
  Open(3, true, false);
  EXPECT_FALSE(audio->IsEnabled()) << "sound off at start";
  context.StepFrames(5);
  config->soundActive = true;
  // Looked at again 0.2 s after the start: frame 12 at 60 frames a second.
  EXPECT_EQ(context.UpdateUntil(20, [&] { return audio->IsEnabled(); }), 12 - 5);
  config->soundActive = false;
  EXPECT_EQ(context.UpdateUntil(20, [&] { return !audio->IsEnabled(); }), 12);
}

}  // namespace
