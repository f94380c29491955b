/*
 * Gathers the resource counters below its object at Awake and, on request, builds a further
 * counter for each resource kind from one template.
 */
#include "game/world/PlayerResourcesManager.h"

#include "engine/core/Fields.h"
#include "engine/core/Objects.h"
#include "engine/ui/Image.h"
#include "game/world/PlayerResource.h"
#include "game/world/Resource.h"

namespace critlets {

void PlayerResourcesManager::Declare(Fields<PlayerResourcesManager>& f) {
  f.Add("playerResourceTemplate", &PlayerResourcesManager::playerResourceTemplate);
}

void PlayerResourcesManager::Awake() {
  playerResources.clear();
  for (PlayerResource* counter : GetGameObject().GetComponentsInChildren<PlayerResource>(true)) {
    playerResources.emplace_back(counter);
  }
}

void PlayerResourcesManager::CreatePlayerResources() {
  for (int kind = 0; kind < ResourcesTypes::kCount; ++kind) {
    GameObject* created = Instantiate(playerResourceTemplate, &GetTransform());
    PlayerResource* counter = created ? created->GetComponent<PlayerResource>() : nullptr;
    // Every kind uses the same template, so one without a counter would fail for the rest as well
    // and the loop stops.
    if (!counter) return;
    counter->resourceType = static_cast<ResourceType>(kind);
    const Resource* data = ResourcesTypes::GetResourceData(kind);
    if (Image* image = counter->resourceImage.Get(); image && data) image->SetSprite(data->resourceImage);
    // Appended behind the counters Awake collected; the list is not cleared here.
    playerResources.emplace_back(counter);
  }
}

}  // namespace critlets
