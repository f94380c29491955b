// The player's team of Critlets: slots, the live Critlet of each, and the roster's stored state.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Ref.h"
#include "game/core/Singleton.h"

namespace critlets {

class Critlet;

class CritletManager final : public Singleton<CritletManager> {
 public:
  static constexpr const char* TypeName = "CritletManager";

  /// Team entries that hold a Critlet still in the scene (0 before the team exists).
  [[nodiscard]] int CritletsCount() const;
  [[nodiscard]] Critlet* CritletInSlot(int slot) const;

  // TODO(#8): building the team, new Critlets, swaps, evolutions, healing and sounds.
  /// Brings fallen team members back, then heals fully (or starts gradual healing).
  void ResetCritlets(bool fullHp);
  /// Where a coin burst for the team starts: a random team Critlet that still stands.
  [[nodiscard]] glm::vec3 FindCritletForCoins();

  std::vector<Ref<Critlet>> critlets;  // the live Critlet of each team slot
};

}  // namespace critlets
