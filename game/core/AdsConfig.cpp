#include "game/core/AdsConfig.h"

#include "engine/core/Fields.h"

namespace critlets {

void AdsConfig::Declare(Fields<AdsConfig>& f) {
  f.Add("evolve2", &AdsConfig::evolve2);
  f.Add("x2MinCooldown", &AdsConfig::x2MinCooldown);
  f.Add("x2MaxCooldown", &AdsConfig::x2MaxCooldown);
  f.Add("x2ActiveTime", &AdsConfig::x2ActiveTime);
  f.Add("x2BonusTime", &AdsConfig::x2BonusTime);
  f.Add("levelShow", &AdsConfig::levelShow);
  f.Add("boostCritletCount", &AdsConfig::boostCritletCount);
  f.Add("boostActiveTime", &AdsConfig::boostActiveTime);
  f.Add("boostLevel", &AdsConfig::boostLevel);
  f.Add("coinsLostPercent", &AdsConfig::coinsLostPercent);
  f.Add("chestMinCooldown", &AdsConfig::chestMinCooldown);
  f.Add("chestMaxCooldown", &AdsConfig::chestMaxCooldown);
  f.Add("chestMinCoins", &AdsConfig::chestMinCoins);
  f.Add("chestMaxCoins", &AdsConfig::chestMaxCoins);
  f.Add("plusCoinsForLevel", &AdsConfig::plusCoinsForLevel);
  f.Add("loseItTimer", &AdsConfig::loseItTimer);
  f.Add("critletsCountForUnlock", &AdsConfig::critletsCountForUnlock);
  f.Add("percentForShow", &AdsConfig::percentForShow);
  f.Add("rideTimeInMinutes", &AdsConfig::rideTimeInMinutes);
  f.Add("rideCooldown", &AdsConfig::rideCooldown);
  f.Add("rideSpeed", &AdsConfig::rideSpeed);
  f.Add("breakReward", &AdsConfig::breakReward);
}

}  // namespace critlets
