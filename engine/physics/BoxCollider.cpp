/*
 * Turns `size` and the object's transform into an oriented world box.
 */
#include "engine/physics/BoxCollider.h"

#include <glm/common.hpp>

#include "engine/core/Transform.h"

namespace engine {

void BoxCollider::Declare(Fields<BoxCollider>& f) {
  DeclareCollider(f);
  f.Add("size", &BoxCollider::size);
}

CollisionShape BoxCollider::GetWorldShape() const {
  const Transform& t = GetTransform();
  // abs keeps half extents positive under mirroring: size 2 at scale -3 gives 3.
  return CollisionShape::Box(WorldCenter(t), t.GetRotation(), glm::abs(size * t.GetLossyScale()) * 0.5f);
}

}  // namespace engine
