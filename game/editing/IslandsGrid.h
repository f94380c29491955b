// The island grid of the layout tools, where islands are placed while a level is laid out.
#pragma once

#include "engine/core/Component.h"
#include "game/core/GameNamespace.h"

namespace critlets {

class IslandsGrid final : public Component {
 public:
  static constexpr const char* TypeName = "IslandsGrid";
  // TODO: the layout tools have no issue yet; the island panel only keeps a link to the grid.
};

}  // namespace critlets
