// Makes a wild spawn catchable: its enemy is a wild Critlet of a species drawn by rarity.
#pragma once

#include "engine/core/Component.h"
#include "game/core/GameNamespace.h"

namespace critlets {

class CritletSpawn final : public Component {
 public:
  static constexpr const char* TypeName = "CritletSpawn";
  // TODO(#9): the species draw and the stored flags.
  int coins = 0;  // coins paid when the drawn species turns out to be a duplicate
};

}  // namespace critlets
