// One finger on the screen as the game sees it in a frame.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Fields.h"

namespace engine {

/// Began and Ended are each seen in exactly one frame; in between a touch is Moved or Stationary.
enum class TouchPhase { Began, Moved, Stationary, Ended };

template <>
struct EnumNames<TouchPhase> {
  static constexpr EnumEntry entries[] = {{"Began", 0}, {"Moved", 1}, {"Stationary", 2}, {"Ended", 3}};
};

struct Touch {
  int fingerId = 0;                  // stable while the finger is down; reused afterwards
  glm::vec2 position{0.0f};          // screen pixels, origin top left, y down
  glm::vec2 deltaPosition{0.0f};     // pixels moved since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
