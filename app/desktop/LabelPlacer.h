// Keeps world labels (a zone's price, a creature's name and bars) clear of the HUD and of the player:
// a label that would be drawn under a HUD rectangle moves by the least step that clears them all.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

namespace app {

/// A screen rectangle in pixels, y down.
struct ScreenBox {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};

  [[nodiscard]] bool Overlaps(const ScreenBox& other) const {
    return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y && other.min.y < max.y;
  }
  [[nodiscard]] ScreenBox Moved(glm::vec2 by) const { return {min + by, max + by}; }
};

class LabelPlacer {
 public:
  static constexpr float kGap = 4.0f;            // pixels kept between a moved label and what it clears
  static constexpr float kFarthestShare = 0.35f;  // of the screen's height: a label never strays farther

  /// The shift that clears `label` of every blocker and keeps it on the screen; none when it is clear
  /// already, or when no shift within reach clears it (it then stays where it belongs).
  [[nodiscard]] static glm::vec2 ClearShift(const ScreenBox& label, const std::vector<ScreenBox>& blockers,
                                            glm::vec2 screen);
};

}  // namespace app
