// The full-screen presentation of a Critlet: the new-Critlet, duplicate and evolution screens.
#pragma once

#include "engine/core/Component.h"
#include "game/core/GameNamespace.h"

namespace critlets {

class CritletConfig;

class ShowCritletMenu final : public Component {
 public:
  static constexpr const char* TypeName = "ShowCritletMenu";

  // TODO: the presentation screens have no issue yet; opening one shows its panel only.
  void ShowEvolution(CritletConfig* critlet, int nextEvoIndex);
  void ShowNewCritlet(CritletConfig* critlet, bool collection);
  void ShowDuplicate(CritletConfig* critlet, int coins);
};

}  // namespace critlets
