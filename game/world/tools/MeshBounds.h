// The box an object's looks fill, its children's included: where the layout tools centre, rest and pick
// what they place.
#pragma once

#include <glm/vec3.hpp>

#include "game/core/GameNamespace.h"

namespace critlets {

struct MeshBounds {
  glm::vec3 min{0.0f};  // corner with the smallest coordinates
  glm::vec3 max{0.0f};  // corner with the largest coordinates
  bool empty = true;    // no shown look at all

  [[nodiscard]] glm::vec3 Centre() const { return (min + max) * 0.5f; }
  [[nodiscard]] glm::vec3 Size() const { return max - min; }
  void Add(const glm::vec3& point);

  /// Axis-aligned in the world, over every shown look of the object and its active descendants.
  [[nodiscard]] static MeshBounds World(const GameObject& object);
  /// The same along the object's own axes, in its own units (before its scale).
  [[nodiscard]] static MeshBounds Local(const GameObject& object);
};

/// A collider the size of the object's looks, so that the tools' rays find it; the tools' own, never saved.
void GivePickCollider(GameObject& object);

}  // namespace critlets
