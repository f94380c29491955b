// The HUD of a level scene and the coordinator of every screen laid over it.
#pragma once

#include "game/core/Singleton.h"

namespace critlets {

class UIManager final : public Singleton<UIManager> {
 public:
  static constexpr const char* TypeName = "UIManager";
  // Registered at the first lookup, not at set-up.
  void Awake() override {}

  // TODO(#7): the HUD, coins, team cards, buttons and screens.
  /// Opens or closes the revive screen.
  void ReviveScreenActive(bool active);
};

}  // namespace critlets
