// One price slot of an unlocking zone: the cost still to pay.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/world/ResourcesTypes.h"

namespace engine {
class Text;
}

namespace critlets {

class UnlockingZone;

class UnlockingResource final : public Component {
 public:
  static constexpr const char* TypeName = "UnlockingResource";
  static void Declare(Fields<UnlockingResource>& f);

  void Start() override;
  /// A new price; shown at once.
  // TODO(#10): the zone opens its island when the first slot reaches 0.
  void ChangeCost(int newCost);

  Ref<Text> _costText;                              // shows the cost
  Ref<UnlockingZone> unlockingZone;                 // owning zone
  ResourceType resourceType = ResourceType::Coins;  // kind of the price; play pays every kind with coins
  int cost = 1;                                     // remaining price
};

}  // namespace critlets
