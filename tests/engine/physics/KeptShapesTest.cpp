// Colliders that do not move keep their shapes, and pairs of them their contacts, from step to step:
// every change that would change a contact must still show in the next step.
#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/physics/PhysicsTestScene.h"

namespace {

using namespace engine;
using testing_support::BodyKind;
using testing_support::PhysicsTestScene;
using testing_support::PrintTo;

struct Change {
  const char* name;
  bool touching;                                                 // after the change
  std::function<void(BoxCollider& volume, SphereCollider& ball)> apply;
};

// A resting ball in a trigger volume, both still for many steps, then one change.
const Change kChanges[] = {
    {"VolumeShrunkByItsField", false, [](BoxCollider& v, SphereCollider&) { v.size = {0.2f, 0.2f, 0.2f}; }},
    {"VolumeCentreMoved", false, [](BoxCollider& v, SphereCollider&) { v.center = {5, 0, 0}; }},
    {"BallRadiusShrunkAndMovedAside", false,
     [](BoxCollider&, SphereCollider& b) {
       b.radius = 0.1f;
       b.center = {1.5f, 0, 0};
     }},
    {"BallParentMoved", false,
     [](BoxCollider&, SphereCollider& b) { b.GetTransform().GetParent()->SetPosition({10, 0, 0}); }},
    {"VolumeScaled", true, [](BoxCollider& v, SphereCollider&) { v.GetTransform().SetLocalScale(glm::vec3(2)); }},
    {"NothingChanges", true, [](BoxCollider&, SphereCollider&) {}},
};

class KeptShapesTest : public ::testing::TestWithParam<Change> {};

TEST_P(KeptShapesTest, AChangeToAStillPairShowsInTheNextStep) {
  PhysicsTestScene scene;
  BoxCollider& volume = scene.Box("Volume", {0, 0, 0}, {2, 2, 2}, true);
  scene.Body(volume.GetGameObject(), BodyKind::Kinematic);
  GameObject& holder = scene.context.Create("Holder");
  SphereCollider& ball = scene.Sphere("Ball", {0.8f, 0, 0}, 0.5f);
  ball.GetTransform().SetParent(&holder.GetTransform());
  scene.context.Start();
  scene.context.StepFrames(10);
  ASSERT_TRUE(scene.world.HasContact(volume, ball));
  GetParam().apply(volume, ball);
  scene.context.StepFrame();
  EXPECT_EQ(scene.world.HasContact(volume, ball), GetParam().touching);
}

INSTANTIATE_TEST_SUITE_P(Changes, KeptShapesTest, ::testing::ValuesIn(kChanges), testing_support::CaseName);

TEST(KeptShapesPairTest, AStillPairThatGainsABodyStartsTouching) {
  PhysicsTestScene scene;
  BoxCollider& volume = scene.Box("Volume", {0, 0, 0}, {2, 2, 2}, true);
  SphereCollider& ball = scene.Sphere("Ball", {0, 0, 0}, 0.5f);
  scene.context.Start();
  scene.context.StepFrames(5);
  EXPECT_FALSE(scene.world.HasContact(volume, ball)) << "scenery never triggers scenery";
  scene.Body(ball.GetGameObject(), BodyKind::Kinematic);
  scene.context.StepFrame();
  EXPECT_TRUE(scene.world.HasContact(volume, ball)) << "the same shapes, a new body: tested again";
}

}  // namespace
