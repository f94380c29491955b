/*
 * Measures the box around an object's shown looks by walking its active hierarchy and visiting
 * eight corners per look. World and Local share that walk and differ only in the space in which
 * the corners are gathered. GivePickCollider turns the local box into a collider.
 */
#include "game/world/tools/MeshBounds.h"

#include <functional>
#include <glm/common.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Look.h"

namespace critlets {

namespace {

/// Every corner of every shown look's box under `object`, in world space.
void ForEachCorner(const GameObject& object, const std::function<void(const glm::vec3&)>& visit) {
  // An inactive object ends the walk here, so its children are not measured either.
  if (!object.ActiveInHierarchy()) return;
  for (const Look* look : object.GetComponents<Look>()) {
    if (!look->IsShown()) continue;
    glm::vec3 half = glm::max(look->size, glm::vec3(0.0f)) * 0.5f;
    if (look->shape == LookShape::Ring) half.y = 0.01f;  // a band lying on the ground
    for (int corner = 0; corner < 8; ++corner) {
      // Each bit of the number picks a side on one axis: corner 5 is binary 101, so +x, -y, +z.
      const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
      visit(object.GetTransform().TransformPoint(look->offset + half * sign));
    }
  }
  for (const Transform* child : object.GetTransform().Children()) {
    if (!child->IsDestroyed()) ForEachCorner(child->GetGameObject(), visit);
  }
}

}  // namespace

void MeshBounds::Add(const glm::vec3& point) {
  // The first point replaces both corners; otherwise the zeros they start with would stretch the
  // box to the origin.
  min = empty ? point : glm::min(min, point);
  max = empty ? point : glm::max(max, point);
  empty = false;
}

MeshBounds MeshBounds::World(const GameObject& object) {
  MeshBounds bounds;
  ForEachCorner(object, [&](const glm::vec3& p) { bounds.Add(p); });
  return bounds;
}

MeshBounds MeshBounds::Local(const GameObject& object) {
  MeshBounds bounds;
  const Transform& own = object.GetTransform();
  ForEachCorner(object, [&](const glm::vec3& p) { bounds.Add(own.InverseTransformPoint(p)); });
  return bounds;
}

void GivePickCollider(GameObject& object) {
  const MeshBounds bounds = MeshBounds::Local(object);
  if (bounds.empty) return;
  MeshCollider& collider = object.AddComponent<MeshCollider>();
  // At least 0.05 on each axis, so that flat looks still give rays some thickness to hit.
  collider.size = glm::max(bounds.Size(), glm::vec3(0.05f));
  collider.center = bounds.Centre();
}

}  // namespace critlets
