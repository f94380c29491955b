/*
 * Redraws a flat lattice of debug lines from the object's current position and axes, so moving it
 * or changing its size shows at once. Awake finds or adds the line drawer that Update then draws
 * with.
 */
#include "game/world/tools/IslandsGrid.h"

#include "engine/core/GameObject.h"
#include "engine/ui/DebugLines.h"

namespace critlets {

void IslandsGrid::Declare(Fields<IslandsGrid>& f) { f.Add("_gridSize", &IslandsGrid::_gridSize); }

void IslandsGrid::Awake() {
  DebugLines* drawer = GetComponent<DebugLines>();
  if (!drawer) drawer = &GetGameObject().AddComponent<DebugLines>();
  drawer->frustumCulling = false;
  lines = drawer;
}

void IslandsGrid::Update() {
  DebugLines* drawer = lines.Get();
  if (!drawer) return;
  const Transform& t = GetTransform();
  const glm::vec3 right = t.Right();
  const glm::vec3 forward = t.Forward();
  const glm::vec3 origin = t.GetPosition() - glm::vec3(0.5f, 0.0f, 0.5f);
  const auto x = static_cast<float>(_gridSize.x);
  const auto y = static_cast<float>(_gridSize.y);
  for (int i = 0; i <= _gridSize.x; ++i) {
    const glm::vec3 from = origin + right * static_cast<float>(i);
    drawer->DrawLine(from, from + forward * y);
  }
  for (int j = 0; j <= _gridSize.y; ++j) {
    const glm::vec3 from = origin + forward * static_cast<float>(j);
    drawer->DrawLine(from, from + right * x);
  }
}

}  // namespace critlets
