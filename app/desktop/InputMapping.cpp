/*
 * Translates SDL events into calls on the engine's static Input. Keys go through KeyFromScancode,
 * while the left button and the fingers become pointer presses, moves and releases. The finger map
 * and primaryDown remember which presses reached the game, so that a release is passed on only for
 * a press that was. ReleaseAll clears this memory together with the engine's held input.
 */
#include "app/desktop/InputMapping.h"

#include <SDL_touch.h>
#include <algorithm>

#include "engine/input/Input.h"

namespace app {

std::optional<engine::Key> KeyFromScancode(SDL_Scancode scancode) {
  using engine::Key;
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    // Offsets carry over because both enums must list the letters in alphabetical order without
    // gaps: D lies 3 after A in SDL and has to in Key. The digits and function keys below rely on
    // the same.
    return static_cast<Key>(static_cast<int>(Key::A) + (scancode - SDL_SCANCODE_A));
  }
  // SDL orders the digit row 1..9 then 0.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
    return static_cast<Key>(static_cast<int>(Key::Alpha1) + (scancode - SDL_SCANCODE_1));
  }
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
    return static_cast<Key>(static_cast<int>(Key::F1) + (scancode - SDL_SCANCODE_F1));
  }
  switch (scancode) {
    case SDL_SCANCODE_0: return Key::Alpha0;
    case SDL_SCANCODE_UP: return Key::UpArrow;
    case SDL_SCANCODE_DOWN: return Key::DownArrow;
    case SDL_SCANCODE_LEFT: return Key::LeftArrow;
    case SDL_SCANCODE_RIGHT: return Key::RightArrow;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Return;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_LCTRL: return Key::LeftControl;
    case SDL_SCANCODE_RCTRL: return Key::RightControl;
    case SDL_SCANCODE_DELETE: return Key::Delete;
    default: return std::nullopt;
  }
}

// Without allocate, a finger whose press was not recorded gives -1, and the caller drops the
// event.
int InputMapping::FingerId(SDL_FingerID finger, bool allocate) {
  if (auto it = fingers.find(finger); it != fingers.end()) return it->second;
  if (!allocate) return -1;
  // The lowest id no finger holds, as a phone reuses them.
  int id = 0;
  while (std::any_of(fingers.begin(), fingers.end(), [id](const auto& entry) { return entry.second == id; })) ++id;
  // With ids 0 and 2 held, the search stops at 1.
  fingers[finger] = id;
  return id;
}

void InputMapping::Handle(const SDL_Event& event, bool mouseTaken, bool keysTaken) {
  using engine::Input;
  using engine::PointerDevice;
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Releases pass even while the overlay has the keyboard; otherwise a key pressed before it
      // took over would stay down in the game.
      if (event.key.repeat || (keysTaken && event.type == SDL_KEYDOWN)) return;
      if (const auto key = KeyFromScancode(event.key.keysym.scancode)) Input::SetKey(*key, event.type == SDL_KEYDOWN);
      return;
    }
    case SDL_TEXTINPUT:
      if (!keysTaken) Input::AddText(event.text.text);
      return;
    case SDL_MOUSEMOTION: {
      if (event.motion.which == SDL_TOUCH_MOUSEID) return;  // the finger itself comes as a touch
      // A locked cursor has no useful position, so only its movement is passed on, in engine
      // pixels.
      if (SDL_GetRelativeMouseMode()) {
        Input::AddMouseMotion(FromWindow(static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel)));
        return;
      }
      const glm::vec2 at = FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
      // While the button is held the motion is a drag and follows the pointer path, even over the
      // overlay; otherwise it only updates the hover position.
      if (primaryDown) {
        Input::PointerMove(at, PointerDevice::Mouse, 0);
      } else {
        Input::SetMousePosition(at);
      }
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) return;
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      // A press the overlay took stays the overlay's, but a release always reaches the game.
      if (down && mouseTaken) return;
      const glm::vec2 at = FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      int button = -1;
      if (event.button.button == SDL_BUTTON_LEFT) button = 0;
      if (event.button.button == SDL_BUTTON_RIGHT) button = 1;
      if (event.button.button == SDL_BUTTON_MIDDLE) button = 2;
      if (button < 0) return;
      if (button == 0) {
        // The overlay kept the press that belongs to this release, so the game must not see a
        // release alone.
        if (!down && !primaryDown) return;
        primaryDown = down;
        if (down) {
          Input::PointerDown(at, PointerDevice::Mouse, 0);
        } else {
          Input::PointerUp(at, PointerDevice::Mouse, 0);
        }
        return;
      }
      // The position goes first, so that the button change is seen at the place of the click.
      Input::SetMousePosition(at);
      Input::SetMouseButton(button, down);
      return;
    }
    case SDL_MOUSEWHEEL: {
      if (mouseTaken || event.wheel.which == SDL_TOUCH_MOUSEID) return;
      // Natural scrolling reports reversed signs; negating them gives the same direction on every
      // setup.
      const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      Input::AddScroll(glm::vec2(event.wheel.preciseX, event.wheel.preciseY) * flip);
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Touches arrive as shares of the window, not as pixels: (0.5, 0.5) on a 540 by 960 screen
      // is (270, 480).
      const glm::vec2 at(event.tfinger.x * screenSize.x, event.tfinger.y * screenSize.y);
      if (event.type == SDL_FINGERDOWN) {
        if (mouseTaken) return;
        Input::PointerDown(at, PointerDevice::Touch, FingerId(event.tfinger.fingerId, true));
        return;
      }
      const int id = FingerId(event.tfinger.fingerId, false);
      if (id < 0) return;
      if (event.type == SDL_FINGERMOTION) {
        Input::PointerMove(at, PointerDevice::Touch, id);
      } else {
        Input::PointerUp(at, PointerDevice::Touch, id);
        // Erased only after the release was sent under this id, which is then free for the next
        // finger.
        fingers.erase(event.tfinger.fingerId);
      }
      return;
    }
    default:
      return;
  }
}

void InputMapping::ReleaseAll() {
  // The local state is cleared even without an input system. A finger lifted later is then unknown
  // and ignored.
  if (engine::InputSystem* input = engine::Input::System()) input->ReleaseAll();
  fingers.clear();
  primaryDown = false;
}

}  // namespace app

