// F2, the coins key of the layout tools.
#include <gtest/gtest.h>

#include "game/world/tools/F2.h"
#include "tests/game/world/tools/ToolsScene.h"

namespace {

using namespace critlets;
using testing_support::GameTestContext;

// Each press adds coinsCount, so two presses of 250 make 500. The sum is compared with the balance
// read beforehand, as the HUD need not start at 0.
TEST(F2Test, EachPressOfF2AddsItsCoins) {
  GameTestContext context;
  tools_test::ToolsScene scene(context);
  UIManager& hud = tools_test::AddHud(context);
  context.Add<F2>("F2").coinsCount = 250;
  context.StepFrame();
  const int before = hud.GetCoins();
  scene.Key(Key::F2);
  scene.Key(Key::F2);
  EXPECT_EQ(hud.GetCoins(), before + 500);
}

}  // namespace
