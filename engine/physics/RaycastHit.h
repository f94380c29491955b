// What a physics ray cast reports, and whether it looks at trigger volumes.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"

namespace engine {

class Collider;

/// Ray casts hit trigger colliders unless asked to ignore them.
enum class QueryTriggers {
  Collide,  // triggers are hit like solid colliders (the default)
  Ignore,   // triggers are passed through
};

struct RaycastHit {
  glm::vec3 point{0.0f};      // where the ray enters the collider
  glm::vec3 normal{0, 1, 0};  // outward surface normal there
  float distance = 0;         // from the ray origin, units
  Ref<Collider> collider;     // what was hit; reads null once it is destroyed
};

}  // namespace engine
