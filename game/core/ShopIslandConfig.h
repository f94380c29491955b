// Shop-island tuning: the move-to-island level and the farm economy (a shared data asset).
#pragma once

#include "engine/core/Assets.h"
#include "game/core/GameNamespace.h"

namespace critlets {

class ShopIslandConfig final : public DataAsset {
 public:
  static constexpr const char* TypeName = "ShopIslandConfig";
  static void Declare(Fields<ShopIslandConfig>& f);

  int needLevel = 0;                    // the move-to-shop-island button shows from this level on
  float secondsProgress = 0;            // seconds of one farm production cycle
  int startFarming = 0;                 // coins per cycle at farming level 0
  int plusFarming = 0;                  // coins per cycle per farming level
  int startCapacity = 0;                // farm storage at capacity level 0
  int plusCapacity = 0;                 // storage per capacity level
  int startPrice = 0;                   // price of the first farm upgrade
  int plusPrice = 0;                    // upgrade price per level
};

}  // namespace critlets
