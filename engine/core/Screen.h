// The screen the game is shown on: its size in pixels. Screen points have their origin at the top
// left, x to the right and y down.
#pragma once

namespace engine {

class Screen {
 public:
  [[nodiscard]] static int Width();
  [[nodiscard]] static int Height();
  static void SetSize(int width, int height);
};

}  // namespace engine
