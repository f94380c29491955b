#include "game/world/Character.h"

namespace critlets {

// TODO(#7): the player character's behaviour arrives with the player issue.
void Character::MovePlayer() {}
void Character::StopPlayer() {}
void Character::MoveToStart() {}
void Character::NavMeshPriority(bool fight) { (void)fight; }

}  // namespace critlets
