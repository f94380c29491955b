// Tuning of the advert-driven offers, bonuses, chests and rides (a scene singleton).
#pragma once

#include <vector>

#include "game/core/Singleton.h"

namespace critlets {

/// No value has a default in code.
class AdsConfig final : public Singleton<AdsConfig> {
 public:
  static constexpr const char* TypeName = "AdsConfig";
  static void Declare(Fields<AdsConfig>& f);

  bool evolve2 = false;                      // the level-14 evolution goes through a video (the first may be paid)
  float x2MinCooldown = 0;                   // seconds: least wait before the doubled-coins offer returns
  float x2MaxCooldown = 0;                   // seconds: most wait (inclusive)
  float x2ActiveTime = 0;                    // seconds the doubled-coins offer stays
  float x2BonusTime = 0;                     // seconds of a granted doubled-coins bonus
  int levelShow = 0;                         // scene build index from which the offer shows
  int boostCritletCount = 0;                 // the boost offer needs team slot (this − 1) filled
  float boostActiveTime = 0;                 // seconds the boost offer stays
  int boostLevel = 0;                        // levels a boost adds
  float coinsLostPercent = 0;                // fraction of coins lost on a declined revive
  float chestMinCooldown = 0;                // seconds: least wait until the next chest
  float chestMaxCooldown = 0;                // seconds: most wait
  int chestMinCoins = 0;                     // coins: least chest content
  int chestMaxCoins = 0;                     // coins: exclusive upper bound of the chest draw
  int plusCoinsForLevel = 0;                 // chest coins per difficulty step
  float loseItTimer = 0;                     // seconds before a decline button shows
  std::vector<int> critletsCountForUnlock;   // owned species needed to open team slots 3, 4, 5
  float percentForShow = 0;                  // fraction of full HP under which healing is offered
  float rideTimeInMinutes = 0;               // minutes a ride lasts
  float rideCooldown = 0;                    // seconds before a ride can be taken again
  float rideSpeed = 0;                       // units per second while riding
  int breakReward = 0;                       // coins of the ad-break gift
};

}  // namespace critlets
