/*
 * Forwards a walkable point query to the current engine's Navigation; without an engine or that
 * system it clears the flag of a non-null hit and returns false.
 */
#include "engine/navigation/NavMesh.h"

#include "engine/core/Engine.h"
#include "engine/navigation/Navigation.h"

namespace engine {

bool NavMesh::SamplePosition(const glm::vec3& point, float maxDistance, int areaMask, NavMeshHit* hit) {
  Engine* engine = Engine::TryCurrent();
  const Navigation* navigation = engine ? engine->GetSystem<Navigation>() : nullptr;
  if (!navigation) {
    if (hit) hit->hit = false;
    return false;
  }
  return navigation->SamplePosition(point, maxDistance, areaMask, hit);
}

}  // namespace engine
