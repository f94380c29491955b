// The game's view of input: static reads of the running engine's InputSystem, plus the feeding calls
// of the desktop front end, scripts and bots. Without an input system reads are empty and feeds dropped.
//
//   if (Input::GetKeyDown(Key::F2)) UIManager::Instance().GetCoins(coinsCount);
//   const float forward = Input::GetAxis("Vertical");
#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"

namespace engine {

class Input {
 public:
  /// The running engine's input system; null when none is installed.
  [[nodiscard]] static InputSystem* System();

  // Keyboard. Down and Up are true for exactly the frame after the change.
  [[nodiscard]] static bool GetKey(Key key);
  [[nodiscard]] static bool GetKeyDown(Key key);
  [[nodiscard]] static bool GetKeyUp(Key key);
  [[nodiscard]] static bool AnyKey();
  /// "Horizontal" or "Vertical" from the arrows and W, A, S, D: raw -1..1, no smoothing.
  [[nodiscard]] static float GetAxis(std::string_view name);

  // Mouse: button 0 primary, 1 secondary, 2 middle; points in screen pixels, origin top left, y down.
  [[nodiscard]] static bool GetMouseButton(int button);
  [[nodiscard]] static bool GetMouseButtonDown(int button);
  [[nodiscard]] static bool GetMouseButtonUp(int button);
  [[nodiscard]] static glm::vec2 MousePosition();
  [[nodiscard]] static glm::vec2 MouseDelta();
  [[nodiscard]] static glm::vec2 MouseScroll();

  // Touches of this frame.
  [[nodiscard]] static int TouchCount();
  /// The touch at index (0 = the oldest finger down); a default touch, logged once, when out of range.
  [[nodiscard]] static Touch GetTouch(int index);
  [[nodiscard]] static std::vector<Touch> Touches();

  /// Text typed this frame (UTF-8).
  [[nodiscard]] static std::string InputString();

  // Cursor requests, applied by the desktop.
  static void SetCursorLocked(bool locked);
  static void SetCursorVisible(bool visible);
  [[nodiscard]] static bool IsCursorLocked();
  [[nodiscard]] static bool IsCursorVisible();

  // Feeding: safe at any time, seen from the next frame on.
  static void SetKey(Key key, bool pressed);
  static void SetMouseButton(int button, bool pressed);
  static void SetMousePosition(glm::vec2 position);
  static void AddMouseMotion(glm::vec2 delta);
  static void AddScroll(glm::vec2 notches);
  static void BeginTouch(int fingerId, glm::vec2 position);
  static void MoveTouch(int fingerId, glm::vec2 position);
  static void EndTouch(int fingerId, glm::vec2 position);
  static void AddText(std::string_view utf8);
  static void PointerDown(glm::vec2 position, PointerDevice device = PointerDevice::Mouse, int id = 0);
  static void PointerMove(glm::vec2 position, PointerDevice device = PointerDevice::Mouse, int id = 0);
  static void PointerUp(glm::vec2 position, PointerDevice device = PointerDevice::Mouse, int id = 0);

 private:
  static InputSystem* Feedable();
};

}  // namespace engine
