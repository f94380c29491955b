#include "game/shopisland/ShopIslandManager.h"

namespace critlets {

void ShopIslandManager::In() {}

}  // namespace critlets
