// A ball-shaped collider; its radius grows with the largest axis of the object's scale.
#pragma once

#include <glm/vec4.hpp>

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
 public:
  static constexpr const char* TypeName = "SphereCollider";
  static void Declare(Fields<SphereCollider>& f);

  [[nodiscard]] CollisionShape GetWorldShape() const override;
  [[nodiscard]] glm::vec4 ShapeFields() const override { return glm::vec4(radius, 0.0f, 0.0f, 0.0f); }

  float radius = 0.5f;  // units, before scaling
};

}  // namespace engine
