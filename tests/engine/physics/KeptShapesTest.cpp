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
    {"BallSetAgainToWhereItIs", true,
     [](BoxCollider&, SphereCollider& b) { b.GetTransform().SetPosition(b.GetTransform().GetPosition()); }},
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

TEST(KeptShapesPairTest, AStillVolumeTurnedAwayFromAStillBallStopsTouching) {
  PhysicsTestScene scene;
  BoxCollider& bar = scene.Box("Bar", {0, 0, 0}, {4, 0.4f, 0.4f}, true);
  scene.Body(bar.GetGameObject(), BodyKind::Kinematic);
  SphereCollider& ball = scene.Sphere("Ball", {1.5f, 0, 0}, 0.3f);
  scene.context.Start();
  scene.context.StepFrames(5);
  ASSERT_TRUE(scene.world.HasContact(bar, ball));
  bar.GetTransform().SetEulerAngles({0, 90, 0});  // only the rotation of the shape changes
  scene.context.StepFrame();
  EXPECT_FALSE(scene.world.HasContact(bar, ball));
}

struct Push {
  const char* name;
  float startX;     // of a floating dynamic ball, still for many steps
  float velocityX;  // then given at once
  bool touching;    // after the one step that moves it
};

// The volume spans x -1..1 and the ball has a radius of 0.5: one step at 60 units per second moves it 1.
const Push kPushes[] = {
    {"StaysStill", 0.8f, 0.0f, true},
    {"PushedOut", 0.8f, 60.0f, false},
    {"PushedIn", 2.2f, -60.0f, true},
    {"StaysStillOutside", 2.2f, 0.0f, false},
};

class KeptShapesBodyTest : public ::testing::TestWithParam<Push> {};

TEST_P(KeptShapesBodyTest, AStillDynamicBodyThatMovesIsTestedInThatStep) {
  PhysicsTestScene scene;
  BoxCollider& volume = scene.Box("Volume", {0, 0, 0}, {2, 2, 2}, true);
  scene.Body(volume.GetGameObject(), BodyKind::Kinematic);
  SphereCollider& ball = scene.Sphere("Ball", {GetParam().startX, 0, 0}, 0.5f);
  Rigidbody& body = scene.Body(ball.GetGameObject(), BodyKind::Dynamic);
  scene.context.Start();
  scene.context.StepFrames(10);
  ASSERT_EQ(scene.world.HasContact(volume, ball), GetParam().startX < 1.5f);
  body.velocity = {GetParam().velocityX, 0, 0};
  scene.context.StepFrame();
  EXPECT_EQ(scene.world.HasContact(volume, ball), GetParam().touching);
}

INSTANTIATE_TEST_SUITE_P(Pushes, KeptShapesBodyTest, ::testing::ValuesIn(kPushes), testing_support::CaseName);

TEST(KeptShapesBodyTest, AMovingBodyCarriesItsTurnedAndStretchedColliderAsPlaced) {
  PhysicsTestScene scene;
  BoxCollider& volume = scene.Box("Volume", {0, 0, 1.5f}, {0.4f, 0.4f, 0.4f}, true);
  GameObject& bar = scene.context.Create("Bar");
  bar.GetTransform().SetPosition({-3, 0, 0});
  scene.Body(bar, BodyKind::Dynamic).velocity = {60, 0, 0};  // one unit a step
  // Turned a quarter about y and stretched twice: the stick lies along z and reaches z 1.5.
  BoxCollider& stick = scene.Box("Stick", {0, 0, 0}, {1.5f, 0.2f, 0.2f});
  stick.GetTransform().SetParent(&bar.GetTransform(), false);
  stick.GetTransform().SetLocalEulerAngles({0, 90, 0});
  stick.GetTransform().SetLocalScale({2, 1, 1});
  scene.context.Start();
  for (int step = 1; step <= 4; ++step) {
    scene.context.StepFrame();
    EXPECT_EQ(scene.world.HasContact(volume, stick), step == 3) << "step " << step;
  }
}

}  // namespace
