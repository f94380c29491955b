// The tool bar: one tool at work at a time, its button white and the others grey; keys 1 to 3 or a
// tool's button choose.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "game/world/tools/Cursor.h"
#include "game/world/tools/PropsPlacer.h"
#include "game/world/tools/ToolsBar.h"
#include "tests/game/world/tools/ToolsScene.h"

namespace {

using namespace critlets;
using testing_support::GameTestContext;
using tools_test::ToolsScene;

class BarScene {
 public:
  // Each tool sits on its own child of the bar beside an Image, which White reads through the
  // tool. The order in _tools matters: the cursor comes first, so it is the tool expected at work
  // after the opening frame and the one key 1 brings back. The list is filled before that frame is
  // stepped.
  BarScene() {
    GameObject& bar = context.Create("Bar");
    toolsBar = &bar.AddComponent<ToolsBar>();
    GameObject& first = context.Create("Cursor", &bar.GetTransform());
    first.AddComponent<Image>();
    cursor = &first.AddComponent<Cursor>();
    GameObject& second = context.Create("Props", &bar.GetTransform());
    second.AddComponent<Image>();
    props = &second.AddComponent<PropsPlacer>();
    toolsBar->_tools = {Ref<Tool>(cursor), Ref<Tool>(props)};
    context.StepFrame();
  }
  [[nodiscard]] static bool White(const Tool& tool) { return tool._image->color == kWhite; }

  // Declared before scene, which keeps a reference to it and loads its camera and canvas through
  // it while being constructed.
  GameTestContext context;
  ToolsScene scene{context};
  ToolsBar* toolsBar = nullptr;
  Cursor* cursor = nullptr;
  PropsPlacer* props = nullptr;
};

TEST(ToolsBarTest, TheFirstToolStartsAtWorkAndChangingToolsLeavesExactlyOneEnabled) {
  BarScene s;
  EXPECT_TRUE(s.cursor->IsEnabled());
  EXPECT_FALSE(s.props->IsEnabled());
  EXPECT_TRUE(BarScene::White(*s.cursor));
  EXPECT_FALSE(BarScene::White(*s.props));
  // No frame is stepped after this, so the switch and both colours must take effect within the
  // call.
  s.props->Select();  // its button
  EXPECT_FALSE(s.cursor->IsEnabled());
  EXPECT_TRUE(s.props->IsEnabled());
  EXPECT_FALSE(BarScene::White(*s.cursor));
  EXPECT_TRUE(BarScene::White(*s.props));
  s.scene.Key(Key::Alpha1);
  EXPECT_TRUE(s.cursor->IsEnabled());
  EXPECT_FALSE(s.props->IsEnabled());
}

}  // namespace
