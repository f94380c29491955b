#include "game/core/SaveManager.h"

#include "engine/core/Objects.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "game/core/SaveSystem.h"
#include "game/world/PlayerResource.h"
#include "game/world/UnlockingResource.h"

namespace critlets {

void SaveManager::OnApplicationPause(bool paused) {
  if (paused) Save();
}

void SaveManager::OnApplicationQuit() { Save(); }

void SaveManager::StartData() {
  // Hidden islands' slots count too, so positions match between runs whatever was shown when.
  _unlockingResources.clear();
  for (UnlockingResource* slot : FindObjectsOfType<UnlockingResource>(true)) _unlockingResources.emplace_back(slot);
  _playerResources.clear();
  for (PlayerResource* counter : FindObjectsOfType<PlayerResource>(true)) _playerResources.emplace_back(counter);

  SaveSystem::Load();
  if (const auto& stored = SaveData::globalIslandsResourcesCosts) {
    // Only the common prefix: extra slots keep their scene cost, extra values are ignored.
    for (std::size_t i = 0; i < _unlockingResources.size() && i < stored->size(); ++i) {
      if (UnlockingResource* slot = _unlockingResources[i].Get()) slot->cost = (*stored)[i];
    }
    return;
  }
  const int raise = Config::Instance().plusIslandPrice * (GameManager::Instance().difficult - 1);
  for (const auto& ref : _unlockingResources) {
    if (UnlockingResource* slot = ref.Get()) slot->cost += raise;
  }
}

void SaveManager::Save() {
  std::vector<int> costs;
  for (const auto& ref : _unlockingResources) {
    if (const UnlockingResource* slot = ref.Get()) costs.push_back(slot->cost);
  }
  std::vector<int> counts;
  for (const auto& ref : _playerResources) {
    if (const PlayerResource* counter = ref.Get()) counts.push_back(counter->count);
  }
  SaveSystem::Save(&costs, &counts);
}

void SaveManager::DeleteData() { SaveSystem::Delete(); }

}  // namespace critlets
