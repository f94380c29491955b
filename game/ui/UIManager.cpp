#include "game/ui/UIManager.h"

namespace critlets {

// TODO(#7): the HUD arrives with the player and HUD issue.
void UIManager::ReviveScreenActive(bool active) { (void)active; }

}  // namespace critlets
