// One kind of player resource and its icon (a data asset in the "UnlockingResources" folder).
#pragma once

#include "engine/core/Assets.h"
#include "game/world/ResourcesTypes.h"

namespace critlets {

class Resource final : public DataAsset {
 public:
  static constexpr const char* TypeName = "Resource";
  static void Declare(Fields<Resource>& f) {
    f.Add("resourceType", &Resource::resourceType);
    f.Add("resourceImage", &Resource::resourceImage);
  }

  ResourceType resourceType = ResourceType::Coins;  // kind described
  SpriteId resourceImage;                          // its icon
};

}  // namespace critlets
