/*
 * Binds the level's tuning to the names used in the scene, with the bounds for its numbers.
 * Switches, names and species lists have no bounds. Each range covers one field alone, so pairs
 * such as a minimum and its maximum, or lists matched by index, have to be kept in step in the
 * scene.
 */
#include "game/core/Config.h"

#include "engine/core/Fields.h"
#include "game/core/ContentLimits.h"

namespace critlets {

void Config::Declare(Fields<Config>& f) {
  f.Add("confetti", &Config::confetti);
  f.Add("tapDamage", &Config::tapDamage);
  f.Add("plusIslandPrice", &Config::plusIslandPrice).Range(0, limits::kCoins);
  f.Add("cameraFollowSpeed", &Config::cameraFollowSpeed).Range(0, limits::kUnits);
  f.Add("resourceSpendDelay", &Config::resourceSpendDelay).Range(0, limits::kSeconds);
  f.Add("islandScaleTime", &Config::islandScaleTime).Range(0, limits::kSeconds);
  f.Add("coinIslandTime", &Config::coinIslandTime).Range(0, limits::kSeconds);
  // The order matters: the index is the species number, and Rating takes the reward of league i
  // from species i + 18.
  f.Add("critletConfigs", &Config::critletConfigs);
  f.Add("commonConfigs", &Config::commonConfigs);
  f.Add("epicConfigs", &Config::epicConfigs);
  f.Add("legendaryConfigs", &Config::legendaryConfigs);
  f.Add("leagueConfigs", &Config::leagueConfigs);
  f.Add("diamondConfigs", &Config::diamondConfigs);
  // Chances are on a scale of 0 to 100, unlike respawnHpPercents further down, which is a
  // fraction: 5 percent is 5 here and 0.05 there.
  f.Add("epicPercentChance", &Config::epicPercentChance).Range(0, limits::kPercent);
  f.Add("legendaryPercentChance", &Config::legendaryPercentChance).Range(0, limits::kPercent);
  f.Add("commonCoins", &Config::commonCoins).Range(0, limits::kCoins);
  f.Add("epicCoins", &Config::epicCoins).Range(0, limits::kCoins);
  f.Add("legendaryCoins", &Config::legendaryCoins).Range(0, limits::kCoins);
  f.Add("fpsActive", &Config::fpsActive);
  f.Add("vibrationActive", &Config::vibrationActive);
  f.Add("soundActive", &Config::soundActive);
  f.Add("musicActive", &Config::musicActive);
  f.Add("startCoins", &Config::startCoins).Range(0, limits::kCount);
  f.Add("maxCoins", &Config::maxCoins).Range(0, limits::kCount);
  f.Add("plusCoinsForLevel", &Config::plusCoinsForLevel).Range(0, limits::kCount);
  f.Add("characterMovementSpeed", &Config::characterMovementSpeed).Range(0, limits::kUnits);
  // Degrees per second, so the top value is ten full turns a second.
  f.Add("characterRotationSpeed", &Config::characterRotationSpeed).Range(0, 3600);
  f.Add("critletSpeed", &Config::critletSpeed).Range(0, limits::kUnits);
  f.Add("critletRadius", &Config::critletRadius).Range(0, limits::kUnits);
  f.Add("critletRandomMin", &Config::critletRandomMin).Range(0, limits::kLevel);
  f.Add("critletRandomMax", &Config::critletRandomMax).Range(0, limits::kLevel);
  f.Add("pauseAfterAttack", &Config::pauseAfterAttack).Range(0, limits::kSeconds);
  f.Add("spawnRadius", &Config::spawnRadius).Range(0, limits::kUnits);
  f.Add("fightRadius", &Config::fightRadius).Range(0, limits::kUnits);
  // A factor, not a percentage: 1 leaves the damage unchanged and 100 makes it a hundredfold.
  f.Add("enemyDamageMultiplier", &Config::enemyDamageMultiplier).Range(0, 100);
  f.Add("enemyHPMultiplier", &Config::enemyHPMultiplier).Range(0, 100);
  // Seconds rather than a speed: a larger value makes the arrow slower.
  f.Add("damageScaleSpeed", &Config::damageScaleSpeed).Range(0, limits::kSeconds);
  f.Add("enemyX1Chance", &Config::enemyX1Chance).Range(0, limits::kPercent);
  f.Add("enemyX2Chance", &Config::enemyX2Chance).Range(0, limits::kPercent);
  f.Add("enemyX3Chance", &Config::enemyX3Chance).Range(0, limits::kPercent);
  f.Add("timerAfterLose", &Config::timerAfterLose).Range(0, limits::kSeconds);
  f.Add("ratingUpMin", &Config::ratingUpMin).Range(0, limits::kCount);
  // Exclusive: 3 and 6 give a climb of 3, 4 or 5 places, unless first place is nearer. At or below
  // the minimum, Rating climbs exactly the minimum.
  f.Add("ratingUpMax", &Config::ratingUpMax).Range(0, limits::kCount);
  // Matched to ratingStart by index; Rating shows an empty name for a league past the end of this
  // list.
  f.Add("leagueName", &Config::leagueName);
  // Places count from 1. A league that starts at 1 is finished by its first climb, without a
  // single step.
  f.Add("ratingStart", &Config::ratingStart).Range(1, limits::kCount);
  f.Add("respawnHpPercents", &Config::respawnHpPercents).Range(0, limits::kFraction);
  f.Add("healUpPerTime", &Config::healUpPerTime).Range(0, limits::kFraction);
  f.Add("timeForHeal", &Config::timeForHeal).Range(0, limits::kSeconds);
  f.Add("rateUsActive", &Config::rateUsActive);
  f.Add("rateUsLevel", &Config::rateUsLevel).Range(0, limits::kLevel);
  f.Add("rateUsWait", &Config::rateUsWait).Range(0, limits::kSeconds);
  f.Add("loadingActive", &Config::loadingActive);
  f.Add("loadingMinDuration", &Config::loadingMinDuration).Range(0, limits::kSeconds);
  f.Add("loadingMaxDuration", &Config::loadingMaxDuration).Range(0, limits::kSeconds);
}

}  // namespace critlets
