#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <memory>

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

namespace {

constexpr float kMaxSubstepTravel = 0.1f;  // units a body moves between two collision checks
constexpr int kMaxSubsteps = 8;
constexpr int kResolveRounds = 4;          // push-out rounds per sub-step, for bodies in a corner

bool Live(const Collider* collider) { return collider && !collider->IsDestroyed() && collider->IsActiveAndEnabled(); }

bool Usable(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, glm::vec3& unit) {
  const float length = glm::length(direction);
  if (!(length > 1e-8f) || !(maxDistance >= 0.0f) || !std::isfinite(length) || !std::isfinite(glm::dot(origin, origin))) {
    Log::WarningOnce("physics-ray", "PHYSICS",
                     "[PhysicsWorld] a ray cast needs a finite origin, a non-zero direction and a distance of 0 or more; "
                     "it hits nothing");
    return false;
  }
  unit = direction / length;
  return true;
}

}  // namespace

struct PhysicsWorld::Entry {
  Collider* collider = nullptr;  // live for the whole step (no game code runs before delivery)
  CollisionShape shape;          // world shape at the time of gathering
  Aabb bounds;                   // of shape
  Rigidbody* body = nullptr;     // attached body, or null for scenery
  int id = 0;                    // instance id, for ordering
};

void PhysicsWorld::AddCollider(Collider& collider) {
  if (std::find(colliders.begin(), colliders.end(), &collider) == colliders.end()) colliders.push_back(&collider);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  std::erase(colliders, &collider);
  contacts.Drop(collider.GetInstanceID());
}

void PhysicsWorld::AddBody(Rigidbody& body) {
  if (std::find(bodies.begin(), bodies.end(), &body) == bodies.end()) bodies.push_back(&body);
}

void PhysicsWorld::RemoveBody(Rigidbody& body) { std::erase(bodies, &body); }

void PhysicsWorld::PhysicsStep() {
  const float deltaTime = Engine::Current().GetTime().GetDeltaTime();
  if (deltaTime > 0.0f) StepBodies(deltaTime, GatherColliders());
  // Shapes again: bodies have moved.
  TriggerContacts::Deliver(UpdateContacts(GatherColliders()));
}

std::vector<PhysicsWorld::Entry> PhysicsWorld::GatherColliders() const {
  std::vector<Entry> entries;
  entries.reserve(colliders.size());
  for (Collider* collider : colliders) {
    if (!Live(collider)) continue;
    Entry entry;
    entry.collider = collider;
    entry.shape = collider->GetWorldShape();
    entry.bounds = entry.shape.Bounds();
    entry.body = collider->GetAttachedRigidbody();
    entry.id = collider->GetInstanceID();
    entries.push_back(entry);
  }
  return entries;
}

void PhysicsWorld::StepBodies(float deltaTime, const std::vector<Entry>& entries) {
  // Solid colliders that no dynamic body owns: what dynamic bodies are pushed out of.
  std::vector<std::size_t> obstacles;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    if (!e.collider->isTrigger && (!e.body || !e.body->IsDynamic())) obstacles.push_back(i);
  }
  for (Rigidbody* body : bodies) {
    if (body->IsDestroyed() || !body->IsActiveAndEnabled()) continue;
    if (!body->IsDynamic()) {
      body->velocity = glm::vec3(0.0f);
      body->pendingAcceleration = glm::vec3(0.0f);
      continue;
    }
    MoveBody(*body, deltaTime, entries, obstacles);
  }
}

void PhysicsWorld::MoveBody(Rigidbody& body, float deltaTime, const std::vector<Entry>& entries,
                            const std::vector<std::size_t>& obstacles) {
  glm::vec3 velocity = body.velocity;
  if (body.useGravity) velocity += gravity * deltaTime;
  velocity += body.pendingAcceleration * deltaTime;
  body.pendingAcceleration = glm::vec3(0.0f);
  if (body.drag > 0.0f) velocity /= 1.0f + body.drag * deltaTime;

  std::vector<const Entry*> own;
  for (const Entry& e : entries) {
    if (e.body == &body && !e.collider->isTrigger) own.push_back(&e);
  }
  const float travel = glm::length(velocity) * deltaTime;
  const int substeps = own.empty() ? 1 : std::clamp(static_cast<int>(std::ceil(travel / kMaxSubstepTravel)), 1, kMaxSubsteps);
  const float step = deltaTime / static_cast<float>(substeps);

  glm::vec3 offset(0.0f);
  for (int s = 0; s < substeps; ++s) {
    offset += velocity * step;
    for (int round = 0; round < kResolveRounds; ++round) {
      bool pushed = false;
      for (const Entry* mine : own) {
        for (std::size_t index : obstacles) {
          const Entry& obstacle = entries[index];
          const Aabb bounds{mine->bounds.min + offset, mine->bounds.max + offset};
          if (!bounds.Overlaps(obstacle.bounds)) continue;
          const auto contact = CollisionShape::Penetrate(mine->shape.Translated(offset), obstacle.shape);
          if (!contact) continue;
          offset += contact->normal * contact->depth;
          pushed = true;
          const float into = glm::dot(velocity, contact->normal);
          if (into < 0.0f) {
            // What is left after the push is the sliding part; Coulomb friction takes friction times
            // the speed the surface stopped off it.
            velocity -= contact->normal * into;
            const float slide = glm::length(velocity);
            if (slide > 0.0f) velocity -= velocity / slide * std::min(slide, friction * -into);
          }
        }
      }
      if (!pushed) break;
    }
  }
  body.velocity = velocity;
  Transform& transform = body.GetTransform();
  transform.SetPosition(transform.GetPosition() + offset);
}

std::vector<TriggerEvent> PhysicsWorld::UpdateContacts(const std::vector<Entry>& entries) {
  std::vector<TriggerContacts::Pair> current;
  // Every pair holds a trigger: pair each trigger with every collider, trigger pairs once.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& a = entries[i];
    if (!a.collider->isTrigger) continue;
    for (std::size_t j = 0; j < entries.size(); ++j) {
      const Entry& b = entries[j];
      if (j == i || (b.collider->isTrigger && j < i)) continue;
      // Scenery never triggers scenery, and a body never triggers itself.
      if (!a.body && !b.body) continue;
      if (a.body && a.body == b.body) continue;
      if (!a.bounds.Overlaps(b.bounds) || !CollisionShape::Overlap(a.shape, b.shape)) continue;
      const bool aFirst = a.id < b.id;
      const Entry& low = aFirst ? a : b;
      const Entry& high = aFirst ? b : a;
      current.push_back(TriggerContacts::Pair{low.id, high.id, Ref<Collider>(low.collider), Ref<Collider>(high.collider)});
    }
  }
  std::sort(current.begin(), current.end(), [](const TriggerContacts::Pair& x, const TriggerContacts::Pair& y) {
    return x.firstId != y.firstId ? x.firstId < y.firstId : x.secondId < y.secondId;
  });
  return contacts.Update(std::move(current));
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                           RaycastHit* hit, QueryTriggers triggers) const {
  glm::vec3 unit;
  if (!Usable(origin, direction, maxDistance, unit)) return false;
  Collider* best = nullptr;
  ShapeHit bestHit;
  for (Collider* collider : colliders) {
    if (!Live(collider)) continue;
    const int layer = collider->GetGameObject().GetLayer();
    if (layer == layers::kIgnoreRaycast || (layerMask & LayerMask::Bit(layer)) == 0) continue;
    if (collider->isTrigger && triggers == QueryTriggers::Ignore) continue;
    const auto shapeHit = collider->GetWorldShape().Raycast(origin, unit, maxDistance);
    if (shapeHit && (!best || shapeHit->distance < bestHit.distance)) {
      best = collider;
      bestHit = *shapeHit;
    }
  }
  if (!best) return false;
  if (hit) {
    hit->point = origin + unit * bestHit.distance;
    hit->normal = bestHit.normal;
    hit->distance = bestHit.distance;
    hit->collider = Ref<Collider>(best);
  }
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                 uint32_t layerMask, QueryTriggers triggers) const {
  std::vector<RaycastHit> hits;
  glm::vec3 unit;
  if (!Usable(origin, direction, maxDistance, unit)) return hits;
  for (Collider* collider : colliders) {
    if (!Live(collider)) continue;
    const int layer = collider->GetGameObject().GetLayer();
    if (layer == layers::kIgnoreRaycast || (layerMask & LayerMask::Bit(layer)) == 0) continue;
    if (collider->isTrigger && triggers == QueryTriggers::Ignore) continue;
    if (const auto shapeHit = collider->GetWorldShape().Raycast(origin, unit, maxDistance)) {
      hits.push_back(RaycastHit{origin + unit * shapeHit->distance, shapeHit->normal, shapeHit->distance, Ref<Collider>(collider)});
    }
  }
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

PhysicsWorld& InstallPhysics(Engine& engine) {
  if (PhysicsWorld* existing = engine.GetSystem<PhysicsWorld>()) return *existing;
  return engine.AddSystem(std::make_unique<PhysicsWorld>());
}

void RegisterPhysicsComponents(ComponentRegistry& registry) {
  registry.Add<SphereCollider>();
  registry.Add<BoxCollider>();
  registry.Add<CapsuleCollider>();
  registry.Add<MeshCollider>();
  registry.Add<Rigidbody>();
}

}  // namespace engine
