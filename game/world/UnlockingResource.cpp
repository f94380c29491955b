#include "game/world/UnlockingResource.h"

#include "engine/core/Fields.h"
#include "engine/ui/Text.h"
#include "game/world/UnlockingZone.h"

namespace critlets {

void UnlockingResource::Declare(Fields<UnlockingResource>& f) {
  f.Add("_costText", &UnlockingResource::_costText);
  f.Add("unlockingZone", &UnlockingResource::unlockingZone);
  f.Add("resourceType", &UnlockingResource::resourceType);
  f.Add("cost", &UnlockingResource::cost);
}

void UnlockingResource::Start() {
  if (Text* text = _costText.Get()) text->SetText(std::to_string(cost));
}

void UnlockingResource::ChangeCost(int newCost) {
  cost = newCost;
  if (Text* text = _costText.Get()) text->SetText(std::to_string(cost));
}

}  // namespace critlets
