/*
 * Checks how two collision shapes are separated and how large their bounds are. The table test
 * asks for the contact between a pair, compares its normal and depth with worked values, then
 * moves the first shape out by that answer and expects no overlap. This ties the penetration and
 * overlap queries together: a change to one that the other doesn't share shows up here.
 */
#include "engine/physics/CollisionShape.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <ostream>
#include <string>

#include "engine/math/Math.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace {

using namespace engine;
using testing_support::CaseName;

/// Table cases print as their names in failure messages.
using testing_support::PrintTo;

// The w part comes first, so this is the identity rotation.
const glm::quat kNoTurn{1, 0, 0, 0};

struct PenetrationCase {
  const char* name;
  CollisionShape a;
  CollisionShape b;
  // Where this is false, the normal and depth are placeholders and aren't compared.
  bool contact;
  glm::vec3 normal;  // moves a out of b
  float depth;
};

class PenetrationTest : public ::testing::TestWithParam<PenetrationCase> {};

TEST_P(PenetrationTest, PushesTheFirstShapeOutAlongTheShortestWay) {
  const PenetrationCase& c = GetParam();
  const auto contact = CollisionShape::Penetrate(c.a, c.b);
  ASSERT_EQ(contact.has_value(), c.contact);
  // Rows without contact are done here; reading the empty result below would be undefined
  // behaviour.
  if (!contact) return;
  EXPECT_NEAR(glm::length(contact->normal - c.normal), 0.0f, 1e-4f)
      << "normal (" << contact->normal.x << ", " << contact->normal.y << ", " << contact->normal.z << ")";
  EXPECT_NEAR(contact->depth, c.depth, 1e-4f);
  // Moving out by the answer leaves the two shapes at most touching.
  EXPECT_FALSE(CollisionShape::Overlap(c.a.Translated(contact->normal * (contact->depth + 1e-4f)), c.b));
}

// The last argument holds half sizes, so the sides stand at x and z -5 and 5.
const CollisionShape kGround = CollisionShape::Box({0, 0, 0}, kNoTurn, {5, 0.5f, 5});  // top at y = 0.5

// Depth is the overlap along the cheapest way out. The sphere at x 4.8 is 0.2 from the side and
// needs its radius as well, 0.2 + 0.5 = 0.7, against 1.0 upwards, so it leaves sideways. The
// upright capsule at 1.2 reaches down by 0.5 of core plus 0.25 of cap to 0.45, which is 0.05 below
// the top. Spheres exactly 1 apart touch without a contact. Swapping box and ground flips the
// normal and keeps the depth.
INSTANTIATE_TEST_SUITE_P(
    Pairs, PenetrationTest,
    ::testing::Values(
        PenetrationCase{"SpheresApart", CollisionShape::Sphere({0, 0, 0}, 0.5f), CollisionShape::Sphere({1.01f, 0, 0}, 0.5f),
                        false, {}, 0},
        PenetrationCase{"SpheresTouchingIsNoContact", CollisionShape::Sphere({0, 0, 0}, 0.5f),
                        CollisionShape::Sphere({1, 0, 0}, 0.5f), false, {}, 0},
        PenetrationCase{"SpheresOverlap", CollisionShape::Sphere({0, 0, 0}, 0.5f), CollisionShape::Sphere({0.8f, 0, 0}, 0.5f),
                        true, {-1, 0, 0}, 0.2f},
        PenetrationCase{"SphereSunkIntoGround", CollisionShape::Sphere({1, 0.8f, 1}, 0.5f), kGround, true, {0, 1, 0}, 0.2f},
        PenetrationCase{"SphereCentreInsideNearSide", CollisionShape::Sphere({4.8f, 0, 0}, 0.5f), kGround, true, {1, 0, 0},
                        0.7f},
        PenetrationCase{"BoxOnGround", CollisionShape::Box({2, 0.6f, 0}, kNoTurn, {0.2f, 0.2f, 0.2f}), kGround, true,
                        {0, 1, 0}, 0.1f},
        PenetrationCase{"SpunBoxOnGroundKeepsTheFaceNormal",
                        CollisionShape::Box({2, 0.52f, 0}, math::Euler(0, 37, 0), {0.2f, 0.05f, 0.2f}), kGround, true,
                        {0, 1, 0}, 0.03f},  // bottom at 0.47
        PenetrationCase{"GroundUnderABox", kGround, CollisionShape::Box({2, 0.6f, 0}, kNoTurn, {0.2f, 0.2f, 0.2f}), true,
                        {0, -1, 0}, 0.1f},
        PenetrationCase{"UprightCapsuleOnGround", CollisionShape::Capsule({0, 1.2f, 0}, kNoTurn, 1, 0.25f, 0.5f), kGround,
                        true, {0, 1, 0}, 0.05f},
        PenetrationCase{"CapsuleCoreThroughTheGround", CollisionShape::Capsule({0, 0.6f, 0}, kNoTurn, 1, 0.25f, 0.5f),
                        kGround, true, {0, 1, 0}, 0.65f},  // by its enclosing box: bottom at -0.15
        PenetrationCase{"CapsulesSideBySide", CollisionShape::Capsule({0, 0, 0}, kNoTurn, 1, 0.5f, 1.0f),
                        CollisionShape::Capsule({0.9f, 0.3f, 0}, kNoTurn, 1, 0.5f, 1.0f), true, {-1, 0, 0}, 0.1f},
        PenetrationCase{"SphereOnCapsuleCap", CollisionShape::Sphere({0, 1.8f, 0}, 0.5f),
                        CollisionShape::Capsule({0, 0, 0}, kNoTurn, 1, 0.5f, 1.0f), true, {0, 1, 0}, 0.2f}),
    CaseName);

TEST(CollisionShapeTest, BoundsEncloseTurnedBoxesAndCapsules) {
  const Aabb box = CollisionShape::Box({1, 0, 0}, math::Euler(0, 45, 0), {1, 1, 1}).Bounds();
  // Turned by 45 degrees, a box of half size 1 reaches out with its corner, the square root of 2
  // from its centre, not 1.
  EXPECT_NEAR(box.max.x, 1.0f + std::sqrt(2.0f), 1e-5f);
  EXPECT_NEAR(box.min.z, -std::sqrt(2.0f), 1e-5f);
  const Aabb capsule = CollisionShape::Capsule({0, 0, 0}, kNoTurn, 2, 0.5f, 1.0f).Bounds();
  // Axis 2 is z: half the core, 1, plus the cap radius, 0.5, gives 1.5 along it, while x gets the
  // radius alone.
  EXPECT_NEAR(capsule.max.z, 1.5f, 1e-5f);
  EXPECT_NEAR(capsule.max.x, 0.5f, 1e-5f);
}

}  // namespace
