// A world of few colliders is scanned, one of many is looked up by place: both give every body its
// ground and every volume its contacts, and nothing from a neighbour.
#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/physics/PhysicsTestScene.h"

namespace {

using namespace engine;
using testing_support::BodyKind;
using testing_support::PhysicsTestScene;
using testing_support::PrintTo;

struct Crowd {
  const char* name;
  int cells;  // each: a ground tile, a trigger volume above it, a sensor in the volume and a falling ball
};

const Crowd kCrowds[] = {
    {"FewScanned", 6},
    {"ManyLookedUpByPlace", 150},
};

class CrowdedWorldTest : public ::testing::TestWithParam<Crowd> {};

TEST_P(CrowdedWorldTest, EveryBallLandsOnItsTileAndEveryVolumeMeetsOnlyItsOwn) {
  PhysicsTestScene scene;
  std::vector<BoxCollider*> volumes;
  std::vector<SphereCollider*> sensors;
  std::vector<SphereCollider*> balls;
  for (int i = 0; i < GetParam().cells; ++i) {
    const float x = 3.0f * static_cast<float>(i);
    scene.Box("Tile", {x, 0, 0}, {2, 1, 2});
    volumes.push_back(&scene.Box("Volume", {x, 3, 0}, {2, 2, 2}, true));
    sensors.push_back(&scene.Sphere("Sensor", {x, 3, 0.9f}, 0.3f, true));
    scene.Body(sensors.back()->GetGameObject(), BodyKind::Kinematic);
    balls.push_back(&scene.Sphere("Ball", {x, 3, 0}, 0.25f));
    scene.Body(balls.back()->GetGameObject(), BodyKind::Dynamic, true);
  }
  scene.context.Start();
  scene.context.StepFrame();
  for (std::size_t i = 0; i < volumes.size(); ++i) {
    EXPECT_TRUE(scene.world.HasContact(*volumes[i], *sensors[i])) << "cell " << i;
    EXPECT_TRUE(scene.world.HasContact(*volumes[i], *balls[i])) << "cell " << i;
    if (i + 1 < volumes.size()) {
      EXPECT_FALSE(scene.world.HasContact(*volumes[i + 1], *sensors[i])) << "cell " << i;
    }
  }
  EXPECT_EQ(scene.world.ContactCount(), 2 * volumes.size());
  scene.context.StepFrames(90);
  for (std::size_t i = 0; i < balls.size(); ++i) {
    EXPECT_NEAR(balls[i]->GetTransform().GetPosition().y, 0.75f, 0.05f) << "cell " << i << " rests on its tile";
    EXPECT_FALSE(scene.world.HasContact(*volumes[i], *balls[i])) << "cell " << i;
  }
  EXPECT_EQ(scene.world.ContactCount(), volumes.size());
}

INSTANTIATE_TEST_SUITE_P(Crowds, CrowdedWorldTest, ::testing::ValuesIn(kCrowds), testing_support::CaseName);

}  // namespace
