/*
 * Turns an object's local discs and boxes into flat world shapes, each at the height of its
 * transformed center. Enabling registers the surface with Navigation, which calls
 * AppendWorldShapes when it rebuilds its area, so the shapes come from the transform as it is
 * then. Disabling or destroying takes the surface off that list.
 */
#include "engine/navigation/NavSurface.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/navigation/Navigation.h"

namespace engine {

namespace {
constexpr float kSmallest = 1e-5f;  // units; a shape scaled below this is no ground
}  // namespace

void NavShape::Declare(Fields<NavShape>& f) {
  f.Add("kind", &NavShape::kind);
  f.Add("center", &NavShape::center);
  f.Add("radius", &NavShape::radius);
  f.Add("size", &NavShape::size);
}

void NavSurface::Declare(Fields<NavSurface>& f) {
  f.Add("shape", &NavSurface::shape);
  f.Add("center", &NavSurface::center);
  f.Add("radius", &NavSurface::radius);
  f.Add("size", &NavSurface::size);
  f.Add("extraShapes", &NavSurface::extraShapes);
}

void NavSurface::OnEnable() {
  navigation = Engine::Current().GetSystem<Navigation>();
  if (navigation) navigation->AddSurface(*this);
}

void NavSurface::OnDisable() { Unregister(); }

void NavSurface::OnDestroy() { Unregister(); }

// Disabling and destroying both come here; the cleared pointer makes a second call do nothing.
void NavSurface::Unregister() {
  if (navigation) navigation->RemoveSurface(*this);
  navigation = nullptr;
}

void NavSurface::AppendWorldShapes(WalkableArea& area) const {
  AppendShape(NavShape{shape, center, radius, size}, area);
  for (const NavShape& extra : extraShapes) AppendShape(extra, area);
}

void NavSurface::AppendShape(const NavShape& local, WalkableArea& area) const {
  const Transform& t = GetTransform();
  // A mirrored object has negative scales; their size alone counts for the extents.
  const glm::vec3 scale = glm::abs(t.GetLossyScale());
  const glm::vec3 origin = t.TransformPoint(local.center);
  WalkShape world;
  world.center = {origin.x, origin.z};
  world.height = origin.y;
  if (local.kind == NavShapeKind::Disc) {
    world.disc = true;
    world.radius = std::fabs(local.radius) * std::max(scale.x, scale.z);
    if (world.radius < kSmallest) return;
  } else {
    world.disc = false;
    // The heading of the object's forward axis on the ground plane; its right axis if it looks straight down.
    const glm::vec3 forward = t.GetRotation() * glm::vec3(0, 0, 1);
    glm::vec2 axisZ(forward.x, forward.z);
    if (glm::length(axisZ) < 1e-4f) {
      const glm::vec3 right = t.GetRotation() * glm::vec3(1, 0, 0);
      // The right axis turned a quarter, so that axisX below comes out along right again: right
      // (1, 0, 0) gives axisZ (0, 1) and axisX (1, 0).
      axisZ = glm::vec2(-right.z, right.x);
    }
    world.axisZ = glm::normalize(axisZ);
    world.axisX = {world.axisZ.y, -world.axisZ.x};
    // Half extents: size (4, 2) under scales X 3 and Z 1 gives (6, 1).
    world.half = glm::abs(local.size) * glm::vec2(scale.x, scale.z) * 0.5f;
    if (world.half.x < kSmallest || world.half.y < kSmallest) return;
  }
  area.Add(world);
}

}  // namespace engine
