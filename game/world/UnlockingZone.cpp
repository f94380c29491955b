#include "game/world/UnlockingZone.h"

#include "engine/core/Fields.h"
#include "game/world/UnlockingResource.h"

namespace critlets {

void UnlockingZone::Declare(Fields<UnlockingZone>& f) { f.Add("resources", &UnlockingZone::resources); }

UnlockingResource* UnlockingZone::FirstSlot() const { return resources.empty() ? nullptr : resources.front().Get(); }

}  // namespace critlets
