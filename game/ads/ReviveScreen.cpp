#include "game/ads/ReviveScreen.h"

namespace critlets {

void ReviveScreen::StartReviveScreen() {}

}  // namespace critlets
