/*
 * Steps physics bodies through whole frames and compares their velocities and positions with
 * values worked out by hand. Each test builds its own PhysicsTestScene, puts colliders and bodies
 * into it, calls Start, and then advances the context by frames. Free fall, force modes and drag
 * are checked against the exact step formula, while the resting and coin tests drop shapes onto a
 * box top and check where and when they stop. The remaining tests cover which body a collider
 * belongs to, kinematic bodies, triggers and a collider disabled under a resting body.
 */
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace {

using namespace engine;
using testing_support::BodyKind;
using testing_support::CaseName;
using testing_support::PhysicsTestScene;

/// Table cases print as their names in failure messages.
using testing_support::PrintTo;

// The expected values are built from this step, so it must equal the time the scene advances in
// one frame, with one physics step per frame.
constexpr float kStep = 1.0f / 60.0f;
// A magnitude: gravity pulls along negative y, so the expected velocity and fall carry the minus
// sign themselves.
constexpr float kGravity = 9.81f;

/// Turns its object about the world up axis each frame, as the game spins its coins.
class Spinner : public Component {
 public:
  static constexpr const char* TypeName = "Spinner";
  void Update() override {
    // At 1/60 s a frame this is -6 degrees, one full turn a second. Multiplying on the left turns
    // about the world axis rather than the object's own, so a coin lying flat stays flat and half
    // its thickness still sets its resting height.
    GetTransform().SetRotation(math::AngleAxis(-360.0f * Time::DeltaTime(), math::kUp) * GetTransform().GetRotation());
  }
};

// After 30 steps the speed is 9.81 · 0.5 = 4.905 downwards and the fall is 9.81 / 3600 · 465 =
// 1.267, so the stone ends near y = 98.733. Moving by the speed from before each step would give
// 435 in place of 465, about 0.08 less, which the tolerance catches.
TEST(RigidbodyTest, FreeFallFollowsTheStepExactly) {
  PhysicsTestScene scene;
  GameObject& stone = scene.context.Create("Stone");
  stone.GetTransform().SetPosition({0, 100, 0});
  Rigidbody& body = scene.Body(stone, BodyKind::Dynamic, true);
  scene.context.Start();
  constexpr int kFrames = 30;
  scene.context.StepFrames(kFrames);
  // Each step adds g·dt to the speed, then moves by the new speed: the fall is g·dt²·n(n+1)/2.
  EXPECT_NEAR(body.velocity.y, -kGravity * kStep * kFrames, 1e-4f);
  EXPECT_NEAR(stone.GetTransform().GetPosition().y, 100.0f - kGravity * kStep * kStep * kFrames * (kFrames + 1) / 2.0f, 1e-3f);
}

struct ForceCase {
  const char* name;
  ForceMode mode;
  glm::vec3 force;
  glm::vec3 before;  // velocity right after AddForce
  glm::vec3 after;   // velocity after one step
};

class RigidbodyForceTest : public ::testing::TestWithParam<ForceCase> {};

TEST_P(RigidbodyForceTest, ModesChangeTheVelocityAtOnceOrOverTheNextStep) {
  const ForceCase& c = GetParam();
  PhysicsTestScene scene;
  GameObject& object = scene.context.Create("Body");
  // No gravity flag here: the expected velocities have no y part, so a falling body would fail
  // each case.
  Rigidbody& body = scene.Body(object, BodyKind::Dynamic);
  // A mass other than 1 tells the modes apart. Impulse divides by it, 3 / 2 = 1.5, and so does
  // Force, while VelocityChange and Acceleration give the same result for any mass.
  body.mass = 2.0f;
  scene.context.Start();
  body.AddForce(c.force, c.mode);
  // Read before any step: VelocityChange and Impulse must already show, while Force and
  // Acceleration must still be pending and leave the velocity at zero.
  EXPECT_NEAR(glm::length(body.velocity - c.before), 0.0f, 1e-5f);
  scene.context.StepFrame();
  EXPECT_NEAR(glm::length(body.velocity - c.after), 0.0f, 1e-5f);
  // The step moves the body by its new velocity, so even a pending Force counts in the same frame:
  // 1 / 60 for Force, 3 / 60 = 0.05 for VelocityChange.
  EXPECT_NEAR(object.GetTransform().GetPosition().x, c.after.x * kStep, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, RigidbodyForceTest,
    ::testing::Values(ForceCase{"VelocityChange", ForceMode::VelocityChange, {3, 0, 0}, {3, 0, 0}, {3, 0, 0}},
                      ForceCase{"Impulse", ForceMode::Impulse, {3, 0, 0}, {1.5f, 0, 0}, {1.5f, 0, 0}},
                      ForceCase{"Force", ForceMode::Force, {120, 0, 0}, {0, 0, 0}, {1, 0, 0}},           // 120 / 2 kg · dt
                      ForceCase{"Acceleration", ForceMode::Acceleration, {60, 0, 0}, {0, 0, 0}, {1, 0, 0}}),  // 60 · dt
    CaseName);

/// A collider's body is the nearest one up its tree, found again after each change that can move it.
TEST(RigidbodyTest, AColliderFindsItsBodyAgainAfterEveryChangeUpItsTree) {
  PhysicsTestScene scene;
  SphereCollider& ball = scene.Sphere("Ball", {0, 0, 0}, 0.5f);
  GameObject& cart = scene.context.Create("Cart");
  GameObject& truck = scene.context.Create("Truck");
  Rigidbody& truckBody = scene.Body(truck, BodyKind::Kinematic);
  scene.context.Start();
  EXPECT_EQ(ball.GetAttachedRigidbody(), nullptr) << "scenery";

  // The body arrives after Start, on a collider already known as scenery, so the attachment must
  // change without a frame being stepped.
  Rigidbody& own = scene.Body(ball.GetGameObject(), BodyKind::Dynamic);
  EXPECT_EQ(ball.GetAttachedRigidbody(), &own) << "a body added on its object";
  own.SetEnabled(false);
  EXPECT_EQ(ball.GetAttachedRigidbody(), nullptr) << "a disabled body counts as none, and hides those above";
  own.SetEnabled(true);
  // Destroy takes effect for lookups at once, though the body itself is freed later. Both moments
  // are checked, since a collider that kept the old pointer would be left dangling after the
  // frame.
  Destroy(own);
  EXPECT_EQ(ball.GetAttachedRigidbody(), nullptr) << "destroyed, before the end of the frame";
  scene.context.StepFrame();
  EXPECT_EQ(ball.GetAttachedRigidbody(), nullptr) << "freed";

  // The ball is parented first, while the cart has no body above it. Moving the cart under the
  // truck then changes the ball's body without touching the ball itself.
  ball.GetTransform().SetParent(&cart.GetTransform());
  cart.GetTransform().SetParent(&truck.GetTransform());
  EXPECT_EQ(ball.GetAttachedRigidbody(), &truckBody) << "a grandparent's body, once the parent moved under it";
  Rigidbody& cartBody = scene.Body(cart, BodyKind::Kinematic);
  EXPECT_EQ(ball.GetAttachedRigidbody(), &cartBody) << "a nearer body added between";
  truck.SetActive(false);
  EXPECT_EQ(ball.GetAttachedRigidbody(), nullptr) << "inactive with its tree";
  truck.SetActive(true);
  // The cart leaves with its own body, so once the ball hangs directly under the truck the nearest
  // body is the truck's again.
  cart.GetTransform().SetParent(nullptr);
  ball.GetTransform().SetParent(&truck.GetTransform());
  EXPECT_EQ(ball.GetAttachedRigidbody(), &truckBody) << "moved out from under the cart";
}

TEST(RigidbodyTest, DragShrinksTheVelocityEachStep) {
  PhysicsTestScene scene;
  GameObject& object = scene.context.Create("Body");
  Rigidbody& body = scene.Body(object, BodyKind::Dynamic);
  body.drag = 6.0f;  // 1 / (1 + 6 / 60) = 1 / 1.1 per step
  scene.context.Start();
  body.AddForce({11, 0, 0}, ForceMode::VelocityChange);
  scene.context.StepFrames(2);
  // The first step takes 11 to 10 and the second takes 10 to about 9.09.
  EXPECT_NEAR(body.velocity.x, 11.0f / 1.1f / 1.1f, 1e-4f);
}

// The body is given everything that would move a dynamic one: gravity, a velocity, a velocity
// change and an overlap with the ground, whose top at 0.5 is above the ball's bottom at -0.3.
// After ten frames it must not have moved.
TEST(RigidbodyTest, KinematicBodiesNeitherFallNorMoveByVelocityNorCollide) {
  PhysicsTestScene scene;
  scene.Box("Ground", {0, 0, 0}, {10, 1, 10});
  SphereCollider& ball = scene.Sphere("Ball", {0, 0.2f, 0}, 0.5f);  // sunk into the ground
  Rigidbody& body = scene.Body(ball.GetGameObject(), BodyKind::Kinematic, true);
  scene.context.Start();
  body.velocity = {5, 5, 5};
  body.AddForce({0, 10, 0}, ForceMode::VelocityChange);
  scene.context.StepFrames(10);
  EXPECT_NEAR(glm::length(ball.GetTransform().GetPosition() - glm::vec3(0, 0.2f, 0)), 0.0f, 1e-6f);
  // The velocity assigned above does not survive either: stepping leaves a kinematic body's
  // velocity at zero.
  EXPECT_EQ(body.velocity, glm::vec3(0.0f));
}

// A shape to drop and the turn of the island below it. The half height must match the collider
// size set in the test: the capsule's height of 1.5 gives 0.75, the mesh's 0.8 gives 0.4.
struct RestCase {
  const char* name;
  enum Shape { Sphere, Box, Capsule, Mesh } shape;
  float halfHeight;  // of the falling shape: where its centre rests above the top
  float groundYaw;   // degrees the ground is turned by
};

class RigidbodyRestTest : public ::testing::TestWithParam<RestCase> {};

TEST_P(RigidbodyRestTest, ADroppedBodyComesToRestOnABoxTop) {
  const RestCase& c = GetParam();
  PhysicsTestScene scene;
  // An island: a mesh box of 1 × 1 × 1 scaled to 12 × 2 × 12, its top at y = 1.
  GameObject& island = scene.context.Create("Island");
  island.GetTransform().SetLocalScale({12, 2, 12});
  island.GetTransform().SetEulerAngles({0, c.groundYaw, 0});
  island.AddComponent<MeshCollider>().convex = true;
  GameObject& falling = scene.context.Create("Falling");
  // The drop point is off the island's centre, so a contact that pushed sideways would show in the
  // x and z checks below.
  falling.GetTransform().SetPosition({0.5f, 6, -0.5f});
  switch (c.shape) {
    case RestCase::Sphere: falling.AddComponent<SphereCollider>().radius = 0.5f; break;
    case RestCase::Box: falling.AddComponent<BoxCollider>().size = {0.6f, 0.2f, 0.6f}; break;
    case RestCase::Mesh: falling.AddComponent<MeshCollider>().size = {1.0f, 0.8f, 1.0f}; break;
    case RestCase::Capsule: {
      auto& capsule = falling.AddComponent<CapsuleCollider>();
      capsule.radius = 0.25f;
      capsule.height = 1.5f;
      break;
    }
  }
  Rigidbody& body = scene.Body(falling, BodyKind::Dynamic, true);
  scene.context.Start();
  // One step comes first because the body starts with zero velocity, which the wait below would
  // take for rest. After it the speed is 9.81 / 60 = 0.16, above the 0.1 asked for.
  scene.context.StepFrame();
  ASSERT_GT(glm::length(body.velocity), 0.1f) << "falling";
  // The added 1 counts the frame stepped above, so landed is measured from the start of the fall.
  const int landed = 1 + scene.context.UpdateUntil(600, [&] { return glm::length(body.velocity) < 1e-3f; });
  ASSERT_GT(landed, 1) << "the body never came to rest";
  // Its bottom falls from 6 - h to the top at 1: about sqrt(2 · (5 - h) / g) seconds.
  const float fallFrames = std::sqrt(2.0f * (5.0f - c.halfHeight) / kGravity) / kStep;
  // For the sphere this is sqrt(2 · 4.5 / 9.81) = 0.958 s, about 57 frames. Two frames of slack
  // cover whole steps and settling, so a body that bounced or crept for longer fails.
  EXPECT_NEAR(static_cast<float>(landed), fallFrames, 2.0f);
  const glm::vec3 rest = falling.GetTransform().GetPosition();
  EXPECT_NEAR(rest.y, 1.0f + c.halfHeight, 2e-3f);
  EXPECT_NEAR(rest.x, 0.5f, 1e-4f);
  EXPECT_NEAR(rest.z, -0.5f, 1e-4f);
  scene.context.StepFrames(120);
  EXPECT_NEAR(glm::length(falling.GetTransform().GetPosition() - rest), 0.0f, 1e-3f) << "it stays where it landed";
}

INSTANTIATE_TEST_SUITE_P(Shapes, RigidbodyRestTest,
                         ::testing::Values(RestCase{"Sphere", RestCase::Sphere, 0.5f, 0},
                                           RestCase{"Box", RestCase::Box, 0.1f, 0},
                                           RestCase{"BoxOnTurnedIsland", RestCase::Box, 0.1f, 30},
                                           RestCase{"Capsule", RestCase::Capsule, 0.75f, 0},
                                           RestCase{"Mesh", RestCase::Mesh, 0.4f, 45}),
                         CaseName);

TEST(RigidbodyTest, TriggersDoNotHoldBodiesUp) {
  PhysicsTestScene scene;
  scene.Box("Zone", {0, 0, 0}, {10, 1, 10}, true);
  scene.Box("Ground", {0, -5, 0}, {10, 1, 10});
  SphereCollider& ball = scene.Sphere("Ball", {0, 3, 0}, 0.5f);
  scene.Body(ball.GetGameObject(), BodyKind::Dynamic, true);
  scene.context.Start();
  // The fall from 3 to -4 takes about 72 frames, so 240 leave ample time to settle. The ground's
  // top is at -4.5 and the ball's radius 0.5, hence a rest at -4.
  scene.context.StepFrames(240);
  EXPECT_NEAR(ball.GetTransform().GetPosition().y, -4.0f, 2e-3f) << "it falls through the zone onto the ground";
}

TEST(RigidbodyTest, ABodyThatLostItsColliderFallsThroughWhatItRestedOn) {
  PhysicsTestScene scene;
  SphereCollider& ball = scene.Sphere("Ball", {0, 2, 0}, 0.5f);  // before the ground: its entry comes first
  scene.Body(ball.GetGameObject(), BodyKind::Dynamic, true);
  scene.Box("Ground", {0, 0, 0}, {10, 1, 10});
  scene.context.Start();
  // The ball drops 1 unit in about 27 frames, so by frame 90 it has long been at rest, as the
  // free-fall formula below requires.
  scene.context.StepFrames(90);
  ASSERT_NEAR(ball.GetTransform().GetPosition().y, 1.0f, 2e-3f) << "resting on the ground";
  // Only the collider goes; the body stays enabled and keeps falling under gravity. Any contact
  // kept from earlier frames would hold it up at y = 1.
  ball.SetEnabled(false);
  scene.context.StepFrames(60);
  // Nothing of it is solid any more: it falls freely from rest, g · dt² · 60 · 61 / 2 below.
  EXPECT_NEAR(ball.GetTransform().GetPosition().y, 1.0f - kGravity * kStep * kStep * 60 * 61 / 2, 2e-3f);
}

struct CoinCase {
  const char* name;
  glm::vec3 throwVelocity;  // as a coin burst throws its coins
};

class CoinThrowTest : public ::testing::TestWithParam<CoinCase> {};

// A coin is thrown up from above the island, spinning all the while, and must land within the top
// and then stay still. The spin writes the rotation each frame, so this also checks that turning a
// resting box does not push it about.
TEST_P(CoinThrowTest, ThrownCoinsFallBackAndStayOnTheIslandTop) {
  PhysicsTestScene scene;
  GameObject& island = scene.context.Create("Island");
  island.GetTransform().SetLocalScale({20, 1, 20});  // top at y = 0.5
  island.AddComponent<MeshCollider>().convex = true;
  GameObject& coin = scene.context.Create("Coin");
  coin.GetTransform().SetPosition({0, 1.5f, 0});
  coin.AddComponent<BoxCollider>().size = {0.4f, 0.1f, 0.4f};
  coin.AddComponent<Spinner>();
  Rigidbody& body = scene.Body(coin, BodyKind::Dynamic, true);
  scene.context.Start();
  body.AddForce(GetParam().throwVelocity, ForceMode::VelocityChange);
  scene.context.StepFrames(30);
  // The slowest throw, 8 upwards, reaches 1.5 + 4 - 1.267 = 4.23 after 30 steps, just above the
  // limit.
  EXPECT_GT(coin.GetTransform().GetPosition().y, 4.0f) << "half a second in, the coin is still high up";
  scene.context.StepFrames(210);
  const glm::vec3 landed = coin.GetTransform().GetPosition();
  // The top at 0.5 plus half the coin's thickness of 0.1 gives 0.55.
  EXPECT_NEAR(landed.y, 0.55f, 2e-3f);
  // The island reaches 10 units each way. The longest flight, 10 upwards, lasts about 2.1 s and
  // carries a coin some 4.3 units along x and z.
  EXPECT_LT(std::abs(landed.x), 10.0f);
  EXPECT_LT(std::abs(landed.z), 10.0f);
  EXPECT_LT(glm::length(body.velocity), 1e-3f);
  scene.context.StepFrames(120);
  EXPECT_NEAR(glm::length(coin.GetTransform().GetPosition() - landed), 0.0f, 1e-3f) << "spinning, it stays put";
}

INSTANTIATE_TEST_SUITE_P(Throws, CoinThrowTest,
                         ::testing::Values(CoinCase{"LowRightForward", {2, 8, 2}}, CoinCase{"HighLeftBack", {-2, 10, -2}},
                                           CoinCase{"MiddleRightBack", {2, 9, -2}}, CoinCase{"LowLeftForward", {-2, 8, 2}},
                                           CoinCase{"StraightUp", {0, 10, 0}}),
                         CaseName);

}  // namespace
