// One wild creature of a spawn's group.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/core/GameNamespace.h"

namespace critlets {

class Enemy final : public Component {
 public:
  static constexpr const char* TypeName = "Enemy";

  // TODO(#9): stats, chasing, attacking, damage and death.
  /// Chases the given team Critlet and fights it.
  void Target(Transform* target);
};

}  // namespace critlets
