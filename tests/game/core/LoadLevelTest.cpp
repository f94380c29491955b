/*
 * Checks which scene is playing one frame after a start scene holding LoadLevel opens, for
 * different stored values. The settings are written before the scene opens, because LoadLevel
 * decides from them as it starts.
 */
#include <gtest/gtest.h>

#include "game/core/LoadLevel.h"
#include "game/core/StoredKeys.h"
#include "tests/fixtures/GameTestContext.h"
#include "tests/game/core/LevelBuild.h"

namespace {

using namespace critlets;
using level_test::LevelBuild;
using testing_support::GameTestContext;

// A levelNumber is a build index and is used only from 1 to 5 here; otherwise the level decides.
// Levels count from 1, so level 3 is scene 2, and level 10 is the tenth of 0, 1, 2, 3, 4, 5, 3, 4,
// 5, 3, which is scene 3.
struct StartCase {
  const char* name;
  int speciesZero;   // stored "CritletOpen0"
  int level;         // stored "Level"
  int levelNumber;   // stored "LevelNumber"
  int scene;         // the scene playing after the first frame
};

class LoadLevelTest : public ::testing::TestWithParam<StartCase> {};

// One frame is enough, since a requested load happens at the end of the frame.
TEST_P(LoadLevelTest, AStartGoesOnToTheStoredSceneOnceSpeciesZeroIsOwned) {
  GameTestContext context;
  LevelBuild build(context, 6);
  context.Settings().SetInt(keys::CritletOpen(0), GetParam().speciesZero);
  context.Settings().SetInt(keys::kLevel, GetParam().level);
  context.Settings().SetInt(keys::kLevelNumber, GetParam().levelNumber);
  build.Open(0, [](Scene& scene) { scene.CreateObject("Start").AddComponent<LoadLevel>(); });
  context.StepFrame();
  EXPECT_EQ(LevelBuild::Active(), GetParam().scene);
}

// A build of 6 scenes: 0..2 once, then 3, 4, 5, 3, 4, 5...
INSTANTIATE_TEST_SUITE_P(
    Stored, LoadLevelTest,
    ::testing::Values(StartCase{"NoSpeciesYetStaysInTheStartScene", 0, 0, 5, 0},
                      StartCase{"CaughtButNoPortalTakenStaysInTheStartScene", 1, 0, 0, 0},
                      StartCase{"NoStoredSceneResumesTheStoredLevelsStartScene", 1, 3, 0, 2},
                      StartCase{"NoStoredSceneResumesTheStoredLevelsLoopScene", 1, 10, 0, 3},
                      StartCase{"TheStoredLoopScene", 1, 5, 5, 5},
                      StartCase{"TheStoredStartScene", 1, 2, 1, 1},
                      StartCase{"AStoredSceneOutsideTheBuildResumesTheStoredLevelsScene", 1, 5, 9, 4},
                      StartCase{"ANegativeStoredSceneResumesTheStoredLevelsScene", 1, 4, -2, 3},
                      StartCase{"OnlyAFlagOfOneCounts", 2, 0, 5, 0}),
    [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
