// Makes a wild spawn catchable: its enemy is a wild Critlet of a species drawn by rarity, which
// waits there (across restarts) until it is beaten.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "game/core/GameNamespace.h"

namespace critlets {

class CritletConfig;

class CritletSpawn final : public Component {
 public:
  static constexpr const char* TypeName = "CritletSpawn";
  static void Declare(Fields<CritletSpawn>& f);

  /// The spawn's identity in the stored species key, as the content states it: the same in every
  /// run and whatever objects come and go before it.
  [[nodiscard]] int Identity() const { return identity; }
  /// The species template to place: the fixed one, the remembered one, or a new rarity draw; also
  /// sets the coins a duplicate pays. None when no species is eligible.
  [[nodiscard]] Template GetCritletTemplate();
  /// One rarity roll (0..100 inclusive, success when chance is at least the roll) and, on success,
  /// a species drawn from the list among those allowed at the current level; it is remembered.
  [[nodiscard]] Template FindCritlet(float chance, const std::vector<AssetRef<CritletConfig>>& critletConfigs);
  /// The spawn's Critlet was beaten: the spawn retires for this level.
  void Dead();
  void Caught();

  Template certainCritletTemplate;  // when set, this species always waits here
  int spawnerID = 0;                // the spawn's number in the level's stored flags: 0, 1 or 2
  int identity = 0;                 // keys its remembered species; positive, unique in the scene
  int coins = 0;                    // coins a duplicate catch pays
};

}  // namespace critlets
