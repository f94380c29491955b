#include "game/shopisland/RideManager.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace critlets {

void RideManager::Declare(Fields<RideManager>& f) { f.Add("screen", &RideManager::screen); }

void RideManager::StartRide() {}

}  // namespace critlets
