/*
 * Feeds hand-made SDL events to the input mapping and reads the outcome through the engine's
 * static Input calls. The fixture tests handle their events, step a frame and then look, because
 * input is read per frame. Mouse positions are scaled from window to drawable pixels, finger
 * positions from fractions to the 540 x 960 screen. The scancode mapping is tested on its own,
 * without an engine.
 */
#include "app/desktop/InputMapping.h"

#include <gtest/gtest.h>

#include <SDL_events.h>
#include <SDL_touch.h>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "tests/fixtures/SceneTestContext.h"

namespace {

using engine::Input;

class InputMappingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Input goes into the engine before the scene starts, and the screen size is set before any
    // event because finger positions are scaled by it.
    engine::InstallInput(context.GetEngine());
    context.Start();
    mapping.SetScreenSize({540, 960});
  }

  static SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
  }
  static SDL_Event Key(Uint32 type, SDL_Scancode scancode) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = scancode;
    return event;
  }
  // x and y are fractions of the window from 0 to 1, as SDL reports fingers, not pixels.
  static SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
  }

  testing_support::SceneTestContext context;
  app::InputMapping mapping;
};

TEST_F(InputMappingTest, ALeftPressReachesThePointerInEngineScreenPixels) {
  mapping.SetWindowScale({2, 2});  // a drawable twice the window's size
  mapping.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 50), false, false);
  context.StepFrame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  // The window point (100, 50) times the scale (2, 2) gives (200, 100).
  EXPECT_EQ(Input::MousePosition(), glm::vec2(200, 100));
  mapping.Handle(Mouse(SDL_MOUSEBUTTONUP, 110, 60), false, false);
  context.StepFrame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::MousePosition(), glm::vec2(220, 120));
}

TEST_F(InputMappingTest, APressTheOverlayTakesNeverReachesTheGameNorDoesItsRelease) {
  mapping.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10), true, false);
  // The overlay flag is false by now, so the mapping has to remember that the press was withheld;
  // otherwise the game would see a release without its press.
  mapping.Handle(Mouse(SDL_MOUSEBUTTONUP, 10, 10), false, false);
  context.StepFrame();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputMappingTest, TheRightButtonIsAMouseButtonOfItsOwn) {
  mapping.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 30, 40, SDL_BUTTON_RIGHT), false, false);
  context.StepFrame();
  EXPECT_TRUE(Input::GetMouseButton(1));
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputMappingTest, MouseEventsMadeFromATouchAreLeftToTheTouch) {
  SDL_Event fromTouch = Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
  // SDL gives this id to mouse events it makes from touches; letting them through would count one
  // tap twice, as a finger and as a mouse.
  fromTouch.button.which = SDL_TOUCH_MOUSEID;
  mapping.Handle(fromTouch, false, false);
  context.StepFrame();
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputMappingTest, TheMovementKeysDriveTheAxesTheJoystickReads) {
  mapping.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_W), false, false);
  // A letter key and an arrow key work side by side: W gives +1 on one axis, the left arrow -1 on
  // the other.
  mapping.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT), false, false);
  context.StepFrame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.0f);
  mapping.Handle(Key(SDL_KEYUP, SDL_SCANCODE_W), false, false);
  context.StepFrame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(InputMappingTest, FingersGetSmallIdsThatAreReusedOnceLifted) {
  mapping.Handle(Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f), false, false);
  mapping.Handle(Finger(SDL_FINGERDOWN, 9002, 0.1f, 0.9f), false, false);
  context.StepFrame();
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  // 0.5 of 540 and 0.25 of 960 give (270, 240).
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(270, 240));
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  mapping.Handle(Finger(SDL_FINGERUP, 9001, 0.5f, 0.25f), false, false);
  context.StepFrame();
  context.StepFrame();
  mapping.Handle(Finger(SDL_FINGERDOWN, 9003, 0.5f, 0.5f), false, false);
  context.StepFrame();
  bool reused = false;
  // The position is compared too, so that a leftover of the lifted finger, which had id 0 at (270,
  // 240), cannot pass for the new one at (270, 480).
  for (const engine::Touch& touch : Input::Touches()) reused = reused || (touch.fingerId == 0 && touch.position == glm::vec2(270, 480));
  EXPECT_TRUE(reused) << "the new finger should take the free id 0";
}

struct KeyCase {
  SDL_Scancode scancode;
  engine::Key key;
};

TEST(KeyFromScancodeTest, LettersDigitsAndTheKeysTheGameReadsAreMapped) {
  const KeyCase cases[] = {{SDL_SCANCODE_A, engine::Key::A},           {SDL_SCANCODE_Z, engine::Key::Z},
                           {SDL_SCANCODE_0, engine::Key::Alpha0},      {SDL_SCANCODE_1, engine::Key::Alpha1},
                           {SDL_SCANCODE_9, engine::Key::Alpha9},      {SDL_SCANCODE_F12, engine::Key::F12},
                           {SDL_SCANCODE_RETURN, engine::Key::Return}, {SDL_SCANCODE_LSHIFT, engine::Key::LeftShift},
                           {SDL_SCANCODE_LCTRL, engine::Key::LeftControl}, {SDL_SCANCODE_RCTRL, engine::Key::RightControl},
                           {SDL_SCANCODE_DELETE, engine::Key::Delete}};
  for (const KeyCase& c : cases) EXPECT_EQ(app::KeyFromScancode(c.scancode), c.key) << SDL_GetScancodeName(c.scancode);
  // Caps Lock has no mapping and must give an empty result, not some default key.
  EXPECT_FALSE(app::KeyFromScancode(SDL_SCANCODE_CAPSLOCK).has_value());
}

}  // namespace
