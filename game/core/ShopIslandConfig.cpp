#include "engine/core/Fields.h"
#include "game/core/ShopIslandConfig.h"

namespace critlets {

void ShopIslandConfig::Declare(Fields<ShopIslandConfig>& f) {
  f.Add("needLevel", &ShopIslandConfig::needLevel);
  f.Add("secondsProgress", &ShopIslandConfig::secondsProgress);
  f.Add("startFarming", &ShopIslandConfig::startFarming);
  f.Add("plusFarming", &ShopIslandConfig::plusFarming);
  f.Add("startCapacity", &ShopIslandConfig::startCapacity);
  f.Add("plusCapacity", &ShopIslandConfig::plusCapacity);
  f.Add("startPrice", &ShopIslandConfig::startPrice);
  f.Add("plusPrice", &ShopIslandConfig::plusPrice);
}

}  // namespace critlets
