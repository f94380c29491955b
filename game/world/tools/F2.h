// A test aid of the layout tools: F2 adds coins.
#pragma once

#include "engine/core/Component.h"
#include "game/core/GameNamespace.h"

namespace critlets {

class F2 final : public Component {
 public:
  static constexpr const char* TypeName = "F2";
  static void Declare(Fields<F2>& f);

  void Update() override;

  int coinsCount = 0;  // coins added per press of F2
};

}  // namespace critlets
