#include "game/creatures/CritletManager.h"

namespace critlets {

// TODO(#8): the roster arrives with the creatures issue.
void CritletManager::ResetCritlets(bool fullHp) { (void)fullHp; }
glm::vec3 CritletManager::FindCritletForCoins() { return GetTransform().GetPosition(); }

}  // namespace critlets
