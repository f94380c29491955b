// A marked area at the edge of the open land: paying its price opens the island behind it.
#pragma once

#include "engine/core/Component.h"
#include "game/core/GameNamespace.h"

namespace critlets {

class UnlockingZone final : public Component {
 public:
  static constexpr const char* TypeName = "UnlockingZone";
  // TODO(#10): price slots, the border, opening the island.
};

}  // namespace critlets
