// An axis-aligned rectangle. On the screen (x, y) is the top-left corner in pixels, y down; in a
// rectangle's own units it is the lower-left corner, y up.
#pragma once

#include <glm/vec2.hpp>

namespace engine {

struct Rect {
  float x = 0;       // left edge
  float y = 0;       // top edge on the screen, bottom edge in local units
  float width = 0;   // along x
  float height = 0;  // along y

  [[nodiscard]] glm::vec2 Min() const { return {x, y}; }
  [[nodiscard]] glm::vec2 Max() const { return {x + width, y + height}; }
  [[nodiscard]] glm::vec2 Size() const { return {width, height}; }
  [[nodiscard]] glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  /// Edges included.
  [[nodiscard]] bool Contains(glm::vec2 point) const {
    return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
  }
  bool operator==(const Rect&) const = default;
};

}  // namespace engine
