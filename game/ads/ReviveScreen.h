// The offer after the whole team has fallen: a video to revive, or lose coins and restart.
#pragma once

#include "engine/core/Component.h"
#include "game/core/GameNamespace.h"

namespace critlets {

class ReviveScreen final : public Component {
 public:
  static constexpr const char* TypeName = "ReviveScreen";

  // TODO(#11): the lost coins, the decline timer and the buttons.
  void StartReviveScreen();
};

}  // namespace critlets
