#include "game/rewards/ChestMenu.h"

namespace critlets {

void ChestMenu::StartChestMenu() {}

}  // namespace critlets
