/*
 * Declares the mesh collider's fields and builds its world shape as an oriented box.
 */
#include "engine/physics/MeshCollider.h"

#include <glm/common.hpp>

#include "engine/core/Transform.h"

namespace engine {

void MeshCollider::Declare(Fields<MeshCollider>& f) {
  DeclareCollider(f);
  f.Add("size", &MeshCollider::size);
  f.Add("convex", &MeshCollider::convex);
}

CollisionShape MeshCollider::GetWorldShape() const {
  const Transform& t = GetTransform();
  // A mirrored object has negative scale; abs keeps half extents positive: size 2 at scale -3
  // gives 3.
  return CollisionShape::Box(WorldCenter(t), t.GetRotation(), glm::abs(size * t.GetLossyScale()) * 0.5f);
}

}  // namespace engine
