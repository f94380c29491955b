/*
 * Turns stored progress into a build index, preferring the stored scene number and falling back to
 * one computed from the stored level, and loads that scene unless it is already active.
 */
#include "game/core/LevelScenes.h"

#include <algorithm>
#include <string>

#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/settings/SettingsStore.h"
#include "game/core/StoredKeys.h"

namespace critlets {

using engine::Log;
using engine::SceneManager;
using engine::SettingsStore;

int LevelScenes::SceneOfLevel(int level, int sceneCount) {
  const int played = std::max(1, level) - 1;  // portals taken
  if (played <= kLastStartScene) return played;
  const int loop = sceneCount - kFirstLoopScene;
  // A build with no scene past the start scenes has no loop, and the remainder below would divide
  // by zero.
  if (loop <= 0) return kFirstLoopScene;
  // With 8 scenes the loop is 3 to 7, five long: level 9 has 8 portals behind it, and 3 + (8 - 3)
  // % 5 is scene 3 again.
  return kFirstLoopScene + (played - kFirstLoopScene) % loop;
}

int LevelScenes::StoredScene() {
  const SettingsStore& settings = SettingsStore::Current();
  const int stored = settings.GetInt(keys::kLevelNumber);
  const int count = SceneManager::SceneCount();
  // A count of 0 gives no bound to check against, so any positive number is accepted then.
  if (stored > 0 && (count == 0 || stored < count)) return stored;
  const int scene = SceneOfLevel(settings.GetInt(keys::kLevel), count);
  if (stored != 0) {
    Log::WarningOnce("stored-level-number", "GAME",
                     "[LevelScenes] stored LevelNumber " + std::to_string(stored) + " is not in the build of " +
                         std::to_string(count) + " scenes; resuming at scene " + std::to_string(scene) +
                         ", where the stored level is played");
  }
  return scene;
}

bool LevelScenes::LoadStoredScene() {
  const int scene = StoredScene();
  // Caught the first Critlet, quit before its portal: the start scene goes on from its portal.
  if (scene == SceneManager::ActiveSceneIndex()) return false;
  SceneManager::LoadScene(scene);
  return true;
}

}  // namespace critlets
