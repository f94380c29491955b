/*
 * Binds the tuning of the offers, chests and rides to the names used in the scene, with the bounds
 * for each number. There is no other logic, and most upper bounds come from the shared limits.
 */
#include "game/core/AdsConfig.h"

#include "engine/core/Fields.h"
#include "game/core/ContentLimits.h"

namespace critlets {

void AdsConfig::Declare(Fields<AdsConfig>& f) {
  f.Add("evolve2", &AdsConfig::evolve2);
  f.Add("x2MinCooldown", &AdsConfig::x2MinCooldown).Range(0, limits::kSeconds);
  f.Add("x2MaxCooldown", &AdsConfig::x2MaxCooldown).Range(0, limits::kSeconds);
  f.Add("x2ActiveTime", &AdsConfig::x2ActiveTime).Range(0, limits::kSeconds);
  f.Add("x2BonusTime", &AdsConfig::x2BonusTime).Range(0, limits::kSeconds);
  f.Add("levelShow", &AdsConfig::levelShow).Range(0, limits::kLevel);
  // The offer looks at team slot value - 1, so the top value 6 means slot 5.
  f.Add("boostCritletCount", &AdsConfig::boostCritletCount).Range(0, 6);
  f.Add("boostActiveTime", &AdsConfig::boostActiveTime).Range(0, limits::kSeconds);
  f.Add("boostLevel", &AdsConfig::boostLevel).Range(0, limits::kLevel);
  // A fraction despite its name: a quarter of the coins is 0.25, not 25.
  f.Add("coinsLostPercent", &AdsConfig::coinsLostPercent).Range(0, limits::kFraction);
  f.Add("chestMinCooldown", &AdsConfig::chestMinCooldown).Range(0, limits::kSeconds);
  // Each end of the pair has its own bounds; keeping the minimum below the maximum is up to the
  // scene.
  f.Add("chestMaxCooldown", &AdsConfig::chestMaxCooldown).Range(0, limits::kSeconds);
  f.Add("chestMinCoins", &AdsConfig::chestMinCoins).Range(0, limits::kCoins);
  f.Add("chestMaxCoins", &AdsConfig::chestMaxCoins).Range(0, limits::kCoins);
  f.Add("plusCoinsForLevel", &AdsConfig::plusCoinsForLevel).Range(0, limits::kCoins);
  f.Add("loseItTimer", &AdsConfig::loseItTimer).Range(0, limits::kSeconds);
  f.Add("critletsCountForUnlock", &AdsConfig::critletsCountForUnlock).Range(0, limits::kCount);
  f.Add("percentForShow", &AdsConfig::percentForShow).Range(0, limits::kFraction);
  // 10080 minutes are 7 x 24 x 60, one week.
  f.Add("rideTimeInMinutes", &AdsConfig::rideTimeInMinutes).Range(0, 10080);
  f.Add("rideCooldown", &AdsConfig::rideCooldown).Range(0, limits::kSeconds);
  f.Add("rideSpeed", &AdsConfig::rideSpeed).Range(0, limits::kUnits);
  f.Add("breakReward", &AdsConfig::breakReward).Range(0, limits::kCoins);
}

}  // namespace critlets
