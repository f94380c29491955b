// SDL events to the engine's input: keys, mouse, wheel, touches and typed text, in engine screen pixels.
#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include <SDL_events.h>
#include <glm/vec2.hpp>

#include "engine/input/Key.h"

namespace app {

/// The engine key of a physical key (W, A, S, D stay where they are on any layout); empty for keys the
/// game does not read.
[[nodiscard]] std::optional<engine::Key> KeyFromScancode(SDL_Scancode scancode);

/// The primary mouse button and every finger go through the engine's pointer path, which the UI system
/// hands to the interface first and to the joystick's area second. Other buttons, the wheel, the keys
/// and typed text are fed as they are. Mouse motion of a locked cursor arrives as relative motion.
class InputMapping {
 public:
  /// Engine screen pixels per window pixel (the drawable can be larger than the window).
  void SetWindowScale(glm::vec2 scale) { windowScale = scale; }
  void SetScreenSize(glm::vec2 size) { screenSize = size; }

  /// Feeds one event. `mouseTaken` and `keysTaken` are set while the developer overlay wants them.
  void Handle(const SDL_Event& event, bool mouseTaken, bool keysTaken);
  /// The window lost focus: everything held is let go, in the engine and here.
  void ReleaseAll();

 private:
  [[nodiscard]] glm::vec2 FromWindow(float x, float y) const { return {x * windowScale.x, y * windowScale.y}; }
  [[nodiscard]] int FingerId(SDL_FingerID finger, bool allocate);

  glm::vec2 windowScale{1.0f};          // engine pixels per window pixel
  glm::vec2 screenSize{540.0f, 960.0f}; // engine pixels, for normalised touch positions
  std::map<SDL_FingerID, int> fingers;  // SDL finger -> the engine's small finger id, while down
  bool primaryDown = false;             // the primary button went down in the game (not the overlay)
};

}  // namespace app
