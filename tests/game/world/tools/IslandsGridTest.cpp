// The grid overlay: the lines of unit cells around whole-unit centres, drawn every frame, never culled.
#include <gtest/gtest.h>

#include "engine/ui/DebugLines.h"
#include "game/world/tools/IslandsGrid.h"
#include "tests/fixtures/GameTestContext.h"

namespace {

using namespace critlets;
using testing_support::GameTestContext;

TEST(IslandsGridTest, ItDrawsTheCellLinesOnHalfUnitsFromItsPositionEveryFrame) {
  GameTestContext context;
  GameObject& object = context.Create("Grid");
  object.GetTransform().SetPosition({10, 0, 20});
  IslandsGrid& grid = object.AddComponent<IslandsGrid>();
  grid._gridSize = {3, 2};
  context.Start();
  const DebugLines* lines = object.GetComponent<DebugLines>();
  ASSERT_NE(lines, nullptr);
  EXPECT_FALSE(lines->frustumCulling);
  for (int frame = 0; frame < 2; ++frame) {
    context.StepFrame();
    ASSERT_EQ(lines->Lines().size(), 7u) << "4 lines along the forward axis and 3 along the right one";
    // Along the forward axis at right offsets 0..3, each 2 long, from (9.5, 0, 19.5).
    EXPECT_EQ(lines->Lines()[0].from, glm::vec3(9.5f, 0, 19.5f));
    EXPECT_EQ(lines->Lines()[0].to, glm::vec3(9.5f, 0, 21.5f));
    EXPECT_EQ(lines->Lines()[3].from, glm::vec3(12.5f, 0, 19.5f));
    // Along the right axis at forward offsets 0..2, each 3 long.
    EXPECT_EQ(lines->Lines()[6].from, glm::vec3(9.5f, 0, 21.5f));
    EXPECT_EQ(lines->Lines()[6].to, glm::vec3(12.5f, 0, 21.5f));
  }
}

TEST(IslandsGridTest, ByDefaultTheGridIsTwentyCellsEachWay) {
  GameTestContext context;
  IslandsGrid& grid = context.Add<IslandsGrid>("Grid");
  context.StepFrame();
  EXPECT_EQ(grid.GetComponent<DebugLines>()->Lines().size(), 42u);
}

}  // namespace
