#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Random.h"

namespace {

using engine::RandomSource;

TEST(RandomTest, TheSameSeedGivesTheSameDraws) {
  RandomSource a(42);
  RandomSource b(42);
  RandomSource c(43);
  int differ = 0;
  for (int i = 0; i < 100; ++i) {
    const int x = a.Range(0, 1000);
    EXPECT_EQ(x, b.Range(0, 1000));
    differ += x != c.Range(0, 1000);
  }
  EXPECT_GT(differ, 90);
}

TEST(RandomTest, IntegerRangesExcludeTheUpperBound) {
  RandomSource random(7);
  int seen[5] = {};
  for (int i = 0; i < 5000; ++i) {
    const int x = random.Range(-2, 3);
    ASSERT_GE(x, -2);
    ASSERT_LT(x, 3);
    ++seen[x + 2];
  }
  for (int count : seen) EXPECT_NEAR(count, 1000, 150);
  EXPECT_EQ(random.Range(5, 5), 5) << "an empty range gives its lower bound";
  EXPECT_EQ(random.Range(5, 1), 5);
}

TEST(RandomTest, FloatRangesStayInsideBothBounds) {
  RandomSource random(9);
  float low = 1;
  float high = 0;
  for (int i = 0; i < 20000; ++i) {
    const float v = random.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    low = std::min(low, v);
    high = std::max(high, v);
    const float r = random.Range(-2.0f, 2.0f);
    ASSERT_GE(r, -2.0f);
    ASSERT_LE(r, 2.0f);
  }
  EXPECT_LT(low, 0.001f);
  EXPECT_GT(high, 0.999f);
  EXPECT_EQ(random.Range(3.0f, 3.0f), 3.0f);
}

TEST(RandomTest, PointsInsideTheUnitBallAndDisc) {
  RandomSource random(11);
  float farthest = 0;
  for (int i = 0; i < 2000; ++i) {
    const float d = glm::length(random.InsideUnitSphere());
    ASSERT_LE(d, 1.0f);
    farthest = std::max(farthest, d);
    ASSERT_LE(glm::length(random.InsideUnitCircle()), 1.0f);
  }
  EXPECT_GT(farthest, 0.95f);
}

// The coordinates come from the draws in one fixed order on every compiler and architecture.
TEST(RandomTest, BallAndDiscPointsTakeTheirDrawsLastCoordinateFirst) {
  RandomSource points(5);
  RandomSource draws(5);
  for (int i = 0; i < 50; ++i) {
    const glm::vec3 ball = points.InsideUnitSphere();
    float z = 0;
    float y = 0;
    float x = 0;
    do {
      z = draws.Range(-1.0f, 1.0f);
      y = draws.Range(-1.0f, 1.0f);
      x = draws.Range(-1.0f, 1.0f);
    } while (x * x + y * y + z * z > 1.0f);
    ASSERT_EQ(ball, glm::vec3(x, y, z)) << "point " << i;

    const glm::vec2 disc = points.InsideUnitCircle();
    do {
      y = draws.Range(-1.0f, 1.0f);
      x = draws.Range(-1.0f, 1.0f);
    } while (x * x + y * y > 1.0f);
    ASSERT_EQ(disc, glm::vec2(x, y)) << "point " << i;
  }
}

}  // namespace
