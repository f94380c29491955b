// A capsule-shaped collider: a cylinder with round caps along one of the object's axes.
#pragma once

#include <glm/vec4.hpp>

#include "engine/physics/Collider.h"

namespace engine {

enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

template <>
struct EnumNames<CapsuleDirection> {
  static constexpr EnumEntry entries[] = {{"X", 0}, {"Y", 1}, {"Z", 2}};
};

/// `height` is the full length cap to cap; a height below twice the radius leaves a sphere.
/// The radius scales with the larger of the two other axes, the height with the capsule's own axis.
class CapsuleCollider final : public Collider {
 public:
  static constexpr const char* TypeName = "CapsuleCollider";
  static void Declare(Fields<CapsuleCollider>& f);

  [[nodiscard]] CollisionShape GetWorldShape() const override;
  [[nodiscard]] glm::vec4 ShapeFields() const override {
    return glm::vec4(radius, height, static_cast<float>(direction), 0.0f);
  }

  float radius = 0.5f;                              // units, before scaling
  float height = 2.0f;                              // units cap to cap, before scaling
  CapsuleDirection direction = CapsuleDirection::Y; // the object's axis the capsule runs along
};

}  // namespace engine
