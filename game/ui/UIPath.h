// The guidance paths: arrows that lead the player to the next island, Critlet or coach.
#pragma once

#include "game/core/Singleton.h"

namespace critlets {

class UIPath final : public Singleton<UIPath> {
 public:
  static constexpr const char* TypeName = "UIPath";
  // Registered at the first lookup, not at set-up.
  void Awake() override {}

  // TODO: guidance paths have no issue yet; the game tells them what happened and they do nothing.
  void IslandOpen(int number) { (void)number; }
  void CritletCaught(int spawnerId) { (void)spawnerId; }
  void BossComplete() {}
};

}  // namespace critlets
