// Groups the player-resource counters below it and can build one counter per kind.
#pragma once

#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Ref.h"
#include "game/core/Singleton.h"

namespace critlets {

class PlayerResource;

class PlayerResourcesManager final : public Singleton<PlayerResourcesManager> {
 public:
  static constexpr const char* TypeName = "PlayerResourcesManager";
  static void Declare(Fields<PlayerResourcesManager>& f);

  /// Collects the counters below this object (replaces the singleton registration).
  void Awake() override;
  /// A counter per kind from the template, each with its kind's icon; a set-up aid, not used in play.
  void CreatePlayerResources();

  Template playerResourceTemplate;              // a counter carrying a PlayerResource
  std::vector<Ref<PlayerResource>> playerResources;  // the counters below this object
};

}  // namespace critlets
