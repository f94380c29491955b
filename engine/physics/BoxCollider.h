// A box-shaped collider, turned and scaled with its object.
#pragma once

#include <glm/vec4.hpp>

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
 public:
  static constexpr const char* TypeName = "BoxCollider";
  static void Declare(Fields<BoxCollider>& f);

  [[nodiscard]] CollisionShape GetWorldShape() const override;
  [[nodiscard]] glm::vec4 ShapeFields() const override { return glm::vec4(size, 0.0f); }

  glm::vec3 size{1.0f};  // units along the object's own axes, before scaling
};

}  // namespace engine
