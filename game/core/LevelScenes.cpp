#include "game/core/LevelScenes.h"

#include <string>

#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/settings/SettingsStore.h"
#include "game/core/StoredKeys.h"

namespace critlets {

using engine::Log;
using engine::SceneManager;
using engine::SettingsStore;

int LevelScenes::StoredScene() {
  const int stored = SettingsStore::Current().GetInt(keys::kLevelNumber);
  if (stored == 0) return kFirstLoopScene;
  const int count = SceneManager::SceneCount();
  if (stored < 0 || (count > 0 && stored >= count)) {
    Log::Warning("GAME",
                     "[LevelScenes] stored LevelNumber " + std::to_string(stored) + " is not in the build of " +
                         std::to_string(count) + " scenes; resuming at scene " + std::to_string(kFirstLoopScene));
    return kFirstLoopScene;
  }
  return stored;
}

void LevelScenes::LoadStoredScene() { SceneManager::LoadScene(StoredScene()); }

}  // namespace critlets
