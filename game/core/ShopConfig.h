// Shop and daily-gift tuning (a shared data asset).
#pragma once

#include <vector>

#include "engine/core/Assets.h"
#include "game/core/GameNamespace.h"

namespace critlets {

class ShopConfig final : public DataAsset {
 public:
  static constexpr const char* TypeName = "ShopConfig";
  static void Declare(Fields<ShopConfig>& f);

  int showFromLevel = 0;                // the shop button shows from this level on
  std::vector<int> dailyGifts;          // coins of gift days 0 to 6
  std::vector<float> dailyCooldown;     // hours to wait after claiming gift day i
};

}  // namespace critlets
