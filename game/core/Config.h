// The level's tuning: every number that shapes play, set in the scene (a scene singleton).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "game/core/CritletConfig.h"
#include "game/core/Singleton.h"

namespace critlets {

/// No value has a default in code: an empty scene gets zeros and switches off.
class Config final : public Singleton<Config> {
 public:
  static constexpr const char* TypeName = "Config";
  static void Declare(Fields<Config>& f);

  bool confetti = false;                 // island-opening effect in play; portal confetti shown
  bool tapDamage = false;                // screen taps may deal damage
  int plusIslandPrice = 0;               // coins added to every price slot per difficulty step above 1
  float cameraFollowSpeed = 0;           // per second: share of the way the camera closes each frame
  float resourceSpendDelay = 0;          // seconds between two payment steps in a zone
  float islandScaleTime = 0;             // seconds of an opened island's growth
  float coinIslandTime = 0;              // seconds of a coin's flight into a zone; payment retry wait
  std::vector<AssetRef<CritletConfig>> critletConfigs;    // the species; index = species number
  std::vector<AssetRef<CritletConfig>> commonConfigs;     // common species (views of the list above)
  std::vector<AssetRef<CritletConfig>> epicConfigs;       // epic species
  std::vector<AssetRef<CritletConfig>> legendaryConfigs;  // legendary species
  std::vector<AssetRef<CritletConfig>> leagueConfigs;     // league reward species
  std::vector<AssetRef<CritletConfig>> diamondConfigs;    // diamond species
  float epicPercentChance = 0;           // percent: a 0..100 roll at or below it draws an epic
  float legendaryPercentChance = 0;      // percent: same for legendaries, tried first
  int commonCoins = 0;                   // coins for a duplicate common catch
  int epicCoins = 0;                     // coins for a duplicate epic catch
  int legendaryCoins = 0;                // coins for a duplicate legendary catch
  bool fpsActive = false;                // the HUD shows its frame-rate counter
  bool vibrationActive = false;          // haptics switch (live value, from the settings)
  bool soundActive = false;              // sound-effects switch (live value)
  bool musicActive = false;              // music switch (live value)
  int startCoins = 0;                    // coins of a burst given no count, at level 0
  int maxCoins = 0;                      // most coins of a burst given no count
  int plusCoinsForLevel = 0;             // burst coins per level
  float characterMovementSpeed = 0;      // units per second: the player's walking speed
  float characterRotationSpeed = 0;      // degrees per second: turn rate of player and creatures
  float critletSpeed = 0;                // units per second: enemies; base of a following Critlet's speed
  float critletRadius = 0;               // units: a follower's keep-distance; scatter and chest radius
  int critletRandomMin = 0;              // levels: least random bonus of a catchable wild Critlet
  int critletRandomMax = 0;              // levels: most random bonus (inclusive)
  float pauseAfterAttack = 0;            // seconds after every hit
  float spawnRadius = 0;                 // units between a wild group's standing points
  float fightRadius = 0;                 // units: attack distance
  float enemyDamageMultiplier = 0;       // factor on a coach's or arena opponent's damage
  float enemyHPMultiplier = 0;           // factor on their full HP
  float damageScaleSpeed = 0;            // seconds of an inner leg of the arena timing arrow
  int enemyX1Chance = 0;                 // percent of arena opponent hits at x1
  int enemyX2Chance = 0;                 // percent at x2 (x3 takes what is left)
  int enemyX3Chance = 0;                 // not read: x3 is the remainder
  float timerAfterLose = 0;              // seconds a coach stays closed after beating the team
  int ratingUpMin = 0;                   // places climbed after an arena win, least
  int ratingUpMax = 0;                   // places climbed, exclusive upper bound
  std::vector<std::string> leagueName;   // display name per league
  std::vector<int> ratingStart;          // starting place per league; its length is the league count
  float respawnHpPercents = 0;           // fraction of full HP a fallen team Critlet comes back with
  float healUpPerTime = 0;               // fraction of full HP healed per healing tick
  float timeForHeal = 0;                 // seconds between healing ticks
  bool rateUsActive = false;             // the rate-us prompt may be offered
  int rateUsLevel = 0;                   // scene build index where it is offered
  float rateUsWait = 0;                  // seconds between the star choice and acting on it
  bool loadingActive = false;            // the loading screen shows its progress
  float loadingMinDuration = 0;          // seconds: the loading screen's nominal duration
  float loadingMaxDuration = 0;          // seconds: its cut-off while waiting for an advert
};

}  // namespace critlets
