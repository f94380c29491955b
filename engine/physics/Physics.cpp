/*
 * Forwards each static call to the current engine's PhysicsWorld, looked up afresh every time, so
 * no world pointer is kept between calls.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Null when no engine is current or it has no physics system, so callers need only one test.
PhysicsWorld* World() {
  Engine* engine = Engine::TryCurrent();
  return engine ? engine->GetSystem<PhysicsWorld>() : nullptr;
}
}  // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                      RaycastHit* hit, QueryTriggers triggers) {
  const PhysicsWorld* world = World();
  // Without a world, as on a miss, this returns false and leaves `hit` unwritten.
  return world && world->Raycast(origin, direction, maxDistance, layerMask, hit, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            uint32_t layerMask, QueryTriggers triggers) {
  const PhysicsWorld* world = World();
  return world ? world->RaycastAll(origin, direction, maxDistance, layerMask, triggers) : std::vector<RaycastHit>{};
}

glm::vec3 Physics::GetGravity() {
  const PhysicsWorld* world = World();
  return world ? world->gravity : glm::vec3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const glm::vec3& value) {
  // Without a world the value is dropped, not kept for one installed later.
  if (PhysicsWorld* world = World()) world->gravity = value;
}

}  // namespace engine
