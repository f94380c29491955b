/*
 * Checks the vector and quaternion helpers in two ways. Geometric results, such as where a
 * rotation turns a direction, are compared within a tolerance. Where the exact float matters, as
 * for the identity given for an unusable forward, bits are compared. Rotate and Multiply are held
 * to the glm operators on the same inputs, drawn from generators with fixed seeds and from short
 * lists of special values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "engine/math/Math.h"
#include "engine/math/Quat.h"

namespace {

using namespace engine::math;

// The tolerance is absolute, which suits vectors of about unit length. A NaN component fails.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(MathTest, EulerAnglesFollowTheGameAxes) {
  ExpectNear(Euler(0, 90, 0) * kForward, kRight);             // yaw turns forward to the right
  // The parts are -sin 45° and cos 45°, both about 0.7071 in size.
  ExpectNear(Euler(45, 0, 0) * kForward, {0, -0.70710678f, 0.70710678f});  // pitch looks down
  ExpectNear(Euler(0, 0, 90) * kRight, kUp);                  // roll
}

TEST(MathTest, LookRotationPointsForwardWithWorldUp) {
  const glm::quat q = LookRotation({1, 0, 1});
  ExpectNear(q * kForward, Normalized({1, 0, 1}));
  ExpectNear(q * kUp, kUp);
  ExpectNear(LookRotation({0, 0, 0}) * kForward, kForward);
  // Forward is parallel to world up here, so their cross product is zero and cannot supply the
  // sideways axis.
  ExpectNear(LookRotation({0, 1, 0}) * kForward, kUp);  // straight up still works
}

TEST(MathTest, LookRotationWithoutAUsableForwardIsTheIdentity) {
  const glm::quat identity(1, 0, 0, 0);
  // None of these has a usable length: zero, far too short, and 3e38, whose square overflows a
  // float to infinity.
  for (const glm::vec3 forward : {glm::vec3(0), glm::vec3(1e-6f, 0, 0), glm::vec3(3e38f, 3e38f, 0)}) {
    EXPECT_TRUE(SameBits(LookRotation(forward), identity)) << forward.x << " " << forward.y;
  }
  EXPECT_TRUE(SameBits(LookRotation({std::numeric_limits<float>::quiet_NaN(), 0, 1}), identity));
  const float infinity = std::numeric_limits<float>::infinity();
  EXPECT_FALSE(SameBits(LookRotation({infinity, 0, 1}), identity)) << "normalised to NaNs: not taken for no forward";
}

TEST(MathTest, TheAngleBetweenRotationsIsExactlyZeroOnlyForTheSameTurn) {
  const glm::quat identity(1, 0, 0, 0);
  EXPECT_TRUE(SameBits(Angle(identity, identity), 0.0f));
  // The dot product of these two is -1. Taken with its sign it would give 2 * acos(-1) = 360
  // degrees instead of 0.
  EXPECT_TRUE(SameBits(Angle(identity, -identity), 0.0f)) << "q and -q are the same turn";
  // The dot product is cos 0.05°, about 0.9999996 and only a few float steps below 1, so the angle
  // keeps few good digits and the tolerance is wide.
  EXPECT_NEAR(Angle(identity, Euler(0, 0.1f, 0)), 0.1f, 0.01f) << "a dot a hair below 1 is a turn";
  EXPECT_NEAR(Angle(Euler(0, 10, 0), Euler(0, 40, 0)), 30.0f, 1e-3f);
}

TEST(MathTest, RotateTowardsTurnsByAtMostTheGivenAngle) {
  const glm::quat from = Euler(0, 0, 0);
  const glm::quat to = Euler(0, 90, 0);
  EXPECT_NEAR(Angle(from, RotateTowards(from, to, 30)), 30.0f, 1e-3f);
  // The limit of 120 exceeds the 90 degrees to go, so the turn ends on the target and does not
  // overshoot.
  EXPECT_NEAR(Angle(to, RotateTowards(from, to, 120)), 0.0f, 1e-3f);
}

/// Floats for the SSE products' tests: unit rotations, and any bits at all (signed zeros, NaNs, huge and
/// tiny ones included).
struct Floats {
  explicit Floats(uint32_t seed) : random(seed) {}
  std::mt19937 random;
  std::uniform_real_distribution<float> part{-2.0f, 2.0f};
  std::uniform_int_distribution<uint32_t> bits;

  float Part() { return part(random); }
  // The compiler may evaluate the four Part calls in any order, so one seed can give different
  // rotations under different compilers.
  glm::quat Unit() { return glm::normalize(glm::quat(Part(), Part(), Part(), Part())); }
  // Every 32-bit pattern is equally likely, so about 1 in 256 is an infinity or a NaN. The bits
  // are copied with memcpy because reading them through a cast pointer would break the aliasing
  // rules.
  float Any() {
    float f;
    const uint32_t b = bits(random);
    std::memcpy(&f, &b, sizeof f);
    return f;
  }
};

/// The very float, but any NaN for a NaN: its payload is not pinned down (a compiler may swap a product's operands).
bool SameFloat(float a, float b) { return SameBits(a, b) || (std::isnan(a) && std::isnan(b)); }

TEST(MathTest, RotateGivesTheVeryFloatsOfTheQuaternionProduct) {
  Floats floats(7);
  const auto check = [&](const glm::quat& q, const glm::vec3& v) {
    const glm::vec3 turned = Rotate(q, v);
    const glm::vec3 product = q * v;
    EXPECT_TRUE(SameFloat(turned.x, product.x) && SameFloat(turned.y, product.y) && SameFloat(turned.z, product.z))
        << q.w << " " << q.x << " " << q.y << " " << q.z << " / " << v.x << " " << v.y << " " << v.z;
  };
  // Components of very different size make the order of the additions show in the last bits, which
  // equal sizes could hide.
  for (int i = 0; i < 20000; ++i) check(floats.Unit(), {floats.Part() * 100.0f, floats.Part(), floats.Part() * 1e-3f});
  for (int i = 0; i < 20000; ++i) {
    check({floats.Any(), floats.Any(), floats.Any(), floats.Any()}, {floats.Any(), floats.Any(), floats.Any()});
  }
  // The rotations and directions the game uses most.
  for (const glm::quat q : {glm::quat(1, 0, 0, 0), glm::quat(-0.0f, 0, -0.0f, 0), Euler(45, 0, 0), Euler(0, -90, 0)}) {
    // The last vector holds two values that overflow when doubled and one that is subnormal.
    for (const glm::vec3 v : {kForward, kUp, kRight, glm::vec3(-0.0f), glm::vec3(3e38f, -3e38f, 1e-40f)}) check(q, v);
  }
}

TEST(MathTest, MultiplyGivesTheVeryFloatsOfTheQuaternionProduct) {
  Floats floats(11);
  const auto check = [&](const glm::quat& p, const glm::quat& q) {
    // Quaternion products depend on the order, so p stays on the left in both.
    const glm::quat multiplied = Multiply(p, q);
    const glm::quat product = p * q;
    EXPECT_TRUE(SameFloat(multiplied.w, product.w) && SameFloat(multiplied.x, product.x) &&
                SameFloat(multiplied.y, product.y) && SameFloat(multiplied.z, product.z))
        << p.w << " " << p.x << " " << p.y << " " << p.z << " * " << q.w << " " << q.x << " " << q.y << " " << q.z;
  };
  for (int i = 0; i < 20000; ++i) check(floats.Unit(), floats.Unit());
  for (int i = 0; i < 20000; ++i) {
    check({floats.Any(), floats.Any(), floats.Any(), floats.Any()}, {floats.Any(), floats.Any(), floats.Any(), floats.Any()});
  }
  // A coin's spin about Y (its x and z are -0) on the turns the game uses most.
  for (const glm::quat p : {AngleAxis(-6.0f, kUp), glm::quat(1, 0, 0, 0), glm::quat(-0.0f, -0.0f, 0, 0)}) {
    for (const glm::quat q : {glm::quat(1, 0, 0, 0), glm::quat(0, 0, 1, 0), glm::quat(-0.0f, 0, -0.0f, 0), Euler(45, 30, 0)}) {
      check(p, q);
    }
  }
}

TEST(MathTest, MoveTowardsLerpAndClamp) {
  ExpectNear(MoveTowards(glm::vec3(0), glm::vec3(10, 0, 0), 3), {3, 0, 0});
  // The target is 1 away and the step is 3, so the move lands on the target.
  ExpectNear(MoveTowards(glm::vec3(0), glm::vec3(1, 0, 0), 3), {1, 0, 0});
  // Lerp limits 1.5 to 1 and gives 10; LerpUnclamped runs on to 0 + 10 * 1.5 = 15.
  EXPECT_FLOAT_EQ(Lerp(0.0f, 10.0f, 1.5f), 10.0f);
  EXPECT_FLOAT_EQ(LerpUnclamped(0.0f, 10.0f, 1.5f), 15.0f);
  EXPECT_FLOAT_EQ(Clamp01(-2.0f), 0.0f);
  EXPECT_FLOAT_EQ(Distance({0, 0, 0}, {3, 4, 0}), 5.0f);
}

}  // namespace
