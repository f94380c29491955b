// The player's team of Critlets: slots, the live Critlet of each, and the roster's stored state.
#pragma once

#include <glm/vec3.hpp>

#include "game/core/Singleton.h"

namespace critlets {

class CritletManager final : public Singleton<CritletManager> {
 public:
  static constexpr const char* TypeName = "CritletManager";

  // TODO(#8): building the team, new Critlets, swaps, evolutions, healing and sounds.
  /// Brings fallen team members back, then heals fully (or starts gradual healing).
  void ResetCritlets(bool fullHp);
  /// Where a coin burst for the team starts: a random team Critlet that still stands.
  [[nodiscard]] glm::vec3 FindCritletForCoins();
};

}  // namespace critlets
