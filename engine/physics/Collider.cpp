/*
 * Keeps a collider listed in the physics world while it is enabled, and finds the body it moves
 * with.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void Collider::OnEnable() {
  world = Engine::Current().GetSystem<PhysicsWorld>();
  if (world) world->AddCollider(*this);
}

void Collider::OnDisable() { Unregister(); }

void Collider::OnDestroy() { Unregister(); }

void Collider::Unregister() {
  if (world) world->RemoveCollider(*this);
  // Cleared so that OnDestroy after OnDisable does not remove it twice.
  world = nullptr;
}

Rigidbody* Collider::FindAttachedBody() const {
  // Filled in before the walk, so finding no body is remembered as well.
  attached = AttachedBody{nullptr, Rigidbody::Changes(), Transform::ParentChanges(), true};
  for (const Transform* t = &GetTransform(); t; t = t->GetParent()) {
    if (auto* body = t->GetGameObject().GetComponent<Rigidbody>()) {
      attached.body = body;
      break;
    }
  }
  return attached.body;
}

}  // namespace engine
