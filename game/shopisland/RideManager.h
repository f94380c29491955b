// The ride screen and the ride timer.
#pragma once

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace critlets {

class RideManager final : public Component {
 public:
  static constexpr const char* TypeName = "RideManager";
  static void Declare(Fields<RideManager>& f);
  // TODO: rides have no issue yet.
  /// The reward of the "ride" video: the ride begins.
  void StartRide();

  Ref<GameObject> screen;  // the ride screen
};

}  // namespace critlets
