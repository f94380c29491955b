/*
 * Registers a body with the physics world while it is enabled, and turns forces into motion data.
 * Nothing moves here: the results wait in velocity and pendingAcceleration for the world's next
 * step.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Rigidbody::Declare(Fields<Rigidbody>& f) {
  f.Add("mass", &Rigidbody::mass);
  f.Add("drag", &Rigidbody::drag);
  f.Add("useGravity", &Rigidbody::useGravity);
  f.Add("isKinematic", &Rigidbody::isKinematic);
}

void Rigidbody::OnEnable() {
  world = Engine::Current().GetSystem<PhysicsWorld>();
  if (world) world->AddBody(*this);
}

void Rigidbody::OnDisable() { Unregister(); }

void Rigidbody::OnDestroy() { Unregister(); }

// Clearing the pointer makes a second call harmless, so a disable followed by a destroy removes
// the body once.
void Rigidbody::Unregister() {
  if (world) world->RemoveBody(*this);
  world = nullptr;
}

// An Impulse of 10 on a mass of 2 adds 5 units per second at once; Force and Acceleration calls
// add up until the step.
void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (isKinematic) return;
  const bool needsMass = mode == ForceMode::Force || mode == ForceMode::Impulse;
  if (needsMass && mass <= 0.0f) {
    Log::WarningOnce("rigidbody-mass:" + GetName(), "PHYSICS",
                     "[Rigidbody] " + GetName() + " has a mass of 0 or less; the force is ignored, give it a positive mass");
    return;
  }
  switch (mode) {
    case ForceMode::Force: pendingAcceleration += force / mass; break;
    case ForceMode::Acceleration: pendingAcceleration += force; break;
    case ForceMode::Impulse: velocity += force / mass; break;
    case ForceMode::VelocityChange: velocity += force; break;
  }
}

}  // namespace engine
