/*
 * Casts rays through small scenes and checks which collider is reported, at what distance and with
 * what normal. One group of tests shares a row of three boxes and varies layers, limits, triggers
 * and enabled state. A table then puts a single shape under a position, rotation and scale and
 * aims one ray at it. Each test sets up its colliders, starts the context and casts at once, so no
 * frame has to be stepped before a query sees them.
 */
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace {

using namespace engine;
using testing_support::CaseName;
using testing_support::PhysicsTestScene;

/// Table cases print as their names in failure messages.
using testing_support::PrintTo;

// Measures the length of the difference, so one tolerance of 1e-4 covers the three components
// together. For a normal this checks direction and unit length at once.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
  EXPECT_NEAR(glm::length(actual - expected), 0.0f, 1e-4f) << what << ": got (" << actual.x << ", " << actual.y << ", "
                                                           << actual.z << ")";
}

class RaycastTest : public ::testing::Test {
 protected:
  /// Unit boxes straight ahead of the origin along +Z, nearest last so creation order cannot decide.
  void Corridor() {
    // Each box is 1 deep, so the faces a ray from the origin meets stand at z 4.5, 9.5 and 14.5.
    // These are the distances the tests below count on.
    far = &scene.Box("Far", {0, 0, 15}, glm::vec3(1.0f));
    middle = &scene.Box("Middle", {0, 0, 10}, glm::vec3(1.0f));
    near = &scene.Box("Near", {0, 0, 5}, glm::vec3(1.0f));
  }
  PhysicsTestScene scene;
  // Null until Corridor runs, so a test calls it before it touches any of the three.
  BoxCollider* far = nullptr;
  BoxCollider* middle = nullptr;
  BoxCollider* near = nullptr;
};

TEST_F(RaycastTest, ReturnsTheClosestHitWithPointNormalAndDistance) {
  Corridor();
  scene.context.Start();
  RaycastHit hit;
  // The direction has length 2 on purpose. The distance must still come out as 4.5 world units,
  // not as 2.25 multiples of the direction.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, 100.0f, layers::kAll, &hit));
  EXPECT_EQ(hit.collider.Get(), near);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
  ExpectNear(hit.point, {0, 0, 4.5f}, "point");
  ExpectNear(hit.normal, {0, 0, -1}, "normal");
}

TEST_F(RaycastTest, TheIgnoreRaycastLayerIsNeverHitWhateverTheMask) {
  Corridor();
  near->GetGameObject().SetLayer(layers::kIgnoreRaycast);
  scene.context.Start();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, layers::kAll, &hit));
  EXPECT_EQ(hit.collider.Get(), middle);
  // The mask names only the ignored layer and the near box lies in it, yet nothing is hit. The
  // call also shows that the hit argument may be left out.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, LayerMask::Bit(layers::kIgnoreRaycast)));
}

TEST_F(RaycastTest, TheLayerMaskAndTheDistanceLimitSelect) {
  Corridor();
  near->GetGameObject().SetLayer(8);
  scene.context.Start();
  RaycastHit hit;
  // The mask holds every layer but 8, so the ray passes through the near box and goes on to the
  // next one.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, ~LayerMask::Bit(8), &hit));
  EXPECT_EQ(hit.collider.Get(), middle);
  // The near face is at 5 - 0.5 = 4.5, which a float holds exactly, so the limit is met without
  // rounding.
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.5f)) << "a hit exactly at the limit counts";
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.4f));
}

TEST_F(RaycastTest, TriggersAreHitUnlessIgnored) {
  Corridor();
  near->isTrigger = true;
  scene.context.Start();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, layers::kAll, &hit));
  EXPECT_EQ(hit.collider.Get(), near) << "triggers are hit by default";
  // An ignored trigger does not block either: the ray goes on to the solid box behind it.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, layers::kAll, &hit, QueryTriggers::Ignore));
  EXPECT_EQ(hit.collider.Get(), middle);
}

TEST_F(RaycastTest, DisabledHiddenAndStartedInsideCollidersAreNotHit) {
  Corridor();
  // Two ways of leaving the queries are tested together: a disabled component and an inactive
  // object.
  near->SetEnabled(false);
  middle->GetGameObject().SetActive(false);
  scene.context.Start();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, layers::kAll, &hit));
  EXPECT_EQ(hit.collider.Get(), far);
  EXPECT_FALSE(Physics::Raycast({0, 0, 15}, {0, 0, 1}, 100.0f)) << "the ray starts inside the far box";
}

TEST_F(RaycastTest, RaycastAllListsEveryHitNearestFirst) {
  Corridor();
  scene.context.Start();
  // The limit of 12 keeps the faces at 4.5 and 9.5 and cuts the one at 14.5. As the boxes were
  // created farthest first, the order of the list can only come from sorting by distance.
  const auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 12.0f);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider.Get(), near);
  EXPECT_EQ(hits[1].collider.Get(), middle);
  EXPECT_NEAR(hits[1].distance, 9.5f, 1e-5f);
}

TEST_F(RaycastTest, TheCameraRayCanBeCastDirectly) {
  Corridor();
  scene.context.Start();
  const Ray ray{{0, 0, 0}, {0, 0, 1}};
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(ray, 1000.0f, layers::kAll, &hit));
  EXPECT_EQ(hit.collider.Get(), near);
  // The default distance and mask reach all three boxes.
  EXPECT_EQ(Physics::RaycastAll(ray).size(), 3u);
}

TEST_F(RaycastTest, AHitColliderReadsAbsentOnceDestroyed) {
  Corridor();
  scene.context.Start();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, layers::kAll, &hit));
  // No frame is stepped after this call, so both the stored handle and the next cast must notice
  // the destruction immediately.
  Destroy(hit.collider->GetGameObject());
  EXPECT_EQ(hit.collider.Get(), nullptr);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, layers::kAll, &hit)) << "destroyed is absent at once";
  EXPECT_EQ(hit.collider.Get(), middle);
}

TEST(PhysicsTest, WithoutThePhysicsSystemNothingIsHitAndCollidersStayQuiet) {
  // A plain context, on which InstallPhysics is not called. The ray below is aimed straight at the
  // box and still finds nothing.
  testing_support::SceneTestContext context;
  GameObject& box = context.Create("Box");
  box.AddComponent<BoxCollider>();
  box.AddComponent<Rigidbody>();
  context.Start();
  context.StepFrames(3);
  EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}));
  EXPECT_EQ(box.GetTransform().GetPosition(), glm::vec3(0.0f)) << "no system, no gravity";
}

// One shape, its transform and one ray. Rows that expect a miss fill distance and normal with
// zeros, which are not read.
struct ShapeRayCase {
  const char* name;
  enum Shape { Sphere, Box, Capsule, Mesh } shape;
  glm::vec3 position;
  glm::vec3 eulerDegrees;
  glm::vec3 scale;
  glm::vec3 origin;
  glm::vec3 direction;
  bool hit;
  float distance;
  glm::vec3 normal;
};

class ShapeRayTest : public ::testing::TestWithParam<ShapeRayCase> {};

TEST_P(ShapeRayTest, EachShapeIsHitWhereItsTransformPutsIt) {
  const ShapeRayCase& c = GetParam();
  PhysicsTestScene scene;
  GameObject& object = scene.context.Create("Target");
  object.GetTransform().SetPosition(c.position);
  object.GetTransform().SetEulerAngles(c.eulerDegrees);
  object.GetTransform().SetLocalScale(c.scale);
  switch (c.shape) {
    case ShapeRayCase::Sphere: object.AddComponent<SphereCollider>().radius = 0.5f; break;
    // Three different sides, so a mixed-up axis changes the distance.
    case ShapeRayCase::Box: object.AddComponent<BoxCollider>().size = {1, 2, 4}; break;
    case ShapeRayCase::Mesh: {
      auto& mesh = object.AddComponent<MeshCollider>();
      mesh.size = {2, 1, 2};
      mesh.center = {0, 0.5f, 0};
      break;
    }
    case ShapeRayCase::Capsule: {
      auto& capsule = object.AddComponent<CapsuleCollider>();
      // The height includes the caps: cap centres lie at z -1 and 1, the tips at -1.5 and 1.5.
      capsule.radius = 0.5f;
      capsule.height = 3.0f;
      capsule.direction = CapsuleDirection::Z;
      break;
    }
  }
  scene.context.Start();
  RaycastHit hit;
  ASSERT_EQ(Physics::Raycast(c.origin, c.direction, 100.0f, layers::kAll, &hit), c.hit);
  // After an expected miss there is no distance or normal to compare.
  if (!c.hit) return;
  EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
  ExpectNear(hit.normal, c.normal, "normal");
}

// About 0.7071, the x and z parts of a unit vector at 45 degrees between the axes.
const float kHalfDiagonal = std::sqrt(0.5f);

// The sphere's radius is 0.5 · 4 = 2, so it is met at 10 - 2 = 8. The box scaled by 3 has a half
// width of 1.5, giving 8.5. On the diagonal, size (1, 2, 4) times scale (2, 1, 0.5) is a cube of
// side 2, and its centre is 20 · 0.7071 = 14.14 away, less 1 for the face. The capsule is met at
// 10 - 0.5 = 9.5 on its side and 10 - 1.5 = 8.5 on its tip; z 1.9 lies past the tip.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeRayTest,
    ::testing::Values(
        ShapeRayCase{"SphereScaledByItsLargestAxis", ShapeRayCase::Sphere, {0, 0, 10}, {0, 0, 0}, {1, 4, 2},
                     {0, 0, 0}, {0, 0, 1}, true, 8.0f, {0, 0, -1}},
        ShapeRayCase{"BoxFromAbove", ShapeRayCase::Box, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 10, 0}, {0, -1, 0},
                     true, 9.0f, {0, 1, 0}},
        ShapeRayCase{"BoxTurnedAQuarter", ShapeRayCase::Box, {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {10, 0, 0},
                     {-1, 0, 0}, true, 8.0f, {1, 0, 0}},  // its 4-unit side now lies along X
        ShapeRayCase{"BoxScaled", ShapeRayCase::Box, {0, 0, 0}, {0, 0, 0}, {3, 1, 1}, {10, 0, 0}, {-1, 0, 0}, true,
                     8.5f, {1, 0, 0}},
        ShapeRayCase{"BoxTurnedAndScaledAlongTheDiagonal", ShapeRayCase::Box, {0, 0, 0}, {0, 45, 0}, {2, 1, 0.5f},
                     {-10, 0, -10}, {1, 0, 1}, true, 20.0f * kHalfDiagonal - 1.0f, {-kHalfDiagonal, 0, -kHalfDiagonal}},
        ShapeRayCase{"MeshBoundsWithCentre", ShapeRayCase::Mesh, {0, 2, 0}, {0, 0, 0}, {1, 2, 1}, {0, 10, 0},
                     {0, -1, 0}, true, 6.0f, {0, 1, 0}},  // top at 2 + (0.5 + 0.5) · 2 = 4
        ShapeRayCase{"CapsuleSide", ShapeRayCase::Capsule, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {10, 0, 1}, {-1, 0, 0},
                     true, 9.5f, {1, 0, 0}},
        ShapeRayCase{"CapsuleCap", ShapeRayCase::Capsule, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, -10}, {0, 0, 1},
                     true, 8.5f, {0, 0, -1}},
        ShapeRayCase{"CapsuleMissedBesideTheCap", ShapeRayCase::Capsule, {0, 0, 0}, {0, 0, 0}, {1, 1, 1},
                     {10, 0, 1.9f}, {-1, 0, 0}, false, 0, {0, 0, 0}},
        ShapeRayCase{"SphereBehindTheRay", ShapeRayCase::Sphere, {0, 0, -10}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0},
                     {0, 0, 1}, false, 0, {0, 0, 0}}),
    CaseName);

}  // namespace
