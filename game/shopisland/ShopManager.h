// The shop screen.
#pragma once

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace critlets {

class ShopManager final : public Component {
 public:
  static constexpr const char* TypeName = "ShopManager";
  static void Declare(Fields<ShopManager>& f);

  /// Closes the shop; a closing shop also lets the player move.
  // TODO: the shop has no issue yet; this closes its screen only.
  void Hide();

  Ref<GameObject> screen;  // the shop screen
};

}  // namespace critlets
