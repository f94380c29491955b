// A point on an island where a group of wild enemies stands and a fight starts when the player comes near.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace critlets {

class Enemy;

class EnemySpawn final : public Component {
 public:
  static constexpr const char* TypeName = "EnemySpawn";

  [[nodiscard]] bool IsFight() const { return fight; }

  // TODO(#9): placing the group, the distance rules, respawns.
  /// Ends this spawn's fight.
  void EndFight();
  void RestartFight() { fight = false; }
  void SetEnemys(std::vector<Ref<Enemy>> list) { enemys = std::move(list); }

  std::vector<Ref<Enemy>> enemys;  // the living group
  bool fight = false;              // this spawn's fight runs
};

}  // namespace critlets
