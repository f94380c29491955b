// A collider's shape in world space (sphere, capsule or oriented box) and the geometry tests on it.
#pragma once

#include <algorithm>
#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <optional>

#include "engine/math/Math.h"

namespace engine {

enum class ShapeKind { Sphere, Capsule, Box };

/// World-space axis-aligned bounds, for cheap rejection before the exact tests.
struct Aabb {
  glm::vec3 min{0.0f};  // lowest corner
  glm::vec3 max{0.0f};  // highest corner
  [[nodiscard]] bool Overlaps(const Aabb& other) const {
    return min.x <= other.max.x && max.x >= other.min.x && min.y <= other.max.y && max.y >= other.min.y &&
           min.z <= other.max.z && max.z >= other.min.z;
  }
};

/// How far and along which direction a shape must move to leave another one.
struct Penetration {
  glm::vec3 normal{0, 1, 0};  // unit; moving the first shape along it separates the pair
  float depth = 0;            // units, above 0
};

/// Where a ray enters a shape.
struct ShapeHit {
  float distance = 0;         // along the (unit) ray direction
  glm::vec3 normal{0, 1, 0};  // outward surface normal at the entry point
};

struct CollisionShape {
  ShapeKind kind = ShapeKind::Sphere;
  glm::vec3 center{0.0f};              // world centre
  glm::quat rotation{1, 0, 0, 0};      // world orientation (box axes; the capsule's axis is one of them)
  glm::vec3 halfExtents{0.5f};         // box: half size along its own axes
  float radius = 0.5f;                 // sphere and capsule
  float halfSegment = 0;               // capsule: half length of the core segment between the cap centres
  int axis = 1;                        // capsule: which own axis (0 X, 1 Y, 2 Z) the segment runs along

  [[nodiscard]] static CollisionShape Sphere(const glm::vec3& center, float radius);
  [[nodiscard]] static CollisionShape Box(const glm::vec3& center, const glm::quat& rotation, const glm::vec3& halfExtents);
  [[nodiscard]] static CollisionShape Capsule(const glm::vec3& center, const glm::quat& rotation, int axis, float radius,
                                              float halfSegment);

  [[nodiscard]] Aabb Bounds() const;
  /// Unit direction of a capsule's segment.
  [[nodiscard]] glm::vec3 SegmentDirection() const { return rotation * OwnAxis(axis); }
  /// The box that encloses a capsule (for the deep-contact fallback); a box stays itself.
  [[nodiscard]] CollisionShape EnclosingBox() const;
  [[nodiscard]] CollisionShape Translated(const glm::vec3& offset) const;
  /// Bit for bit the same shape: every test gives the same answer for both.
  [[nodiscard]] bool SameAs(const CollisionShape& other) const {
    return math::SameBits(*this, other);
  }

  /// First entry of a ray (unit direction) within maxDistance. A ray that starts inside the shape does not hit it.
  [[nodiscard]] std::optional<ShapeHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance) const;

  /// Separation of `a` out of `b`, or nothing when their interiors do not meet (touching is no contact).
  [[nodiscard]] static std::optional<Penetration> Penetrate(const CollisionShape& a, const CollisionShape& b);
  [[nodiscard]] static bool Overlap(const CollisionShape& a, const CollisionShape& b) { return Penetrate(a, b).has_value(); }

  /// The unit vector along own axis `index` (0 X, 1 Y, 2 Z).
  [[nodiscard]] static glm::vec3 OwnAxis(int index) {
    glm::vec3 axis(0.0f);
    axis[index] = 1.0f;
    return axis;
  }
};

static_assert(sizeof(CollisionShape) ==
                  sizeof(ShapeKind) + 2 * sizeof(glm::vec3) + sizeof(glm::quat) + 2 * sizeof(float) + sizeof(int),
              "SameAs compares bytes: a shape has no padding");

// Inline: the physics step works out the shape and bounds of every collider that moved, each step.
inline CollisionShape CollisionShape::Sphere(const glm::vec3& center, float radius) {
  CollisionShape shape;
  shape.kind = ShapeKind::Sphere;
  shape.center = center;
  shape.radius = radius;
  return shape;
}

inline CollisionShape CollisionShape::Box(const glm::vec3& center, const glm::quat& rotation,
                                          const glm::vec3& halfExtents) {
  CollisionShape shape;
  shape.kind = ShapeKind::Box;
  shape.center = center;
  shape.rotation = rotation;
  shape.halfExtents = halfExtents;
  return shape;
}

inline CollisionShape CollisionShape::Capsule(const glm::vec3& center, const glm::quat& rotation, int axis,
                                              float radius, float halfSegment) {
  CollisionShape shape;
  shape.kind = ShapeKind::Capsule;
  shape.center = center;
  shape.rotation = rotation;
  shape.axis = std::clamp(axis, 0, 2);
  shape.radius = radius;
  shape.halfSegment = std::max(0.0f, halfSegment);
  return shape;
}

inline Aabb CollisionShape::Bounds() const {
  switch (kind) {
    case ShapeKind::Sphere:
      return Aabb{center - glm::vec3(radius), center + glm::vec3(radius)};
    case ShapeKind::Capsule: {
      const glm::vec3 offset = SegmentDirection() * halfSegment;
      const glm::vec3 a = center - offset;
      const glm::vec3 b = center + offset;
      return Aabb{glm::min(a, b) - glm::vec3(radius), glm::max(a, b) + glm::vec3(radius)};
    }
    case ShapeKind::Box: {
      glm::vec3 reach(0.0f);
      for (int i = 0; i < 3; ++i) reach += glm::abs(rotation * OwnAxis(i)) * halfExtents[i];
      return Aabb{center - reach, center + reach};
    }
  }
  return Aabb{center, center};
}

}  // namespace engine
