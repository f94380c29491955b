/*
 * Carries the numbers of the scene's price slots and counters to and from the save file. StartData
 * gathers both lists, then either copies the stored costs into the slots or raises the slots' own.
 * After that, a reported cost change sets a flag that the end-of-frame step turns into a write,
 * while pause and quit write whatever the flag says. StartData has to come first, because file
 * entries and slots are matched only by their position in its lists.
 */
#include "game/core/SaveManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/settings/SettingsStore.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "game/core/SaveSystem.h"
#include "game/core/StoredKeys.h"
#include "game/world/CoinMath.h"
#include "game/world/PlayerResource.h"
#include "game/world/UnlockingResource.h"

namespace critlets {

void SaveManager::OnApplicationPause(bool paused) {
  if (paused) Save();
}

void SaveManager::OnApplicationQuit() { Save(); }

bool SaveManager::Fits(const std::vector<int>& stored) const {
  SettingsStore& settings = SettingsStore::Current();
  const int level = GameManager::Instance().level;
  // With no level stored, the number of costs alone decides.
  if (settings.HasKey(keys::kSaveLevel) && settings.GetInt(keys::kSaveLevel) != level) {
    // Killed between storing the next level and removing the file: these are another level's costs.
    SaveSystem::KeepAside("holds the costs of level " + std::to_string(settings.GetInt(keys::kSaveLevel)) +
                          ", which is finished, not of level " + std::to_string(level));
    return false;
  }
  if (stored.size() != _unlockingResources.size()) {
    // Costs are matched to slots by position: another layout's costs would open the wrong islands.
    SaveSystem::KeepAside("holds " + std::to_string(stored.size()) + " costs for the " +
                          std::to_string(_unlockingResources.size()) + " price slots of this scene");
    return false;
  }
  return true;
}

void SaveManager::StartData() {
  // Hidden islands' slots count too, so positions match between runs whatever was shown when.
  _unlockingResources.clear();
  for (UnlockingResource* slot : FindObjectsOfType<UnlockingResource>(true)) _unlockingResources.emplace_back(slot);
  _playerResources.clear();
  for (PlayerResource* counter : FindObjectsOfType<PlayerResource>(true)) _playerResources.emplace_back(counter);

  SaveSystem::Load();
  // Dropping both arrays sends the set-up into the branch that prices from the scene.
  if (SaveData::globalIslandsResourcesCosts && !Fits(*SaveData::globalIslandsResourcesCosts)) {
    SaveData::globalIslandsResourcesCosts.reset();
    SaveData::globalPlayerResourcesCounts.reset();
  }
  if (const auto& stored = SaveData::globalIslandsResourcesCosts) {
    for (std::size_t i = 0; i < _unlockingResources.size(); ++i) {
      // The index is in range because Fits has already matched the two sizes.
      int cost = (*stored)[i];
      if (cost < 0) {
        Log::WarningOnce("save-negative-cost", "SAVE",
                         "[SaveManager] the save file holds a negative cost (" + std::to_string(cost) + "); read as 0, paid");
        cost = 0;
      }
      if (UnlockingResource* slot = _unlockingResources[i].Get()) slot->cost = cost;
    }
  } else {
    // Difficulty 1 adds nothing; difficulty 3 with a plusIslandPrice of 50 adds 100 to each slot.
    const int raise = CoinMath::Times(Config::Instance().plusIslandPrice, GameManager::Instance().difficult - 1);
    for (const auto& ref : _unlockingResources) {
      if (UnlockingResource* slot = ref.Get()) slot->cost = CoinMath::Add(slot->cost, raise);
    }
  }
  // From here the file, whenever written, holds this level's costs.
  SettingsStore::Current().SetInt(keys::kSaveLevel, GameManager::Instance().level);
  // Filled now so that a slot removed before the first write still has a cost to put in the file.
  lastCosts.clear();
  for (const auto& ref : _unlockingResources) lastCosts.push_back(ref.Get() ? ref.Get()->cost : 0);
  lastCounts.clear();
  for (const auto& ref : _playerResources) lastCounts.push_back(ref.Get() ? ref.Get()->count : 0);
  costsChanged = false;
}

void SaveManager::Save() { Write(true); }

void SaveManager::SaveIfChanged() {
  if (!costsChanged) return;
  Write(false);
}

void SaveManager::Write(bool toDisk) {
  costsChanged = false;
  lastCosts.resize(_unlockingResources.size());
  for (std::size_t i = 0; i < _unlockingResources.size(); ++i) {
    // If the second of three slots is gone, its entry keeps the last cost and the third stays at
    // index 2, where the next StartData looks for it.
    if (const UnlockingResource* slot = _unlockingResources[i].Get()) lastCosts[i] = slot->cost;
  }
  lastCounts.resize(_playerResources.size());
  for (std::size_t i = 0; i < _playerResources.size(); ++i) {
    if (const PlayerResource* counter = _playerResources[i].Get()) lastCounts[i] = counter->count;
  }
  // The synced way writes a temporary file and renames it in. The other can run every frame, so it
  // skips the sync and writes over the open file while the length is unchanged.
  if (toDisk) {
    SaveSystem::Save(&lastCosts, &lastCounts, true);
  } else {
    SaveSystem::Overwrite(lastCosts, lastCounts);
  }
}

void SaveManager::DeleteData() { SaveSystem::Delete(); }

}  // namespace critlets
