/*
 * Turns radius, height and direction into a world capsule that follows the object's transform.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <glm/common.hpp>

#include "engine/core/Transform.h"

namespace engine {

void CapsuleCollider::Declare(Fields<CapsuleCollider>& f) {
  DeclareCollider(f);
  f.Add("radius", &CapsuleCollider::radius);
  f.Add("height", &CapsuleCollider::height);
  f.Add("direction", &CapsuleCollider::direction);
}

CollisionShape CapsuleCollider::GetWorldShape() const {
  const Transform& t = GetTransform();
  const glm::vec3 scale = glm::abs(t.GetLossyScale());
  const int axis = static_cast<int>(direction);
  // Picks the two axes across the capsule: for Y (1) they are 2 and 0.
  const float radial = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  const float worldRadius = radius * radial;
  const float worldHeight = height * scale[axis];
  // Half the core segment between the cap centres: height 2 and radius 0.5 give 0.5.
  return CollisionShape::Capsule(WorldCenter(t), t.GetRotation(), axis, worldRadius,
                                 worldHeight * 0.5f - worldRadius);
}

}  // namespace engine
