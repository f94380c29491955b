// A staging aid for the arena scene: a level-1 fight between two given Critlets at scene start, and
// again whenever StartArena is called (a button of a test scene).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace critlets {

class Critlet;

class ArenaCritlets final : public Component {
 public:
  static constexpr const char* TypeName = "ArenaCritlets";
  static void Declare(Fields<ArenaCritlets>& f);

  void Start() override;

  void StartArena();

  Ref<Critlet> playerCritlet;  // the player's side
  Ref<Critlet> enemyCritlet;   // the opponent
};

}  // namespace critlets
