#include "game/core/Config.h"

#include "engine/core/Fields.h"

namespace critlets {

void Config::Declare(Fields<Config>& f) {
  f.Add("confetti", &Config::confetti);
  f.Add("tapDamage", &Config::tapDamage);
  f.Add("plusIslandPrice", &Config::plusIslandPrice);
  f.Add("cameraFollowSpeed", &Config::cameraFollowSpeed);
  f.Add("resourceSpendDelay", &Config::resourceSpendDelay);
  f.Add("islandScaleTime", &Config::islandScaleTime);
  f.Add("coinIslandTime", &Config::coinIslandTime);
  f.Add("critletConfigs", &Config::critletConfigs);
  f.Add("commonConfigs", &Config::commonConfigs);
  f.Add("epicConfigs", &Config::epicConfigs);
  f.Add("legendaryConfigs", &Config::legendaryConfigs);
  f.Add("leagueConfigs", &Config::leagueConfigs);
  f.Add("diamondConfigs", &Config::diamondConfigs);
  f.Add("epicPercentChance", &Config::epicPercentChance);
  f.Add("legendaryPercentChance", &Config::legendaryPercentChance);
  f.Add("commonCoins", &Config::commonCoins);
  f.Add("epicCoins", &Config::epicCoins);
  f.Add("legendaryCoins", &Config::legendaryCoins);
  f.Add("fpsActive", &Config::fpsActive);
  f.Add("vibrationActive", &Config::vibrationActive);
  f.Add("soundActive", &Config::soundActive);
  f.Add("musicActive", &Config::musicActive);
  f.Add("startCoins", &Config::startCoins);
  f.Add("maxCoins", &Config::maxCoins);
  f.Add("plusCoinsForLevel", &Config::plusCoinsForLevel);
  f.Add("characterMovementSpeed", &Config::characterMovementSpeed);
  f.Add("characterRotationSpeed", &Config::characterRotationSpeed);
  f.Add("critletSpeed", &Config::critletSpeed);
  f.Add("critletRadius", &Config::critletRadius);
  f.Add("critletRandomMin", &Config::critletRandomMin);
  f.Add("critletRandomMax", &Config::critletRandomMax);
  f.Add("pauseAfterAttack", &Config::pauseAfterAttack);
  f.Add("spawnRadius", &Config::spawnRadius);
  f.Add("fightRadius", &Config::fightRadius);
  f.Add("enemyDamageMultiplier", &Config::enemyDamageMultiplier);
  f.Add("enemyHPMultiplier", &Config::enemyHPMultiplier);
  f.Add("damageScaleSpeed", &Config::damageScaleSpeed);
  f.Add("enemyX1Chance", &Config::enemyX1Chance);
  f.Add("enemyX2Chance", &Config::enemyX2Chance);
  f.Add("enemyX3Chance", &Config::enemyX3Chance);
  f.Add("timerAfterLose", &Config::timerAfterLose);
  f.Add("ratingUpMin", &Config::ratingUpMin);
  f.Add("ratingUpMax", &Config::ratingUpMax);
  f.Add("leagueName", &Config::leagueName);
  f.Add("ratingStart", &Config::ratingStart);
  f.Add("respawnHpPercents", &Config::respawnHpPercents);
  f.Add("healUpPerTime", &Config::healUpPerTime);
  f.Add("timeForHeal", &Config::timeForHeal);
  f.Add("rateUsActive", &Config::rateUsActive);
  f.Add("rateUsLevel", &Config::rateUsLevel);
  f.Add("rateUsWait", &Config::rateUsWait);
  f.Add("loadingActive", &Config::loadingActive);
  f.Add("loadingMinDuration", &Config::loadingMinDuration);
  f.Add("loadingMaxDuration", &Config::loadingMaxDuration);
}

}  // namespace critlets
