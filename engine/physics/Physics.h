// Physics queries on the running engine's physics system: ray casts and gravity.
#pragma once

#include <concepts>
#include <cstdint>
#include <glm/vec3.hpp>
#include <limits>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

/// Anything with an origin and a direction, such as the camera's Ray.
template <class R>
concept RayLike = requires(const R& ray) {
  { ray.origin } -> std::convertible_to<glm::vec3>;
  { ray.direction } -> std::convertible_to<glm::vec3>;
};

/// Without an installed physics system every query finds nothing.
class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  /// Closest collider along the ray (the direction need not be unit length) within maxDistance.
  /// Colliders on the "Ignore Raycast" layer are never hit; trigger colliders are hit unless
  /// `triggers` says Ignore; a collider the ray starts inside is not hit.
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
                      uint32_t layerMask = layers::kAll, RaycastHit* hit = nullptr,
                      QueryTriggers triggers = QueryTriggers::Collide);
  template <RayLike R>
  static bool Raycast(const R& ray, float maxDistance = kInfinity, uint32_t layerMask = layers::kAll,
                      RaycastHit* hit = nullptr, QueryTriggers triggers = QueryTriggers::Collide) {
    return Raycast(glm::vec3(ray.origin), glm::vec3(ray.direction), maxDistance, layerMask, hit, triggers);
  }

  /// Every collider along the ray under the same rules, nearest first.
  [[nodiscard]] static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                          float maxDistance = kInfinity, uint32_t layerMask = layers::kAll,
                                                          QueryTriggers triggers = QueryTriggers::Collide);
  template <RayLike R>
  [[nodiscard]] static std::vector<RaycastHit> RaycastAll(const R& ray, float maxDistance = kInfinity,
                                                          uint32_t layerMask = layers::kAll,
                                                          QueryTriggers triggers = QueryTriggers::Collide) {
    return RaycastAll(glm::vec3(ray.origin), glm::vec3(ray.direction), maxDistance, layerMask, triggers);
  }

  /// The world's gravity; (0, -9.81, 0) when no physics system is installed.
  [[nodiscard]] static glm::vec3 GetGravity();
  static void SetGravity(const glm::vec3& value);
};

}  // namespace engine
