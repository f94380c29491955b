#include "game/creatures/CritletManager.h"

#include "game/creatures/Critlet.h"

namespace critlets {

int CritletManager::CritletsCount() const {
  int count = 0;
  for (const auto& critlet : critlets) count += critlet.Get() != nullptr;
  return count;
}

Critlet* CritletManager::CritletInSlot(int slot) const {
  return slot >= 0 && slot < static_cast<int>(critlets.size()) ? critlets[static_cast<std::size_t>(slot)].Get() : nullptr;
}

// TODO(#8): the roster arrives with the creatures issue.
void CritletManager::ResetCritlets(bool fullHp) { (void)fullHp; }
glm::vec3 CritletManager::FindCritletForCoins() { return GetTransform().GetPosition(); }

}  // namespace critlets
