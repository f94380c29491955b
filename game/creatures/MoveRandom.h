// Makes a decorative creature wander around its spot.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace critlets {

class MoveRandom final : public Component {
 public:
  static constexpr const char* TypeName = "MoveRandom";
  static void Declare(Fields<MoveRandom>& f);

  void Start() override;
  void Update() override;

  Ref<Animator> animator;
  Ref<NavMeshAgent> navMesh;
  glm::vec3 dest{0.0f};        // the point it walks to
  float length = 1;            // wander radius
  float nextMoveTime = 0;      // seconds: the chosen interval
  float timer = 0;             // seconds left of it

 private:
  void PickGoal();
};
}  // namespace critlets
