// One island of a level's chain. Island 1 is open from the start; every other one stays hidden until
// its unlocking zone is paid.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace engine {
class MeshCollider;
}

namespace critlets {

class UnlockingZone;

class Island final : public Component {
 public:
  static constexpr const char* TypeName = "Island";
  static void Declare(Fields<Island>& f);

  /// Links the island with the zone among its children, moves the zone to the scene root so it stays
  /// shown, and hides the island (except island 1).
  void Awake() override;

  int number = 1;                 // 1 is the starting island; also the stage reported to analytics
  Ref<UnlockingZone> unlockingZone;
  Ref<MeshCollider> meshCollider;  // made convex so it can touch trigger volumes
};

}  // namespace critlets
