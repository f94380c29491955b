// The physics system: moves dynamic bodies, keeps trigger contacts and answers ray casts.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/TriggerContacts.h"

namespace engine {

class Collider;
class ComponentRegistry;
class Rigidbody;

/// One physics step per frame, in EngineSystem::PhysicsStep (after input, before Update), with the
/// frame's delta time:
///   1. dynamic bodies: gravity and forces change the velocity, drag shrinks it, the body moves by it
///      (in sub-steps of at most 0.1 units) and is pushed out of solid scenery; the velocity into the
///      surface is removed and friction slows the sliding part;
///   2. trigger contacts: every pair of a trigger collider and any other collider, where at least one
///      of the two has a body (kinematic counts) and they do not share one, is tested for overlap;
///   3. events: exits, then enters, then stays, each in creation order of the colliders, to every
///      enabled component of both objects whose type has trigger steps. Stay starts in the step after
///      Enter; Exit comes when the pair stops overlapping or qualifying (a body removed, a trigger
///      made solid), but never for a collider that was disabled, hidden or destroyed. Events are
///      gathered before any is delivered, so handlers may change the scene.
/// Install it before the scene starts: components look the system up when they are enabled.
class PhysicsWorld final : public EngineSystem {
 public:
  void PhysicsStep() override;

  /// Closest collider along the ray within maxDistance; the "Ignore Raycast" layer is never hit, and
  /// a ray that starts inside a collider does not hit that collider. Ties go to the older collider.
  [[nodiscard]] bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                             RaycastHit* hit, QueryTriggers triggers) const;
  /// Every collider along the ray, nearest first.
  [[nodiscard]] std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                   uint32_t layerMask, QueryTriggers triggers) const;
  [[nodiscard]] std::size_t ColliderCount() const { return colliders.size(); }
  [[nodiscard]] std::size_t BodyCount() const { return bodies.size(); }
  [[nodiscard]] std::size_t ContactCount() const { return contacts.Count(); }
  [[nodiscard]] bool HasContact(const Collider& a, const Collider& b) const { return contacts.Has(a, b); }

  // Called by colliders and bodies when they are enabled and disabled.
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);

  glm::vec3 gravity{0.0f, -9.81f, 0.0f};  // units per second squared
  float friction = 0.6f;                  // sliding speed lost per unit of speed stopped by a surface

 private:
  struct Entry;
  [[nodiscard]] std::vector<Entry> GatherColliders() const;
  void StepBodies(float deltaTime, const std::vector<Entry>& entries);
  void MoveBody(Rigidbody& body, float deltaTime, const std::vector<Entry>& entries,
                const std::vector<std::size_t>& obstacles);
  [[nodiscard]] std::vector<TriggerEvent> UpdateContacts(const std::vector<Entry>& entries);

  std::vector<Collider*> colliders;  // enabled colliders of active objects, in the order they were enabled
  std::vector<Rigidbody*> bodies;    // enabled bodies of active objects, same order
  TriggerContacts contacts;          // trigger overlaps of the last step
};

/// Adds the physics system to the engine (once; a second call returns the first system).
PhysicsWorld& InstallPhysics(Engine& engine);
/// Registers SphereCollider, BoxCollider, CapsuleCollider, MeshCollider and Rigidbody for content.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
