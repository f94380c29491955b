// In a start scene without a loading screen: once the first species is owned, an application
// start goes straight on to the stored level scene.
#pragma once

#include "engine/core/Component.h"
#include "game/core/GameNamespace.h"

namespace critlets {

class LoadLevel final : public Component {
 public:
  static constexpr const char* TypeName = "LoadLevel";

  void Start() override;
  /// Loads the stored scene (LevelScenes::StoredScene) unless it is this one.
  void NextLevel();
};

}  // namespace critlets
