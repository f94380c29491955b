// The treasure chest screen.
#pragma once

#include "engine/core/Component.h"
#include "game/core/GameNamespace.h"

namespace critlets {

class ChestMenu final : public Component {
 public:
  static constexpr const char* TypeName = "ChestMenu";
  // TODO: treasure chests have no issue yet.
  void StartChestMenu();
};

}  // namespace critlets
