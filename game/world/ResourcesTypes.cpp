/*
 * Finds a kind's data record by a linear search through the loaded folder and its name by a search
 * of the enum's table.
 */
#include "game/world/ResourcesTypes.h"

#include "engine/content/Resources.h"
#include "game/world/Resource.h"

namespace critlets {

Resource* ResourcesTypes::GetResourceData(int resourceType) {
  for (Resource* resource : Resources::LoadAll<Resource>("UnlockingResources")) {
    if (static_cast<int>(resource->resourceType) == resourceType) return resource;
  }
  return nullptr;
}

const char* ResourcesTypes::Name(ResourceType type) {
  for (const auto& entry : EnumNames<ResourceType>::entries) {
    if (entry.value == static_cast<int>(type)) return entry.name;
  }
  // A value outside the table yields an empty string, never null.
  return "";
}

}  // namespace critlets
