// A guidance arrow at a spawn that points the way once its group is beaten.
#pragma once

#include "engine/core/Component.h"
#include "game/core/GameNamespace.h"

namespace critlets {

class HelpArrow final : public Component {
 public:
  static constexpr const char* TypeName = "HelpArrow";
  // TODO: guidance paths have no issue yet.
  void OpenArrow() {}
};

}  // namespace critlets
