// The shop island: taking the player there and back.
#pragma once

#include "game/core/Singleton.h"

namespace critlets {

class ShopIslandManager final : public Singleton<ShopIslandManager> {
 public:
  static constexpr const char* TypeName = "ShopIslandManager";
  // TODO: the shop island has no issue yet.
  void In();
};

}  // namespace critlets
