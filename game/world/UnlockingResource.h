// One price slot of an unlocking zone: the cost still to pay.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/world/ResourcesTypes.h"

namespace engine {
class Image;
class Text;
}

namespace critlets {

class UnlockingZone;

class UnlockingResource final : public Component {
 public:
  static constexpr const char* TypeName = "UnlockingResource";
  static void Declare(Fields<UnlockingResource>& f);

  void Start() override;
  /// A new price, shown at once; the zone opens its island when its first slot reaches 0.
  void ChangeCost(int newCost);
  /// Editing only: another kind of price, with its icon.
  void ChangeResourceType(int newResourceType);

  Ref<Text> _costText;                              // shows the cost
  Ref<Image> _resourceImage;                        // icon of the kind
  Ref<UnlockingZone> unlockingZone;                 // owning zone
  ResourceType resourceType = ResourceType::Coins;  // kind of the price; play pays every kind with coins
  int cost = 1;                                     // remaining price
};

}  // namespace critlets
