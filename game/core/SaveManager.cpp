#include "game/core/SaveManager.h"

namespace critlets {

// TODO(#6): persistence arrives with the persistent-state issue.
void SaveManager::StartData() {}

}  // namespace critlets
