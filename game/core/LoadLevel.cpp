/*
 * At scene start, resumes the stored level scene when the setting for Critlet 0 is exactly 1.
 */
#include "game/core/LoadLevel.h"

#include "engine/settings/SettingsStore.h"
#include "game/core/LevelScenes.h"
#include "game/core/StoredKeys.h"

namespace critlets {

void LoadLevel::Start() {
  if (SettingsStore::Current().GetInt(keys::CritletOpen(0)) == 1) NextLevel();
}

void LoadLevel::NextLevel() { LevelScenes::LoadStoredScene(); }

}  // namespace critlets
