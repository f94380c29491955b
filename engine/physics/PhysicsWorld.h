// The physics system: moves dynamic bodies, keeps trigger contacts and answers ray casts.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/SlotList.h"
#include "engine/math/SpatialGrid.h"
#include "engine/physics/CollisionShape.h"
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
  [[nodiscard]] std::size_t ColliderCount() const { return colliders.Count(); }
  [[nodiscard]] std::size_t BodyCount() const { return bodies.Count(); }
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
  /// What the step reads of a collider, small (one cache line): every pair and push-out test walks them.
  struct Entry {
    Aabb bounds;                            // of shape
    Collider* collider = nullptr;           // live for the whole step (no game code runs before delivery)
    const CollisionShape* shape = nullptr;  // the collider's kept world shape, at the time of gathering
    Rigidbody* body = nullptr;              // attached body, or null for scenery
    int id = 0;                             // instance id, for ordering
    int nextOwn = -1;                       // the body's next solid collider among the entries, or -1
    bool trigger = false;                   // the collider's isTrigger
    bool unchanged = false;                 // same shape, body and kind as in the last step: its pairs touch as then
  };
  /// Entries of one kind (obstacles, triggers) by their bounds: scanned while few, looked up in a grid
  /// when many. Items are positions in the list, in entry order.
  struct Placed {
    /// Up to `few` entries a scan of their bounds costs less than filling and asking the grid.
    explicit Placed(std::size_t few) : scanUpTo(few) {}

    std::vector<std::size_t> entries;  // positions in `PhysicsWorld::entries`, ascending
    std::vector<Aabb> bounds;          // theirs, side by side for the scans
    SpatialGrid grid{6.0f};            // by place, filled only when there are many
    std::size_t scanUpTo;              // see the constructor
    bool gridded = false;              // the grid holds them

    [[nodiscard]] std::size_t Count() const { return entries.size(); }
    void Clear() {
      entries.clear();
      bounds.clear();
    }
    void Add(std::size_t entry, const Aabb& box) {
      entries.push_back(entry);
      bounds.push_back(box);
    }
    /// After the last Add, before the first visit.
    void Build();
    /// Calls visit(k) for every item k below `limit` whose bounds meet `box`, ascending.
    template <class Visit>
    void VisitMeeting(const Aabb& box, std::size_t limit, std::vector<uint32_t>& scratch, Visit&& visit) const;
  };

  void GatherColliders();
  /// Shapes again for the colliders that dynamic bodies carry: only bodies moved since the gathering.
  void RegatherMoved();
  void StepBodies(float deltaTime);
  void MoveBody(Rigidbody& body, float deltaTime);
  void UpdateContacts();

  SlotList<Collider> colliders;      // enabled colliders of active objects, in the order they were enabled
  SlotList<Rigidbody> bodies;        // enabled bodies of active objects, same order
  TriggerContacts contacts;          // trigger overlaps of the last step

  uint64_t steps = 0;                        // physics steps taken

  // Kept from step to step so that a steady step allocates nothing.
  std::vector<Entry> entries;                // this step's live colliders, in list order
  // A body tests the obstacles in every sub-step and push-out round: a scan pays up to many of them.
  Placed obstacles{128};                     // what dynamic bodies are pushed out of
  Placed triggerColliders{24};               // what reports contacts
  Placed movedTriggers{24};                  // those of them not unchanged
  std::vector<uint32_t> nearby;              // a grid query's answer
  std::vector<TriggerContacts::Pair> pairs;  // this step's trigger overlaps
  std::vector<TriggerEvent> events;          // this step's trigger events
};

/// Adds the physics system to the engine (once; a second call returns the first system).
PhysicsWorld& InstallPhysics(Engine& engine);
/// Registers SphereCollider, BoxCollider, CapsuleCollider, MeshCollider and Rigidbody for content.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
