// One wild creature of a spawn's group.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/core/GameNamespace.h"

namespace critlets {

class Enemy final : public Component {
 public:
  static constexpr const char* TypeName = "Enemy";

  /// Chases the given team Critlet and fights it.
  // TODO(#9): the stopping radius, the refresh and the attack routine.
  void Target(Transform* critletTarget);
  /// A hit from a team Critlet or a tap.
  // TODO(#9): HP, the bar and death.
  void GetDamage(int amount);

  Ref<Transform> target;  // the team Critlet to chase
  bool fight = false;     // chasing a team Critlet
};

}  // namespace critlets
