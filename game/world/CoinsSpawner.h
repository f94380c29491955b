// A coin burst: coins that spring out, then fly to the player and are counted as they arrive.
#pragma once

#include "engine/core/Component.h"
#include "game/core/GameNamespace.h"

namespace critlets {

class CoinsSpawner final : public Component {
 public:
  static constexpr const char* TypeName = "CoinsSpawner";

  // TODO(#10): the burst, the coin-loss fountain and zone payments.
  /// Starts a burst that gives the player exactly `count` coins.
  void Spawn(int count);
  /// The coin-loss fountain after a declined revive.
  void LoseRes();

  int amount = 0;  // coins the burst gives the player
};

}  // namespace critlets
