/*
 * Holds one price of a zone and passes each change on to the save manager, the label and the
 * owning zone, which decides whether its island opens.
 */
#include "game/world/UnlockingResource.h"

#include "engine/core/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/SaveManager.h"
#include "game/world/Resource.h"
#include "game/world/UnlockingZone.h"
#include "game/core/ContentLimits.h"

namespace critlets {

void UnlockingResource::Declare(Fields<UnlockingResource>& f) {
  f.Add("_costText", &UnlockingResource::_costText);
  f.Add("_resourceImage", &UnlockingResource::_resourceImage);
  f.Add("unlockingZone", &UnlockingResource::unlockingZone);
  f.Add("resourceType", &UnlockingResource::resourceType);
  f.Add("cost", &UnlockingResource::cost).Range(0, limits::kCoins);
}

void UnlockingResource::Start() {
  if (Text* text = _costText.Get()) text->SetText(std::to_string(cost));
}

// The cost must be set before the zone is called, because UnlockIsland reads it back from the
// slot. Going from 1 to 0 therefore opens the island within this call.
void UnlockingResource::ChangeCost(int newCost) {
  cost = newCost;
  if (SaveManager* save = SaveManager::Find()) save->CostChanged();
  if (Text* text = _costText.Get()) text->SetText(std::to_string(cost));
  if (UnlockingZone* zone = unlockingZone.Get()) zone->UnlockIsland(false);
}

void UnlockingResource::ChangeResourceType(int newResourceType) {
  resourceType = static_cast<ResourceType>(newResourceType);
  const Resource* data = ResourcesTypes::GetResourceData(newResourceType);
  // A kind without a record still becomes the slot's kind but leaves the old icon in place.
  if (Image* icon = _resourceImage.Get(); icon && data) icon->SetSprite(data->resourceImage);
}

}  // namespace critlets
