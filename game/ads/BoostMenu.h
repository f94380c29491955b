// The boost offer: raise the levels of the player's weakest species after a video.
#pragma once

#include "engine/core/Component.h"
#include "game/core/GameNamespace.h"

namespace critlets {

class BoostMenu final : public Component {
 public:
  static constexpr const char* TypeName = "BoostMenu";

  // TODO(#11): the offer and the boost.
  void StartBoostMenu();
  void Upgrade();
};

}  // namespace critlets
