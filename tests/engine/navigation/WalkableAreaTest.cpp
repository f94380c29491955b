// The walkable area's ground heights: what placing an agent relies on.
#include "engine/navigation/WalkableArea.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <glm/vec2.hpp>

#include "tests/fixtures/TableCases.h"

namespace {

using namespace engine;
using testing_support::PrintTo;

WalkShape Disc(glm::vec2 center, float height, float radius) {
  WalkShape shape;
  shape.center = center;
  shape.height = height;
  shape.radius = radius;
  return shape;
}

WalkShape Rect(glm::vec2 center, float height, glm::vec2 half) {
  WalkShape shape;
  shape.disc = false;
  shape.center = center;
  shape.height = height;
  shape.half = half;
  return shape;
}

struct HeightCase {
  const char* name;
  glm::vec2 point;
  float preferred;
  float expected;
};

// A rectangle at height -0 over x 1..2, a disc at 0 over x -2..2 and one at 2 over x 2..4 (all
// three meet at x 2), and a far disc at height 5.
const HeightCase kHeights[] = {
    {"OnOneShape", {-1.5f, 0}, 7, 0},
    {"OverlapNearestToPreferred", {2, 0}, 1.9f, 2},
    {"OverlapOtherPreferred", {2, 0}, 0.4f, 0},
    {"OverlapMinusZero", {1.5f, 0.5f}, -0.1f, 0},
    {"OnTheEdge", {4, 0}, 0, 2},
    {"OffEveryShapeTakesTheNearest", {4.6f, 0}, -3, 2},
    {"FarShape", {30, 0}, 0, 5},
};

class GroundHeightTest : public ::testing::TestWithParam<HeightCase> {};

// Placing an agent skips looking again at a height it settled on: asked again at the same point
// with the height it gave, the area must give that height back, bit for bit.
TEST_P(GroundHeightTest, AskedAgainWithTheHeightItGaveItGivesItBack) {
  WalkableArea area;
  area.Add(Rect({1.5f, 0}, -0.0f, {0.5f, 1}));
  area.Add(Disc({0, 0}, 0, 2));
  area.Add(Disc({3, 0}, 2, 1));
  area.Add(Disc({30, 0}, 5, 1));
  const HeightCase& c = GetParam();
  const float first = area.GroundHeight(c.point, c.preferred);
  EXPECT_EQ(first, c.expected);
  const float again = area.GroundHeight(c.point, first);
  EXPECT_EQ(std::bit_cast<uint32_t>(again), std::bit_cast<uint32_t>(first));
  if (const auto on = area.GroundHeightOn(c.point, first)) {
    EXPECT_EQ(std::bit_cast<uint32_t>(*on), std::bit_cast<uint32_t>(first)) << "standing there finds it too";
  }
}

INSTANTIATE_TEST_SUITE_P(Points, GroundHeightTest, ::testing::ValuesIn(kHeights), testing_support::CaseName);

struct MoveCase {
  const char* name;
  glm::vec2 from;
  glm::vec2 offset;
  glm::vec2 expected;
};

// Discs at x 0 (radius 2) and 3 (radius 1.5) overlap; a third at x 9 (radius 2) lies beyond a gap.
const MoveCase kMoves[] = {
    {"InsideOneShape", {0, 0}, {1, 0}, {1, 0}},
    {"AcrossTwoThatOverlap", {0, 0}, {4, 0}, {4, 0}},
    {"IntoTheOverlap", {-1, 0}, {2.5f, 0}, {1.5f, 0}},
    {"OverTheGapStopsAtTheEdge", {3, 0}, {6, 0}, {4.5f, 0}},
    {"OffTheFarSideSlidesAlong", {0, 0}, {-3, 3}, {-std::sqrt(2.0f), std::sqrt(2.0f)}},
};

class WalkableMoveTest : public ::testing::TestWithParam<MoveCase> {};

// A move goes as far as the joined shapes carry it: a shape holding the whole way takes it there,
// a gap stops it at the edge even where another shape holds the end.
TEST_P(WalkableMoveTest, GoesAsFarAsTheGroundCarries) {
  WalkableArea area;
  area.Add(Disc({0, 0}, 0, 2));
  area.Add(Disc({3, 0}, 0, 1.5f));
  area.Add(Disc({9, 0}, 0, 2));
  const MoveCase& c = GetParam();
  const glm::vec2 end = area.Move(c.from, c.offset);
  EXPECT_NEAR(end.x, c.expected.x, 1e-4f);
  EXPECT_NEAR(end.y, c.expected.y, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Moves, WalkableMoveTest, ::testing::ValuesIn(kMoves), testing_support::CaseName);

// Queries keep what they know of the shapes: every shape added or cleared after a query shows in
// the next, with few shapes (all tried) and with many (through the grid).
TEST(WalkableAreaTest, AShapeAddedOrClearedAfterAQueryShowsInTheNext) {
  WalkableArea area;
  for (int i = 0; i < 40; ++i) {
    const glm::vec2 center(3.0f * static_cast<float>(i), 0);
    ASSERT_FALSE(area.Contains(center)) << "before shape " << i;
    area.Add(Disc(center, static_cast<float>(i), 1));
    ASSERT_TRUE(area.Contains(center)) << "shape " << i;
    ASSERT_EQ(area.GroundHeight(center, 0), static_cast<float>(i)) << "shape " << i;
    ASSERT_TRUE(area.Contains({0, 0})) << "the first shape stays, with " << i + 1;
  }
  area.Clear();
  EXPECT_FALSE(area.Contains({0, 0}));
  area.Add(Disc({60, 0}, 7, 1));
  EXPECT_FALSE(area.Contains({0, 0}));
  EXPECT_TRUE(area.Contains({60, 0}));
  EXPECT_EQ(area.GroundHeight({60, 0}, 0), 7);
}

}  // namespace
