// A moving body: dynamic bodies fall, move by their velocity and rest on solid scenery; kinematic ones
// are moved by their transform only and still take part in trigger contacts.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {

class PhysicsWorld;

enum class ForceMode {
  Force,           // mass-scaled, over the next step
  Acceleration,    // over the next step, whatever the mass
  Impulse,         // at once, mass-scaled
  VelocityChange,  // at once, whatever the mass
};

/// The body moves the object it sits on; colliders on that object and on its children without a
/// body of their own belong to it. Bodies do not turn and do not collide with each other: a dynamic
/// body is pushed out of solid colliders that no dynamic body owns (scenery and kinematic bodies).
class Rigidbody final : public Component {
 public:
  static constexpr const char* TypeName = "Rigidbody";
  static void Declare(Fields<Rigidbody>& f);

  Rigidbody() { ++made; }
  ~Rigidbody() override { ++made; }
  Rigidbody(const Rigidbody&) = delete;
  Rigidbody& operator=(const Rigidbody&) = delete;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// Moves on whenever a body is made or freed: a collider's attached body may have changed.
  [[nodiscard]] static uint64_t Changes() { return made; }

  [[nodiscard]] bool IsDynamic() const { return !isKinematic; }

  /// Ignored while kinematic. Impulse and VelocityChange act at once; Force and Acceleration in the next step.
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

  float mass = 1.0f;          // for Force and Impulse
  float drag = 0.0f;          // per second: the velocity shrinks by 1 / (1 + drag × step)
  bool useGravity = true;     // pulled by the world's gravity while dynamic
  bool isKinematic = false;   // no gravity, no velocity, no collision response; triggers still fire
  glm::vec3 velocity{0.0f};   // units per second; set to zero by each step while kinematic

 private:
  friend class PhysicsWorld;

  void Unregister();

  static inline uint64_t made = 0;      // see Changes

  glm::vec3 pendingAcceleration{0.0f};  // from Force and Acceleration, used up by the next step
  PhysicsWorld* world = nullptr;        // the system this body is registered with while enabled
  int worldSlot = -1;                   // its place in the system's list while registered
  int firstOwn = -1;                    // its first solid collider among the entries of step ownStep
  int lastOwn = -1;                     // and its last
  uint64_t ownStep = 0;                 // the physics step that met a solid collider of it
};

}  // namespace engine
