// A marked area at the edge of the open land: paying its price opens the island behind it.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace critlets {

class UnlockingResource;

class UnlockingZone final : public Component {
 public:
  static constexpr const char* TypeName = "UnlockingZone";
  static void Declare(Fields<UnlockingZone>& f);

  /// The slot the player pays into and whose cost opens the island; null for a zone without slots.
  [[nodiscard]] UnlockingResource* FirstSlot() const;

  // TODO(#10): the island, the border, opening the island.
  std::vector<Ref<UnlockingResource>> resources;  // price slots; only the first takes part in play
};

}  // namespace critlets
