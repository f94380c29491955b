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
  /// A presentation screen closed: the next queued Critlet, if any, is handed out.
  // TODO: the shop's queue of Critlets to award has no issue yet; there is nothing queued to hand out.
  void CheckCritletIDs(bool show) { (void)show; }
  /// An award of queued Critlets is on screen (the loading screen keeps the interface for it).
  [[nodiscard]] bool BuyCritlets() const { return buyCritlet; }

  Ref<GameObject> screen;  // the shop screen
  bool buyCritlet = false;  // an award started by BuyCritlet is on screen
};

}  // namespace critlets
