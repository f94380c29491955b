/*
 * Checks that a LandscapeLayout gives its object a second placement while the window is wider than
 * high and puts the first one back afterwards. The fixture prepares both placements but leaves the
 * context unstarted, so a test can pick the window and alter the layout before Start. Later window
 * changes are checked after a StepFrame.
 */
#include "engine/ui/LandscapeLayout.h"

#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using namespace engine;
using ui_test::UiTest;

class LandscapeLayoutTest : public UiTest {
 protected:
  LandscapeLayoutTest() {
    rect = &MakeRect("Stick", nullptr, {0, 170}, {300, 300}, {0.5f, 0});
    layout = &rect->GetGameObject().AddComponent<LandscapeLayout>();
    layout->anchor = {0.7f, 0};
    layout->position = {0, 75};
    layout->size = {230, 230};
  }
  RectTransform* rect = nullptr;
  LandscapeLayout* layout = nullptr;
};

TEST_F(LandscapeLayoutTest, APortraitWindowKeepsTheContentsPlaceAndALandscapeOneTakesTheOther) {
  Screen::SetSize(540, 960);
  context.Start();
  EXPECT_EQ(rect->anchoredPosition, glm::vec2(0, 170));
  EXPECT_EQ(rect->sizeDelta, glm::vec2(300, 300));
  Screen::SetSize(1280, 720);
  context.StepFrame();
  EXPECT_EQ(rect->anchorMin, glm::vec2(0.7f, 0));
  EXPECT_EQ(rect->anchorMax, glm::vec2(0.7f, 0));
  // One anchor value serves both anchors and the pivot.
  EXPECT_EQ(rect->pivot, glm::vec2(0.7f, 0));
  EXPECT_EQ(rect->anchoredPosition, glm::vec2(0, 75));
  EXPECT_EQ(rect->sizeDelta, glm::vec2(230, 230));
  Screen::SetSize(720, 1280);  // turned back
  context.StepFrame();
  EXPECT_EQ(rect->anchorMin, glm::vec2(0.5f, 0));
  EXPECT_EQ(rect->anchoredPosition, glm::vec2(0, 170));
  EXPECT_EQ(rect->sizeDelta, glm::vec2(300, 300));
}

TEST_F(LandscapeLayoutTest, NoLandscapeSizeKeepsThePortraitSize) {
  // A zero size means none was given: the position still changes to 75, but the size stays 300 x
  // 300.
  layout->size = {0, 0};
  Screen::SetSize(1280, 720);
  context.Start();
  EXPECT_EQ(rect->anchoredPosition, glm::vec2(0, 75));
  EXPECT_EQ(rect->sizeDelta, glm::vec2(300, 300));
}

}  // namespace
