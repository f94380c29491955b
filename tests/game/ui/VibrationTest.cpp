/*
 * Checks which haptic impacts reach the device for an upgrade and for an evolution, once with the
 * vibration switch on and once with it off. SetUp sets the switch before the scene starts and then
 * grants coins. Both tests compare the whole recorded list, so an extra or repeated impact fails
 * as well as a missing one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/core/StoredKeys.h"
#include "game/ui/Vibration.h"
#include "tests/fixtures/TableCases.h"
#include "tests/game/progression/ProgressionScene.h"

namespace {

using namespace critlets;
using progression_test::ProgressionScene;
using services::HapticImpact;
using testing_support::GameTestContext;
using testing_support::PrintTo;

struct Feel {
  const char* name;
  bool vibration;  // Config.vibrationActive
  bool felt;       // the impacts reach the device
};

/// Species 5 in team slot 0 at level 1, with coins for its upgrade.
class VibrationTest : public ::testing::TestWithParam<Feel> {
 protected:
  void SetUp() override {
    scene.config->vibrationActive = GetParam().vibration;
    scene.Own({{5, 0}});
    scene.Slots({5, -1, -1, -1, -1, -1});
    context.Start();
    context.StepFrames(40);
    scene.Coins(1000);
  }
  [[nodiscard]] const std::vector<HapticImpact>& Felt() { return context.Haptics().impacts; }
  [[nodiscard]] static std::vector<HapticImpact> Expected(HapticImpact impact) {
    return GetParam().felt ? std::vector<HapticImpact>{impact} : std::vector<HapticImpact>{};
  }

  GameTestContext context;
  ProgressionScene scene{context};
};

TEST_P(VibrationTest, TheUpgradeEffectIsALightImpact) {
  scene.hud->ShowCritletMenu(0);
  scene.menu->CoinsUpgrade();
  context.StepFrame();
  EXPECT_EQ(Felt(), Expected(HapticImpact::Light));
}

TEST_P(VibrationTest, TheMomentOfAnEvolutionIsAMediumImpact) {
  scene.hud->ShowEvolutionMenu(scene.speciesList[5].get(), 1);
  // The change of form falls about 1.5 s in: after 89 frames of 1/60 s nothing is felt, after 91
  // the single impact is there. With the switch off the list must still be empty then.
  context.StepFrames(89);
  EXPECT_TRUE(Felt().empty()) << "not before the new form takes the old one's place";
  context.StepFrames(2);
  EXPECT_EQ(Felt(), Expected(HapticImpact::Medium));
}

INSTANTIATE_TEST_SUITE_P(Switch, VibrationTest,
                         ::testing::Values(Feel{"On", true, true}, Feel{"Off", false, false}),
                         testing_support::CaseName);

}  // namespace
