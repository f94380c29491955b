/*
 * Describes a ball collider to the content system and builds its world-space sphere from the
 * object's transform, which is read afresh at each call.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <glm/common.hpp>

#include "engine/core/Transform.h"

namespace engine {

void SphereCollider::Declare(Fields<SphereCollider>& f) {
  DeclareCollider(f);
  f.Add("radius", &SphereCollider::radius);
}

// Absolute values keep a mirrored object's radius positive: radius 0.5 under scale (1, -3, 2)
// gives 1.5.
CollisionShape SphereCollider::GetWorldShape() const {
  const Transform& t = GetTransform();
  const glm::vec3 scale = glm::abs(t.GetLossyScale());
  return CollisionShape::Sphere(WorldCenter(t), radius * std::max({scale.x, scale.y, scale.z}));
}

}  // namespace engine
