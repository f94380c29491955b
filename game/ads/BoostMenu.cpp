#include "game/ads/BoostMenu.h"

namespace critlets {

void BoostMenu::StartBoostMenu() {}
void BoostMenu::Upgrade() {}

}  // namespace critlets
