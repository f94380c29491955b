// The collection screen: every species by rarity and the player's team slots.
#pragma once

#include "game/core/Singleton.h"

namespace critlets {

class CollectionMenu final : public Singleton<CollectionMenu> {
 public:
  static constexpr const char* TypeName = "CollectionMenu";

  // TODO: the collection screen has no issue yet; these show and hide its panel only.
  void ShowCollection();
  /// Closes the screen and lets the player move.
  void HideCollection();
  /// Refreshes the cells.
  void Collection();
};

}  // namespace critlets
