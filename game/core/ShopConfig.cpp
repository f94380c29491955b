#include "engine/core/Fields.h"
#include "game/core/ShopConfig.h"

namespace critlets {

void ShopConfig::Declare(Fields<ShopConfig>& f) {
  f.Add("showFromLevel", &ShopConfig::showFromLevel);
  f.Add("dailyGifts", &ShopConfig::dailyGifts);
  f.Add("dailyCooldown", &ShopConfig::dailyCooldown);
}

}  // namespace critlets
