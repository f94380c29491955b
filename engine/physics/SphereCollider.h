// A ball-shaped collider; its radius grows with the largest axis of the object's scale.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
 public:
  static constexpr const char* TypeName = "SphereCollider";
  static void Declare(Fields<SphereCollider>& f);

  [[nodiscard]] CollisionShape GetWorldShape() const override;

  float radius = 0.5f;  // units, before scaling
};

}  // namespace engine
