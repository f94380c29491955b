// One Critlet standing in the world: a member of the player's team, a coach's or an arena fighter.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/core/GameNamespace.h"

namespace critlets {

class Critlet final : public Component {
 public:
  static constexpr const char* TypeName = "Critlet";
  static void Declare(Fields<Critlet>& f);

  /// Walks after the target; with fight set, attacks it once within reach.
  // TODO(#8): the stopping radius, the random offset, the panel and the agent.
  void Target(Transform* newTarget, bool newFight);

  int levelNumberForSpawn = 0;  // lowest level number at which a wild spawn may draw this species
  int critletID = 0;            // species index
  int evolutionID = 0;          // form shown: 0, 1 or 2
  Ref<Transform> target;        // what the Critlet walks to; none: it stands still
  bool fight = false;           // the target is an enemy to attack
  int hp = 0;                   // current HP
  int level = 0;                // level
  int damage = 0;               // damage per hit
  int fullHp = 0;               // full HP
};

}  // namespace critlets
