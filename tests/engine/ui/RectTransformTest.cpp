/*
 * Checks where rectangles land on the screen, in pixels with y growing downwards, while anchored
 * positions are in canvas units with y growing upwards. One table varies anchors, pivot, scale and
 * parent in a fixed window; another varies the window and the canvas's match between width and
 * height. Further tests cover rotation, a rectangle without a canvas and a world-space canvas seen
 * through the main camera. Rectangles are read straight after their fields are written, with no
 * frame step between.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/Screen.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/fixtures/TableCases.h"

namespace {

using namespace engine;
using ui_test::UiTest;

// Compares within a thousandth of a pixel, since scaling and rotating in floats need not give
// exact values.
void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

struct LayoutCase {
  const char* name;
  glm::vec2 anchorMin;
  glm::vec2 anchorMax;
  glm::vec2 pivot;
  glm::vec2 anchoredPosition;
  glm::vec2 sizeDelta;
  float scale;
  bool underPanel;  // inside a 400 x 400 panel at (100, 100) from the canvas's lower-left corner
  Rect expected;    // screen pixels: the canvas is 1080 x 1920 units on a 540 x 960 screen
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// its type; a failure then prints the case name instead of raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

// One canvas unit is half a pixel here. In LowerLeftCornerWithOffset the box spans 20 to 120 units
// above the bottom, so its top edge is at 960 - 60 = 900 pixels and its left edge at 10 / 2 = 5.
// With stretched anchors sizeDelta is added to the parent's size: margins of -100 and -200 leave
// 980 x 1720 units, or 490 x 860 pixels.
const LayoutCase kLayoutCases[] = {
    {"CentredAtTheMiddle", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, 1, false, {220, 455, 100, 50}},
    {"LowerLeftCornerWithOffset", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 100}, 1, false, {5, 900, 50, 50}},
    {"UpperRightPivotInsetFromTheCorner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 200}, 1, false, {485, 5, 50, 100}},
    {"StretchedOverTheWholeCanvas", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, 1, false, {0, 0, 540, 960}},
    {"StretchedWithMargins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}, 1, false, {25, 50, 490, 860}},
    {"BarAcrossTheTop", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 150}, 1, false, {0, 0, 540, 75}},
    {"PivotAtItsUpperLeftCorner", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 100}, 1, false, {270, 480, 50, 50}},
    {"ScaledAboutItsPivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, 2, false, {220, 430, 100, 100}},
    {"InParentUpperRightCorner", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100}, 1, true, {200, 710, 50, 50}},
    {"StretchedInsideTheParent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, 1, true, {50, 710, 200, 200}},
};

class RectLayoutTest : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectLayoutTest, ScreenRectFollowsAnchorsPivotAndCanvasScale) {
  const LayoutCase& c = GetParam();
  GameObject* parent = nullptr;
  if (c.underPanel) {
    RectTransform& panel = MakeRect("Panel", nullptr, {100, 100}, {400, 400}, {0, 0});
    // The anchor passed to MakeRect does not move the pivot. With a centred pivot the panel would
    // lie around (100, 100) instead of starting there.
    panel.pivot = {0, 0};
    parent = &panel.GetGameObject();
  }
  RectTransform& rect = MakeRect("Widget", parent, c.anchoredPosition, c.sizeDelta);
  rect.anchorMin = c.anchorMin;
  rect.anchorMax = c.anchorMax;
  rect.pivot = c.pivot;
  rect.GetTransform().SetLocalScale(glm::vec3(c.scale));
  ExpectRect(rect.GetScreenRect(), c.expected);
  EXPECT_TRUE(rect.ContainsScreenPoint(c.expected.Center()));
  // One pixel right of and below the lower-right corner is already outside.
  EXPECT_FALSE(rect.ContainsScreenPoint(c.expected.Max() + glm::vec2(1, 1)));
}

INSTANTIATE_TEST_SUITE_P(Table, RectLayoutTest, ::testing::ValuesIn(kLayoutCases),
                         testing_support::CaseName);

struct ScreenCase {
  const char* name;
  int width;
  int height;
  float match;
  float scale;  // screen pixels per canvas unit
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

// Match 0 takes the width ratio and match 1 the height ratio, against 1080 x 1920. Halfway the two
// are blended by their logarithms: 1920/1080 and 1080/1920 are reciprocals, so the result is 1,
// where a plain average would give about 1.17.
const ScreenCase kScreenCases[] = {
    {"HalfSizePortraitPhone", 540, 960, 0.5f, 0.5f},
    {"ReferencePhone", 1080, 1920, 0.0f, 1.0f},
    {"LandscapeMatchedByWidth", 1920, 1080, 0.0f, 1920.0f / 1080.0f},
    {"LandscapeMatchedByHeight", 1920, 1080, 1.0f, 1080.0f / 1920.0f},
    {"LandscapeMatchedHalfway", 1920, 1080, 0.5f, 1.0f},
    {"SquareWindowByHeight", 960, 960, 1.0f, 0.5f},
};

class CanvasScaleTest : public UiTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(CanvasScaleTest, ReferenceLayoutScalesToTheWindow) {
  const ScreenCase& c = GetParam();
  Screen::SetSize(c.width, c.height);
  auto& root = *canvas->GetComponent<Canvas>();
  root.matchWidthOrHeight = c.match;
  EXPECT_NEAR(root.GetScaleFactor(), c.scale, 1e-4f);
  // A stretched panel always covers the window; a fixed-size button scales with the canvas.
  RectTransform& panel = MakeRect("Panel", nullptr, {0, 0}, {0, 0});
  panel.anchorMin = {0, 0};
  panel.anchorMax = {1, 1};
  ExpectRect(panel.GetScreenRect(), Rect{0, 0, static_cast<float>(c.width), static_cast<float>(c.height)});
  RectTransform& button = MakeRect("Button", nullptr, {0, 100}, {200, 100}, {0.5f, 0});
  const Rect r = button.GetScreenRect();
  EXPECT_NEAR(r.width, 200 * c.scale, 1e-3f);
  // The pivot is at the centre, 100 units up, so the lower edge is 100 - 50 = 50 units up. On a
  // 960-pixel-high window at scale 0.5 that is y = 935.
  EXPECT_NEAR(r.y + r.height, static_cast<float>(c.height) - 50 * c.scale, 1e-3f) << "bottom edge 50 units up";
}

INSTANTIATE_TEST_SUITE_P(Table, CanvasScaleTest, ::testing::ValuesIn(kScreenCases),
                         testing_support::CaseName);

TEST_F(UiTest, RotationTurnsTheCornersAboutThePivot) {
  RectTransform& rect = MakeRect("Arrow", nullptr, {0, 0}, {200, 100});
  rect.GetTransform().SetLocalRotation(math::Euler(0, 0, 90));
  // Unturned, the box is 100 x 50 pixels around (270, 480). The quarter turn swaps the sides,
  // giving x from 245 to 295 and y from 430 to 530.
  ExpectRect(rect.GetScreenRect(), Rect{245, 430, 50, 100});
  std::array<glm::vec2, 4> corners{};
  ASSERT_TRUE(rect.GetScreenCorners(corners));
  // A quarter turn to the left puts the lower-left corner at the lower right on the screen.
  EXPECT_NEAR(corners[0].x, 295, 1e-3f);
  EXPECT_NEAR(corners[0].y, 530, 1e-3f);
  // This point lies within the unturned span of 220 to 320, so it shows that the hit test follows
  // the rotation.
  EXPECT_FALSE(rect.ContainsScreenPoint({230, 480})) << "the unturned rectangle's left part is not covered";
}

TEST_F(UiTest, RectOutsideAnyCanvasUsesTheScreenAtScaleOne) {
  GameObject& loose = context.Create("Loose");
  auto& rect = loose.AddComponent<RectTransform>();
  rect.sizeDelta = {100, 40};
  // At the canvas scale of 0.5 this would be 50 x 20 pixels; here one unit is one pixel, centred
  // in the window.
  ExpectRect(rect.GetScreenRect(), Rect{220, 460, 100, 40});
  EXPECT_EQ(rect.GetRootCanvas(), nullptr);
}

class WorldCanvasTest : public UiTest {
 protected:
  // The tests dereference Camera::Main(), so the fixture has to supply a main camera. It stands 10
  // units in front of the panel, which stays at the origin.
  WorldCanvasTest() {
    GameObject& eye = context.Create("Eye");
    eye.SetTag("MainCamera");
    eye.AddComponent<Camera>();
    eye.GetTransform().SetPosition({0, 0, -10});
    GameObject& bar = context.Create("HpBar");
    panel = &bar.AddComponent<RectTransform>();
    panel->sizeDelta = {2, 1};  // world units
    bar.AddComponent<Canvas>().renderMode = CanvasRenderMode::WorldSpace;
    context.Start();
  }
  RectTransform* panel = nullptr;
};

TEST_F(WorldCanvasTest, WorldCanvasIsProjectedThroughTheMainCamera) {
  const Camera& camera = *Camera::Main();
  const Rect r = panel->GetScreenRect();
  // The panel is 2 units wide around the origin, so its side edges are at x = -1 and x = 1.
  const glm::vec3 left = camera.WorldToScreenPoint({-1, 0, 0});
  const glm::vec3 right = camera.WorldToScreenPoint({1, 0, 0});
  EXPECT_NEAR(r.Center().x, 270, 1e-2f);
  EXPECT_NEAR(r.Center().y, 480, 1e-2f);
  EXPECT_NEAR(r.width, right.x - left.x, 1e-2f);
  EXPECT_GT(r.width, 100.0f) << "2 units at 10 units' distance";
  EXPECT_TRUE(panel->ContainsScreenPoint({270, 480}));
}

TEST_F(WorldCanvasTest, WorldCanvasBehindTheCameraIsNotSeen) {
  // The camera is at z = -10 looking towards positive z, so -20 is behind it. The corners are then
  // refused and the screen rectangle is empty.
  panel->GetTransform().SetPosition({0, 0, -20});
  std::array<glm::vec2, 4> corners{};
  EXPECT_FALSE(panel->GetScreenCorners(corners));
  EXPECT_EQ(panel->GetScreenRect(), Rect{});
  EXPECT_FALSE(panel->ContainsScreenPoint({270, 480}));
}

}  // namespace
