// A creature's turn toward where it looks, kept from frame to frame.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/math/Math.h"

namespace engine::math {

/// RotateTowards(from, LookRotation(forward), maxDegrees), worked out again only when one of the three
/// differs in a bit from the last call: the answer depends on nothing else, and a creature that stands
/// (or has finished turning) asks the same every frame.
class KeptTurn {
 public:
  [[nodiscard]] glm::quat Towards(const glm::quat& from, const glm::vec3& forward, float maxDegrees) {
    if (!known || !SameBits(from, lastFrom) || !SameBits(forward, lastForward) || !SameBits(maxDegrees, lastMax)) {
      turned = RotateTowards(from, LookRotation(forward), maxDegrees);
      lastFrom = from;
      lastForward = forward;
      lastMax = maxDegrees;
      known = true;
    }
    return turned;
  }

 private:
  bool known = false;                // a turn was worked out
  glm::quat lastFrom{1, 0, 0, 0};    // its starting rotation
  glm::vec3 lastForward{0.0f};       // where it looked
  float lastMax = 0;                 // its limit in degrees
  glm::quat turned{1, 0, 0, 0};      // the answer
};

}  // namespace engine::math
