// Every key the game keeps in the stored settings. No stored key is written anywhere else: code
// names them through this header. Prefixed keys are functions of their number ("CritletLevel" + 12
// gives "CritletLevel12"). Values are 32-bit integers unless marked text.
#pragma once

#include <string>

namespace critlets::keys {

namespace detail {
inline std::string Numbered(const char* prefix, int number) { return prefix + std::to_string(number); }
}  // namespace detail

// Level flow and world.
inline constexpr const char* kLevel = "Level";                  // level number for the next level scene; missing = 1
inline constexpr const char* kDifficult = "Difficult";          // difficulty for the next level scene; read capped at 18
inline constexpr const char* kLevelNumber = "LevelNumber";      // build index resumed at start; missing = the scene of "Level"
inline constexpr const char* kCoachDead = "CoachDead";          // flag: the level's coach is beaten
inline constexpr const char* kSaveLevel = "SaveLevel";          // level whose costs the save file holds; a file of another level is left over
inline std::string SpawnEnemyCritlet(int spawnerId) { return detail::Numbered("SpawnEnemyCritlet", spawnerId); }  // flag: that catchable spawn was beaten this level
inline std::string CritletId(int spawnIdentity) { return detail::Numbered("CritletID", spawnIdentity); }  // species drawn for a catchable spawn; 0 = none
inline constexpr const char* kChosenSkin = "ChosenSkin";        // worn skin
inline constexpr const char* kChosenHat = "ChosenHat";          // worn hat
inline constexpr const char* kMoveToIsland = "MoveToIsland";    // flag: the shop-island arrow was followed

// Coins and economy.
inline constexpr const char* kCoins = "Coins";                  // the player's coins, written after every change
inline constexpr const char* kMine = "Mine";                    // coins waiting in the farm
inline constexpr const char* kMineTime = "MineTime";            // text: UTC time the farm's running cycle began
inline std::string Farm(int kind) { return detail::Numbered("Farm", kind); }  // upgrade level of a farm kind
inline constexpr const char* kGift = "Gift";                    // next daily-gift day 0..6
inline constexpr const char* kGiftTime = "Gift Time";           // seconds left until the next gift when stored
inline constexpr const char* kLastTime = "LastTime";            // text: UTC time a remaining time was stored
inline constexpr const char* kX2Bonus = "X2Bonus";              // seconds left of the doubled-coins bonus
inline constexpr const char* kNoAds = "NoAds";                  // flag: adverts switched off

// Critlets.
inline std::string CritletOpen(int species) { return detail::Numbered("CritletOpen", species); }    // flag: species owned
inline std::string CritletLevel(int species) { return detail::Numbered("CritletLevel", species); }  // level; 0 means 1
inline std::string CritletTeam(int slot) { return detail::Numbered("CritletTeam", slot); }          // species + 1; 0 = empty
inline std::string CritletCell(int slot) { return detail::Numbered("CritletCell", slot); }          // flag: team slot 3..5 opened
inline constexpr const char* kSpawnCritlet = "SpawnCritlet";    // flag: a species was added (not read)
inline constexpr const char* kCanSwap = "CanSwap";              // flag: a new species found slots 0..2 full (not read)
inline constexpr const char* kLastCatchCritlet = "LastCatchCritlet";  // species of that case (not read)
inline constexpr const char* kTutor = "Tutor";                  // flag: the team-change tutorial is done
inline constexpr const char* kUpgrade = "Upgrade";              // flag: the first upgrade is done
inline constexpr const char* kFirstEvolve = "FirstEvolve";      // flag: the first level-14 evolution is done

// Battles and rewards.
inline std::string NewPlayerTop(int league) { return detail::Numbered("NewPlayerTop", league); }  // place in a league
inline constexpr const char* kLegendaryIndex = "LegendaryIndex";  // league rewards received
inline constexpr const char* kCompleteLevel = "CompleteLevel";    // level in which the hat arena was last won
inline constexpr const char* kActiveHat = "ActiveHat";            // hat being played for
inline constexpr const char* kHatWin = "HatWin";                  // wins towards that hat
inline std::string Hat(int hat) { return detail::Numbered("Hat", hat); }      // flag: hat won
inline std::string Skin(int skin) { return detail::Numbered("Skin", skin); }  // videos watched, or 1 for a bought skin

// Settings and prompts: switches hold 1 on, 2 off, 0 never set.
inline constexpr const char* kVibro = "Vibro";
inline constexpr const char* kSound = "Sound";
inline constexpr const char* kMusic = "Music";
inline constexpr const char* kRateUs = "RateUs";                // flag: the rate-us prompt is done with

// Analytics bookkeeping.
inline constexpr const char* kIslandNumber = "IslandNumber";    // current stage of the level; missing = 1
inline constexpr const char* kLevelCount = "LevelCount";        // level attempts started
inline std::string StageCount(int level) { return detail::Numbered("StageCount", level); }  // stages started in a level
inline constexpr const char* kClosed = "Closed";                // flag: an attempt was interrupted by a pause or quit
inline constexpr const char* kClosedLevel = "ClosedLevel";      // its level
inline constexpr const char* kClosedTime = "ClosedTime";        // its play time, seconds
inline constexpr const char* kClosedStageTime = "ClosedStageTime";  // its stage's play time, seconds
inline constexpr const char* kClosedProgress = "ClosedProgress";    // its progress percentage
inline constexpr const char* kActiveAd = "ActiveAd";            // flag: an advert was on screen
inline constexpr const char* kActiveAdPlacement = "ActiveAdPlacement";  // text: its placement
inline constexpr const char* kActiveAdType = "ActiveAdType";            // text: its type
inline constexpr const char* kActiveAdConnection = "ActiveAdConnection";  // flag: a connection was available

}  // namespace critlets::keys
