/*
 * Checks scrolling by drag, by wheel and from code, and how the view clips its content for the
 * pointer. The fixture builds a view with a longer list and a button near either end, then starts
 * the context. Tests send pointer input or set a normalized position, then compare that position
 * with the content's anchored position. Normalized y is 1 at the top and 0 at the bottom, while
 * the content's anchored y grows from 0 to 800.
 */
#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include <ostream>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/fixtures/TableCases.h"

namespace {

using namespace engine;
using ui_test::UiTest;

/// A 400 x 400 unit view (200 pixels, centred) over a 1200-unit-high list: 800 units to scroll.
/// One button sits at the top of the list, one far down where the view does not reach.
class ScrollRectTest : public UiTest {
 protected:
  ScrollRectTest() {
    view = &MakeRect("Collection", nullptr, {0, 0}, {400, 400});
    view->GetGameObject().AddComponent<Image>();
    scroll = &view->GetGameObject().AddComponent<ScrollRect>();
    content = &MakeRect("Cells", &view->GetGameObject(), {0, 0}, {0, 1200});
    // The content is stretched across the view's width and hangs from its top edge, pivot
    // included. This leaves nothing to scroll sideways and makes anchored y the distance scrolled
    // down.
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    scroll->content = content;
    topCell = &MakeRect("TopCell", &content->GetGameObject(), {0, -100}, {300, 150}, {0.5f, 1});
    topCell->GetGameObject().AddComponent<Image>();
    topCell->GetGameObject().AddComponent<Button>().onClick.push_back(Bind("Count"));
    lowCell = &MakeRect("LowCell", &content->GetGameObject(), {0, -1100}, {300, 150}, {0.5f, 1});
    lowCell->GetGameObject().AddComponent<Image>();
    lowCell->GetGameObject().AddComponent<Button>().onClick.push_back(Bind("Count"));
    context.Start();
  }
  [[nodiscard]] glm::vec2 ViewCenter() const { return CenterOf(*view); }

  RectTransform* view = nullptr;
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  RectTransform* topCell = nullptr;
  RectTransform* lowCell = nullptr;
};

struct PositionCase {
  const char* name;
  glm::vec2 requested;
  glm::vec2 expected;
  float contentY;  // anchored position that shows it: 0 at the top, 800 at the bottom
};

void PrintTo(const PositionCase& c, std::ostream* os) { *os << c.name; }

// Anchored y is (1 - normalized y) x 800, so 0.25 gives 600. Out-of-range requests are clamped on
// each axis by itself. The x value is read back as set even though the content does not move
// sideways.
const PositionCase kPositionCases[] = {
    {"Top", {0, 1}, {0, 1}, 0},
    {"Bottom", {0, 0}, {0, 0}, 800},
    {"Quarter", {0.5f, 0.25f}, {0.5f, 0.25f}, 600},
    {"AboveTheTopIsTheTop", {-1, 2}, {0, 1}, 0},
    {"BelowTheBottomIsTheBottom", {3, -3}, {1, 0}, 800},
};

class ScrollPositionTest : public ScrollRectTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(ScrollPositionTest, NormalizedPositionIsLimitedToZeroToOne) {
  const PositionCase& c = GetParam();
  scroll->SetNormalizedPosition(c.requested);
  EXPECT_EQ(scroll->GetNormalizedPosition(), c.expected);
  EXPECT_NEAR(content->anchoredPosition.y, c.contentY, 1e-3f);
  EXPECT_EQ(content->anchoredPosition.x, 0.0f) << "the horizontal axis is off";
}

INSTANTIATE_TEST_SUITE_P(Table, ScrollPositionTest, ::testing::ValuesIn(kPositionCases),
                         testing_support::CaseName);

TEST_F(ScrollRectTest, DragMovesTheContentWithTheFingerAndStopsAtTheEnd) {
  EXPECT_EQ(scroll->GetScrollableSize(), glm::vec2(0, 800));
  // Moving up by 50 pixels at scale 0.5 is 100 units, so the position drops by 100 / 800 = 0.125.
  // The whole way from the press counts, with nothing taken off for the drag threshold.
  Gesture(ViewCenter(), {ViewCenter() + glm::vec2(0, -50)}, PointerDevice::Touch);
  EXPECT_NEAR(scroll->GetNormalizedPosition().y, 0.875f, 1e-5f) << "50 pixels are 100 units of 800";
  // The last point is far above the view and the window, yet the drag still follows it; 90 pixels
  // alone would leave the position at 0.65.
  Gesture(ViewCenter(), {ViewCenter() + glm::vec2(0, -90), ViewCenter() + glm::vec2(0, -900)});
  EXPECT_EQ(scroll->GetNormalizedPosition().y, 0.0f);
  EXPECT_NEAR(content->anchoredPosition.y, 800, 1e-3f);
}

TEST_F(ScrollRectTest, WheelScrollsTheViewUnderTheMouse) {
  scroll->SetNormalizedPosition({0, 0.5f});
  Input::SetMousePosition(ViewCenter());
  // One wheel step down moves the content 30 units, from 400 to 430. The input takes effect in the
  // following StepFrame.
  Input::AddScroll({0, -1});
  context.StepFrame();
  EXPECT_NEAR(scroll->GetNormalizedPosition().y, 0.5f - 30.0f / 800.0f, 1e-5f);
  Input::SetMousePosition({20, 20});
  Input::AddScroll({0, 5});
  context.StepFrame();
  EXPECT_NEAR(scroll->GetNormalizedPosition().y, 0.5f - 30.0f / 800.0f, 1e-5f) << "not over the view";
}

TEST_F(ScrollRectTest, DragStartedOnAButtonScrollsInsteadOfClicking) {
  const glm::vec2 onCell = CenterOf(*topCell);
  Gesture(onCell, {onCell + glm::vec2(0, -4)});
  EXPECT_EQ(probe->count, 1) << "a small wobble is still a tap";
  Gesture(onCell, {onCell + glm::vec2(0, -40)});
  EXPECT_EQ(probe->count, 1) << "past the drag threshold the press became a scroll";
  EXPECT_LT(scroll->GetNormalizedPosition().y, 1.0f);
}

TEST_F(ScrollRectTest, ContentOutsideTheViewIsClippedForThePointer) {
  const glm::vec2 low = CenterOf(*lowCell);
  ASSERT_GT(low.y, view->GetScreenRect().Max().y) << "the low cell lies below the view";
  // The low cell's centre is 1100 units below the list's top, at y = 930: inside the 960-pixel
  // window but under the view's lower edge at 580. Clipping, not the window's edge, keeps the
  // pointer off it.
  EXPECT_FALSE(Ui().IsPointerOverUI(low));
  const std::optional<Rect> clip = lowCell->GetGameObject().GetComponent<Image>()->GetScreenClipRect();
  ASSERT_TRUE(clip.has_value());
  EXPECT_EQ(*clip, view->GetScreenRect());
  scroll->SetNormalizedPosition({0, 0});
  // The centre must be read again, because scrolling by 800 units has lifted the cell by 400
  // pixels to y = 530.
  Tap(CenterOf(*lowCell));
  EXPECT_EQ(probe->count, 1) << "scrolled into view it takes taps";
}

TEST_F(ScrollRectTest, DisabledViewIgnoresThePointerButCodeStillScrollsIt) {
  scroll->SetEnabled(false);
  Gesture(ViewCenter(), {ViewCenter() + glm::vec2(0, -100)});
  EXPECT_EQ(scroll->GetNormalizedPosition().y, 1.0f);
  // Setting the position moves the content at once, without a frame step.
  scroll->SetNormalizedPosition({0, 0});
  EXPECT_NEAR(content->anchoredPosition.y, 800, 1e-3f);
  scroll->SetNormalizedPosition({0, 1});
  EXPECT_NEAR(content->anchoredPosition.y, 0, 1e-3f);
}

TEST_F(ScrollRectTest, PositionIsKeptWhenTheContentGrows) {
  scroll->SetNormalizedPosition({0, 0});
  // The fraction is kept, not the distance: 2000 - 400 leaves 1600 units to scroll, and staying at
  // 800 would show the middle.
  content->sizeDelta.y = 2000;
  context.StepFrame();
  EXPECT_NEAR(content->anchoredPosition.y, 1600, 1e-3f) << "still showing the bottom";
}

}  // namespace
