// A collider standing for a mesh: the box of the mesh's bounds (size and centre come with the content).
#pragma once

#include <glm/vec4.hpp>

#include "engine/physics/Collider.h"

namespace engine {

/// Collides as the box `size` around `center`, turned and scaled with its object. `convex` is kept for
/// content and the island code; the box is convex either way, so the flag changes nothing here.
class MeshCollider final : public Collider {
 public:
  static constexpr const char* TypeName = "MeshCollider";
  static void Declare(Fields<MeshCollider>& f);

  [[nodiscard]] CollisionShape GetWorldShape() const override;
  [[nodiscard]] glm::vec4 ShapeFields() const override { return glm::vec4(size, 0.0f); }

  glm::vec3 size{1.0f};  // bounds of the mesh along the object's own axes, before scaling
  bool convex = false;   // set by the island code so the island can touch trigger volumes
};

}  // namespace engine
