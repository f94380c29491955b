/*
 * Checks that debug lines are kept for the frame that drew them and are replaced, not added to, by
 * the next one. A small component draws a line in each Update while its flag is set, and the test
 * steps frames and reads the list in between.
 */
#include "engine/ui/DebugLines.h"

#include <gtest/gtest.h>

#include "tests/fixtures/SceneTestContext.h"

namespace {

using namespace engine;

/// Draws one grid line in each Update, as the layout grid does.
class GridDrawer : public Component {
 public:
  static constexpr const char* TypeName = "GridDrawer";
  void Update() override {
    if (drawing) lines->DrawLine({0, 0, 0}, {0, 0, 20});
  }
  // Must be set before the first frame: Update uses it unchecked while drawing is true, which is
  // the default.
  DebugLines* lines = nullptr;
  bool drawing = true;
};

TEST(DebugLinesTest, LinesLastTheFrameTheyWereDrawnIn) {
  testing_support::SceneTestContext context;
  GameObject& grid = context.Create("Grid");
  DebugLines& lines = grid.AddComponent<DebugLines>();
  lines.defaultColor = Color{0, 1, 0, 1};
  GridDrawer& drawer = grid.AddComponent<GridDrawer>();
  drawer.lines = &lines;
  context.Start();
  context.StepFrame();
  ASSERT_EQ(lines.Lines().size(), 1u) << "shown after the frame that drew it";
  EXPECT_EQ(lines.Lines()[0].color, (Color{0, 1, 0, 1}));
  EXPECT_EQ(lines.Lines()[0].to, glm::vec3(0, 0, 20));
  context.StepFrame();
  EXPECT_EQ(lines.Lines().size(), 1u) << "drawn again, not piled up";
  drawer.drawing = false;
  context.StepFrame();
  EXPECT_TRUE(lines.Lines().empty()) << "a frame that draws nothing shows nothing";
  // Drawn outside a frame, the line is listed at once, and its own colour takes the place of
  // defaultColor.
  lines.DrawLine({0, 0, 0}, {1, 0, 0}, Color{1, 0, 0, 1});
  ASSERT_EQ(lines.Lines().size(), 1u);
  EXPECT_EQ(lines.Lines()[0].color, (Color{1, 0, 0, 1}));
}

}  // namespace
