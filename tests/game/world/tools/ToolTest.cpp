// What every mouse tool shares: islands snap to whole units, halves going to the even neighbour.
#include <gtest/gtest.h>

#include "game/world/tools/Tool.h"
#include "tests/fixtures/TableCases.h"

namespace {

using namespace critlets;

struct SnapCase {
  const char* name;
  glm::vec3 point;
  glm::vec3 snapped;
};
using testing_support::PrintTo;

class ToolSnapTest : public ::testing::TestWithParam<SnapCase> {};

// The results are whole numbers that floats hold exactly, so plain equality is enough and no
// tolerance is needed.
TEST_P(ToolSnapTest, PointsGoToWholeUnitsOnTheGroundWithHalvesToTheEvenNeighbour) {
  EXPECT_EQ(Tool::Snapped(GetParam().point), GetParam().snapped);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToolSnapTest,
    ::testing::Values(SnapCase{"BelowAHalfGoesDown", {3.4f, 0, 7.49f}, {3, 0, 7}},
                      SnapCase{"AboveAHalfGoesUp", {3.6f, 0, 7.51f}, {4, 0, 8}},
                      SnapCase{"HalvesGoToTheEvenNeighbour", {0.5f, 0, 1.5f}, {0, 0, 2}},
                      SnapCase{"SoDoNegativeHalves", {-2.5f, 0, -3.5f}, {-2, 0, -4}},
                      SnapCase{"TheHeightIsDropped", {1, 4.5f, 2}, {1, 0, 2}}),
    testing_support::CaseName);

}  // namespace
