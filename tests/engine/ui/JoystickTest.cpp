/*
 * Drives an on-screen stick with pointers and keys and checks its direction, its handle and the
 * touches it reports. A press anywhere in the stick's area starts a drag, and the direction is
 * then the pointer's offset from the background's centre, measured in radii and at most one long.
 * Pointer positions are pixels with y down, while directions and anchored positions have y up, so
 * the sign of y flips between input and result. Keys count only while no pointer drives the stick.
 */
#include "engine/ui/Joystick.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/fixtures/TableCases.h"

namespace {

using namespace engine;
using ui_test::UiTest;

float Length(glm::vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

/// The stick's area is the lower half of the screen; its background (300 units, so a radius of 75 pixels)
/// sits in the area's centre at (270, 720), the handle inside it. A button sits in the area's left part.
class JoystickTest : public UiTest {
 protected:
  JoystickTest() {
    RectTransform& area = MakeRect("Joystick", nullptr, {0, 0}, {0, 0});
    // Anchors run from the bottom left corner with y up, so 0 to 0.5 is the lower half. The
    // rectangle's size of zero adds nothing to the anchored span.
    area.anchorMin = {0, 0};
    area.anchorMax = {1, 0.5f};
    stick = &area.GetGameObject().AddComponent<Joystick>();
    RectTransform& circle = MakeRect("Background", &area.GetGameObject(), {0, 0}, {300, 300});
    backgroundImage = &circle.GetGameObject().AddComponent<Image>();
    RectTransform& knob = MakeRect("Handle", &circle.GetGameObject(), {0, 0}, {100, 100});
    knob.GetGameObject().AddComponent<Image>();
    stick->background = &circle;
    stick->handle = &knob;
    handle = &knob;
    // Its centre is at (70, 830) in pixels and it is 80 pixels wide and high, so it lies within
    // the stick's area but clear of the background circle.
    buttonRect = &MakeRect("Catch", nullptr, {-400, -700}, {160, 160});
    buttonRect->GetGameObject().AddComponent<Image>();
    buttonRect->GetGameObject().AddComponent<Button>().onClick.push_back(Bind("Count"));
    // The listener writes to the fixture's list, which lets the tests count the presses and
    // compare their positions.
    stick->touchDown.Add([this](glm::vec2 at) { touchDowns.push_back(at); });
    context.Start();
  }

  static constexpr glm::vec2 kCenter{270, 720};
  static constexpr float kRadius = 75;

  Joystick* stick = nullptr;
  Image* backgroundImage = nullptr;
  RectTransform* handle = nullptr;
  RectTransform* buttonRect = nullptr;
  std::vector<glm::vec2> touchDowns;
};

TEST_F(JoystickTest, GeometryComesFromTheBackground) {
  EXPECT_EQ(stick->GetCenterScreenPosition(), kCenter);
  EXPECT_FLOAT_EQ(stick->GetRadiusPixels(), kRadius);
}

struct DragCase {
  const char* name;
  glm::vec2 offset;     // pixels from the centre, y down
  glm::vec2 direction;  // expected, y up
};

void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

// Must stand above the table that uses it, because variables at namespace scope in one source file
// are initialized in order.
const float kDiagonal = std::sqrt(0.5f);
const DragCase kDragCases[] = {
    {"AtTheCentre", {0, 0}, {0, 0}},
    {"HalfwayRight", {37.5f, 0}, {0.5f, 0}},
    {"FullyUp", {0, -75}, {0, 1}},
    {"BeyondTheRimIsLimited", {-300, 0}, {-1, 0}},
    {"FarDiagonalIsUnitLength", {300, 300}, {kDiagonal, -kDiagonal}},
};

class JoystickDragTest : public JoystickTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(JoystickDragTest, DirectionIsTheOffsetFromTheCentreAtMostOneLong) {
  const DragCase& c = GetParam();
  // The press is off the centre on purpose: the direction is measured from the centre and not from
  // where the finger came down, so AtTheCentre must read zero after the move.
  Input::PointerDown(kCenter + glm::vec2(10, 10), PointerDevice::Touch);
  context.StepFrame();
  Input::PointerMove(kCenter + c.offset, PointerDevice::Touch);
  context.StepFrame();
  const glm::vec2 d = stick->Direction();
  EXPECT_NEAR(d.x, c.direction.x, 1e-4f);
  EXPECT_NEAR(d.y, c.direction.y, 1e-4f);
  EXPECT_LE(Length(d), 1.0f + 1e-5f);
  EXPECT_LE(Length(stick->GetHandleScreenPosition() - kCenter), kRadius + 1e-3f) << "the handle stays inside";
  // The handle rectangle follows in the background's units (150 units of radius).
  EXPECT_NEAR(handle->anchoredPosition.x, c.direction.x * 150, 1e-2f);
  EXPECT_NEAR(handle->anchoredPosition.y, c.direction.y * 150, 1e-2f);
  Input::PointerUp(kCenter + c.offset, PointerDevice::Touch);
  context.StepFrame();
  EXPECT_EQ(stick->Direction(), glm::vec2(0, 0)) << "released, the stick reads zero";
  EXPECT_EQ(handle->anchoredPosition, glm::vec2(0, 0));
}

INSTANTIATE_TEST_SUITE_P(Table, JoystickDragTest, ::testing::ValuesIn(kDragCases),
                         testing_support::CaseName);

TEST_F(JoystickTest, PressInTheAreaRaisesTouchDownWithItsPosition) {
  // Far outside the background circle but inside the area, which is enough to start a drag. It is
  // also 30 pixels below the button's lower edge, so the button does not take it.
  Input::PointerDown({100, 900});
  context.StepFrame();
  ASSERT_EQ(touchDowns.size(), 1u);
  EXPECT_EQ(touchDowns[0], glm::vec2(100, 900));
  EXPECT_EQ(stick->GetTouchPosition(), glm::vec2(100, 900));
  EXPECT_TRUE(stick->IsDragged());
  Input::PointerUp({100, 900});
  Input::PointerDown({270, 200});  // upper half: outside the area
  context.StepFrames(2);
  EXPECT_EQ(touchDowns.size(), 1u);
}

TEST_F(JoystickTest, PressOverAButtonGoesToTheButtonNotTheStick) {
  const glm::vec2 onButton = CenterOf(*buttonRect);
  ASSERT_TRUE(stick->ContainsScreenPoint(onButton)) << "the button lies inside the stick's area";
  Input::PointerDown(onButton);
  context.StepFrame();
  EXPECT_FALSE(stick->IsDragged());
  // Moves 30 pixels up to y 800, still on the button, which begins at 790. The press stays with
  // the button, so the stick does not take over the drag and the click counts on release.
  Input::PointerMove(onButton + glm::vec2(0, -30));
  context.StepFrame();
  EXPECT_EQ(stick->Direction(), glm::vec2(0, 0));
  EXPECT_TRUE(touchDowns.empty());
  Input::PointerUp(onButton);
  context.StepFrame();
  EXPECT_EQ(probe->count, 1);
}

TEST_F(JoystickTest, HideZeroesTheInputAndHidesTheControlShowBringsItBack) {
  Input::PointerDown(kCenter + glm::vec2(75, 0));
  context.StepFrame();
  ASSERT_EQ(stick->Direction(), glm::vec2(1, 0));
  // W is held along with the pointer, so both sources of input are active when the stick is
  // hidden.
  Input::SetKey(Key::W, true);
  stick->Hide();
  context.StepFrame();
  EXPECT_EQ(stick->Direction(), glm::vec2(0, 0)) << "hidden: neither pointer nor keys move it";
  EXPECT_FALSE(stick->GetGameObject().ActiveSelf());
  EXPECT_EQ(handle->anchoredPosition, glm::vec2(0, 0)) << "the handle is back at the centre";
  EXPECT_FALSE(Ui().IsPointerOverUI(kCenter));
  // The pointer was never released, yet the drag does not resume: Hide ended it, and a new press
  // is needed. W is still down and gives straight up.
  stick->Show();
  context.StepFrame();
  EXPECT_TRUE(stick->IsShown());
  EXPECT_EQ(stick->Direction(), glm::vec2(0, 1)) << "the held pointer no longer drives it; the keys do";
}

TEST_F(JoystickTest, HideBackgroundHidesOnlyTheBackgroundImage) {
  stick->HideBackground();
  EXPECT_FALSE(stick->IsBackgroundShown());
  EXPECT_FALSE(backgroundImage->IsEnabled());
  EXPECT_TRUE(stick->IsShown());
  // Show also undoes HideBackground, even though the stick itself was never hidden.
  stick->Show();
  EXPECT_TRUE(backgroundImage->IsEnabled());
}

TEST_F(JoystickTest, KeysDriveItWhileNoPointerDoes) {
  Input::SetKey(Key::D, true);
  // Letter and arrow keys mix: D gives right and the up arrow gives up. The sum (1, 1) is scaled
  // to length one.
  Input::SetKey(Key::UpArrow, true);
  context.StepFrame();
  EXPECT_NEAR(stick->Direction().x, kDiagonal, 1e-5f);
  EXPECT_NEAR(stick->Direction().y, kDiagonal, 1e-5f) << "diagonal keys read unit length, not 1.41";
  Input::PointerDown(kCenter + glm::vec2(-75, 0), PointerDevice::Touch);
  context.StepFrame();
  EXPECT_EQ(stick->Direction(), glm::vec2(-1, 0)) << "a pointer outranks the keys";
  // Both keys are still down, so after the release only this switch keeps the direction at zero.
  stick->keyboardInput = false;
  Input::PointerUp(kCenter, PointerDevice::Touch);
  context.StepFrame();
  EXPECT_EQ(stick->Direction(), glm::vec2(0, 0));
}

TEST_F(JoystickTest, SecondFingerRaisesTouchDownButTheFirstKeepsDriving) {
  Input::PointerDown(kCenter + glm::vec2(0, 75), PointerDevice::Touch, 0);
  context.StepFrame();
  // The last argument tells the fingers apart. This press is reported to listeners, but the
  // direction stays at the (0, -1) given by finger 0, which is 75 pixels below the centre.
  Input::PointerDown({500, 900}, PointerDevice::Touch, 1);
  context.StepFrame();
  EXPECT_EQ(touchDowns.size(), 2u);
  EXPECT_EQ(stick->Direction(), glm::vec2(0, -1));
  Input::PointerUp({500, 900}, PointerDevice::Touch, 1);
  context.StepFrame();
  EXPECT_TRUE(stick->IsDragged()) << "lifting the second finger leaves the first in charge";
}

TEST_F(JoystickTest, DeadZoneReadsZero) {
  stick->deadZone = 0.2f;
  // A press right on the limit still reads zero.
  Input::PointerDown(kCenter + glm::vec2(15, 0));  // 0.2 of the radius
  context.StepFrame();
  EXPECT_EQ(stick->Direction(), glm::vec2(0, 0));
  Input::PointerMove(kCenter + glm::vec2(30, 0));
  context.StepFrame();
  // 30 / 75 = 0.4: outside the dead zone the full offset counts and is not rescaled from the
  // zone's edge, which would give 0.25.
  EXPECT_NEAR(stick->Direction().x, 0.4f, 1e-5f);
}

}  // namespace
