#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <memory>
#include <span>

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

namespace {

constexpr float kPushMargin = 1.0f;  // units a body's push-outs may add to its travel before the wide search

glm::vec2 Flat(const glm::vec3& v) { return {v.x, v.z}; }

bool Within(const Aabb& inner, const Aabb& outer) {
  return inner.min.x >= outer.min.x && inner.min.z >= outer.min.z && inner.max.x <= outer.max.x &&
         inner.max.z <= outer.max.z;
}

}  // namespace

void PhysicsWorld::Placed::Build() {
  gridded = entries.size() > scanUpTo;
  if (!gridded) return;
  grid.Clear();
  for (std::size_t k = 0; k < bounds.size(); ++k) {
    grid.Insert(static_cast<uint32_t>(k), Flat(bounds[k].min), Flat(bounds[k].max));
  }
  grid.Build();
}

template <class Visit>
void PhysicsWorld::Placed::VisitMeeting(const Aabb& box, std::size_t limit, std::vector<uint32_t>& scratch,
                                        Visit&& visit) const {
  if (gridded) {
    for (const uint32_t k : grid.Near(Flat(box.min), Flat(box.max), scratch)) {
      if (k >= limit) break;
      if (bounds[k].Overlaps(box)) visit(k);
    }
    return;
  }
  const Aabb* placed = bounds.data();
  for (std::size_t k = 0; k < limit; ++k) {
    if (placed[k].Overlaps(box)) visit(k);
  }
}

void PhysicsWorld::AddCollider(Collider& collider) { colliders.Add(collider, collider.worldSlot); }

void PhysicsWorld::RemoveCollider(Collider& collider) {
  colliders.Remove(collider.worldSlot);
  collider.gathered.valid = false;
  contacts.Drop(collider.GetInstanceID());
}

void PhysicsWorld::AddBody(Rigidbody& body) { bodies.Add(body, body.worldSlot); }

void PhysicsWorld::RemoveBody(Rigidbody& body) { bodies.Remove(body.worldSlot); }

void PhysicsWorld::PhysicsStep() {
  ++steps;
  colliders.Compact([](Collider& c) -> int& { return c.worldSlot; });
  bodies.Compact([](Rigidbody& b) -> int& { return b.worldSlot; });
  const float deltaTime = Engine::Current().GetTime().GetDeltaTime();
  GatherColliders();
  if (deltaTime > 0.0f) {
    StepBodies(deltaTime);
    RegatherMoved();
  }
  UpdateContacts();
  TriggerContacts::Deliver(events);
}

void PhysicsWorld::GatherColliders() {
  entries.clear();
  for (Collider* collider : colliders.Items()) {
    if (!Live(collider)) continue;
    Rigidbody* body = collider->GetAttachedRigidbody();
    // Scenery and resting things keep their shape from step to step: worked out only when changed.
    Collider::Gathered& seen = collider->gathered;
    const Transform& transform = collider->GetTransform();
    const glm::vec4 fields = collider->ShapeFields();
    bool same = seen.valid && seen.changes == transform.ChangeCount() && seen.center == collider->center &&
                seen.fields == fields;
    if (!same) {
      // A transform set again to where it was (or only turned, for a sphere) gives the same shape.
      const CollisionShape shape = collider->GetWorldShape();
      same = seen.valid && shape.SameAs(seen.shape);
      if (!same) {
        seen.shape = shape;
        seen.bounds = shape.Bounds();
      }
      seen.center = collider->center;
      seen.fields = fields;
      seen.changes = transform.ChangeCount();  // after the reading, which brought the transform up to date
      seen.valid = true;
    }
    const bool unchanged = same && seen.step + 1 == steps && seen.body == body && seen.trigger == collider->isTrigger;
    seen.step = steps;
    seen.stillStep = unchanged ? steps : 0;
    seen.body = body;
    seen.trigger = collider->isTrigger;
    entries.push_back(Entry{seen.bounds, collider, &seen.shape, body, collider->GetInstanceID(), -1, collider->isTrigger,
                            unchanged});
  }
}

void PhysicsWorld::RegatherMoved() {
  // No game code ran since the gathering: the same colliders are live, and only dynamic bodies moved,
  // which moves their colliders without turning or scaling them: only the centres change.
  for (Entry& entry : entries) {
    if (!entry.body || !entry.body->IsDynamic()) continue;
    Collider::Gathered& seen = entry.collider->gathered;
    const glm::vec3 center = entry.collider->GetWorldCenter();
    seen.changes = entry.collider->GetTransform().ChangeCount();
    if (math::SameBits(center, seen.shape.center)) continue;  // did not move: as unchanged as gathered
    seen.shape.center = center;
    seen.bounds = entry.bounds = seen.shape.Bounds();
    seen.stillStep = 0;
    entry.unchanged = false;
  }
}

void PhysicsWorld::StepBodies(float deltaTime) {
  // Solid colliders that no dynamic body owns: what dynamic bodies are pushed out of.
  // Each body's solid colliders, linked in entry order (a body not met in this step has none).
  obstacles.Clear();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    if (e.trigger) continue;
    if (!e.body || !e.body->IsDynamic()) obstacles.Add(i, e.bounds);
    if (!e.body) continue;
    Rigidbody& body = *e.body;
    if (body.ownStep == steps) {
      entries[static_cast<std::size_t>(body.lastOwn)].nextOwn = static_cast<int>(i);
    } else {
      body.firstOwn = static_cast<int>(i);
      body.ownStep = steps;
    }
    body.lastOwn = static_cast<int>(i);
  }
  obstacles.Build();
  for (Rigidbody* body : bodies.Items()) {
    if (!body || body->IsDestroyed() || !body->IsActiveAndEnabled()) continue;
    if (!body->IsDynamic()) {
      body->velocity = glm::vec3(0.0f);
      body->pendingAcceleration = glm::vec3(0.0f);
      continue;
    }
    MoveBody(*body, deltaTime);
  }
}

void PhysicsWorld::MoveBody(Rigidbody& body, float deltaTime) {
  glm::vec3 velocity = body.velocity;
  if (body.useGravity) velocity += gravity * deltaTime;
  velocity += body.pendingAcceleration * deltaTime;
  body.pendingAcceleration = glm::vec3(0.0f);
  if (body.drag > 0.0f) velocity /= 1.0f + body.drag * deltaTime;

  const int first = body.ownStep == steps ? body.firstOwn : -1;
  const float travel = glm::length(velocity) * deltaTime;
  const int substeps = first < 0 ? 1 : std::clamp(static_cast<int>(std::ceil(travel / kMaxSubstepTravel)), 1, kMaxSubsteps);
  const float step = deltaTime / static_cast<float>(substeps);

  // While there are few obstacles, every one is tried. Among many, those near where the body's
  // colliders can get this step, in entry order; should the push-outs carry a collider further,
  // every obstacle is tried, as if there were no grid.
  Aabb reach;
  bool wide = !obstacles.gridded;
  std::span<const uint32_t> near;
  if (first >= 0 && obstacles.gridded) {
    reach = entries[static_cast<std::size_t>(first)].bounds;
    for (int i = first; i >= 0; i = entries[static_cast<std::size_t>(i)].nextOwn) {
      const Aabb& b = entries[static_cast<std::size_t>(i)].bounds;
      reach.min = glm::min(reach.min, b.min);
      reach.max = glm::max(reach.max, b.max);
    }
    const glm::vec3 margin(travel + kPushMargin);
    reach.min -= margin;
    reach.max += margin;
    near = obstacles.grid.Near(Flat(reach.min), Flat(reach.max), nearby);
  }

  glm::vec3 offset(0.0f);
  for (int s = 0; s < substeps && first >= 0; ++s) {
    offset += velocity * step;
    for (int round = 0; round < kResolveRounds; ++round) {
      bool pushed = false;
      for (int m = first; m >= 0; m = entries[static_cast<std::size_t>(m)].nextOwn) {
        const Entry& mine = entries[static_cast<std::size_t>(m)];
        const Aabb bounds{mine.bounds.min + offset, mine.bounds.max + offset};
        if (!wide && !Within(bounds, reach)) wide = true;
        const std::size_t count = wide ? obstacles.Count() : near.size();
        for (std::size_t n = 0; n < count; ++n) {
          const std::size_t k = wide ? n : near[n];
          if (!bounds.Overlaps(obstacles.bounds[k])) continue;
          const CollisionShape& obstacle = *entries[obstacles.entries[k]].shape;
          const auto contact = CollisionShape::Penetrate(mine.shape->Translated(offset), obstacle);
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
  if (first < 0) offset = velocity * deltaTime;
  body.velocity = velocity;
  Transform& transform = body.GetTransform();
  transform.SetPosition(transform.GetPosition() + offset);
}

void PhysicsWorld::UpdateContacts() {
  pairs.clear();
  triggerColliders.Clear();
  movedTriggers.Clear();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    if (!e.trigger) continue;
    triggerColliders.Add(i, e.bounds);
    if (!e.unchanged) movedTriggers.Add(i, e.bounds);
  }
  triggerColliders.Build();
  movedTriggers.Build();
  // Two colliders as they were in the last step touch as they did then: their contacts carry over.
  for (const TriggerContacts::Pair& contact : contacts.Pairs()) {
    const Collider* first = contact.first.Get();
    const Collider* second = contact.second.Get();
    if (first && second && first->gathered.stillStep == steps && second->gathered.stillStep == steps) {
      pairs.push_back(contact);
    }
  }
  // Every other pair holds a trigger and a collider that changed: pair each collider with the
  // triggers that meet it (an unchanged one only with the changed triggers), and a trigger only with
  // the triggers before it (the later ones pair with it from their own side).
  std::size_t triggersBefore = 0;
  std::size_t movedBefore = 0;
  const std::size_t count = triggerColliders.Count() > 0 ? entries.size() : 0;
  const bool anyMoved = movedTriggers.Count() > 0;
  for (std::size_t j = 0; j < count; ++j) {
    const Entry& b = entries[j];
    const std::size_t before = b.unchanged ? movedBefore : triggersBefore;
    if (b.trigger) {
      ++triggersBefore;
      if (!b.unchanged) ++movedBefore;
    }
    if (b.unchanged && !anyMoved) continue;
    const Placed& candidates = b.unchanged ? movedTriggers : triggerColliders;
    candidates.VisitMeeting(b.bounds, b.trigger ? before : candidates.Count(), nearby, [&](std::size_t k) {
      const Entry& a = entries[candidates.entries[k]];
      // Scenery never triggers scenery, and a body never triggers itself.
      if (!a.body && !b.body) return;
      if (a.body && a.body == b.body) return;
      if (!CollisionShape::Overlap(*a.shape, *b.shape)) return;
      const bool aFirst = a.id < b.id;
      const Entry& low = aFirst ? a : b;
      const Entry& high = aFirst ? b : a;
      pairs.push_back(TriggerContacts::Pair{low.id, high.id, Ref<Collider>(low.collider), Ref<Collider>(high.collider)});
    });
  }
  // Pairs were found in the order of the lists: the contacts want them by instance ids.
  std::sort(pairs.begin(), pairs.end(), [](const TriggerContacts::Pair& x, const TriggerContacts::Pair& y) {
    return x.firstId != y.firstId ? x.firstId < y.firstId : x.secondId < y.secondId;
  });
  contacts.Update(pairs, events);
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                           RaycastHit* hit, QueryTriggers triggers) const {
  glm::vec3 unit;
  if (!Usable(origin, direction, maxDistance, unit)) return false;
  Collider* best = nullptr;
  ShapeHit bestHit;
  for (Collider* collider : colliders.Items()) {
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
  for (Collider* collider : colliders.Items()) {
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
