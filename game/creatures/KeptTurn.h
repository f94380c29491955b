// A creature's turn toward what it faces, worked out again only when it could come out different.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "game/core/GameNamespace.h"

namespace critlets {

/// A turn that came out where it began (the creature faces its way) would, asked again from there
/// toward the same offset by the same step, come out there again: it is skipped until the offset,
/// the step or the rotation changes. Compared bit for bit. Only at the root, where setting the same
/// rotation again would change nothing but the change counts.
class KeptTurn {
 public:
  /// Sets `self` to `turned(rotation now)`, which depends on nothing but `toward` and `step`,
  /// unless it is known to give the rotation back.
  template <class Turned>
  void Apply(Transform& self, const glm::vec3& toward, float step, Turned&& turned) {
    const glm::quat current = self.GetRotation();
    if (atRest && !self.GetParent() && math::SameBits(lastToward, toward) && math::SameBits(lastStep, step) &&
        math::SameBits(rest, current)) {
      return;
    }
    self.SetRotation(turned(current));
    rest = self.GetRotation();
    lastToward = toward;
    lastStep = step;
    atRest = math::SameBits(rest, current);
  }

 private:
  glm::vec3 lastToward{0.0f};    // the offset of the last turn
  float lastStep = 0;            // its step
  glm::quat rest{1, 0, 0, 0};    // where it came out
  bool atRest = false;           // where it began
};

}  // namespace critlets
