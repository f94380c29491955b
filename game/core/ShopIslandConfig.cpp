/*
 * Registers the island's level gate and farm economy by name, tying each field to its member with
 * a range from zero to a shared content limit.
 */
#include "engine/core/Fields.h"
#include "game/core/ShopIslandConfig.h"
#include "game/core/ContentLimits.h"

namespace critlets {

void ShopIslandConfig::Declare(Fields<ShopIslandConfig>& f) {
  f.Add("needLevel", &ShopIslandConfig::needLevel).Range(0, limits::kLevel);
  f.Add("secondsProgress", &ShopIslandConfig::secondsProgress).Range(0, limits::kSeconds);
  // Each range from here on bounds its own field only, so a start value plus its per-level steps
  // can still exceed kCoins.
  f.Add("startFarming", &ShopIslandConfig::startFarming).Range(0, limits::kCoins);
  f.Add("plusFarming", &ShopIslandConfig::plusFarming).Range(0, limits::kCoins);
  f.Add("startCapacity", &ShopIslandConfig::startCapacity).Range(0, limits::kCoins);
  f.Add("plusCapacity", &ShopIslandConfig::plusCapacity).Range(0, limits::kCoins);
  f.Add("startPrice", &ShopIslandConfig::startPrice).Range(0, limits::kCoins);
  f.Add("plusPrice", &ShopIslandConfig::plusPrice).Range(0, limits::kCoins);
}

}  // namespace critlets
