// One skin of the skins screen: its price or the videos still to watch for it.
#pragma once

#include "engine/core/Component.h"
#include "game/core/GameNamespace.h"

namespace critlets {

class SkinCell final : public Component {
 public:
  static constexpr const char* TypeName = "SkinCell";

  // TODO: skins have no issue yet.
  /// The reward of the "skin" video: one more video counted toward this skin.
  void RVWatched();
};

}  // namespace critlets
