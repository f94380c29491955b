/*
 * Registers the shop's tuning fields by name, tying each to its member with a range from zero to a
 * shared content limit.
 */
#include "engine/core/Fields.h"
#include "game/core/ShopConfig.h"
#include "game/core/ContentLimits.h"

namespace critlets {

void ShopConfig::Declare(Fields<ShopConfig>& f) {
  f.Add("showFromLevel", &ShopConfig::showFromLevel).Range(0, limits::kLevel);
  f.Add("dailyGifts", &ShopConfig::dailyGifts).Range(0, limits::kCoins);
  f.Add("dailyCooldown", &ShopConfig::dailyCooldown).Range(0, limits::kSeconds);
}

}  // namespace critlets
