// The player's avatar, moved by the on-screen joystick over the walkable islands.
#pragma once

#include "engine/core/Component.h"
#include "game/core/GameNamespace.h"

namespace critlets {

class Character final : public Component {
 public:
  static constexpr const char* TypeName = "Character";

  // TODO(#7): movement, skins, hats, rides, the catch gesture and zone payments.
  /// Lets the joystick move the player again.
  void MovePlayer();
  /// Takes the joystick away (screens, duels, the coin loss).
  void StopPlayer();
  /// Back to where the player stood when the scene started.
  void MoveToStart();
  /// Avoidance priority of the player's agent: 100 while fighting, else 2.
  void NavMeshPriority(bool fight);
};

}  // namespace critlets
