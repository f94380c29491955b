#include "game/creatures/EnemySpawn.h"

namespace critlets {

// TODO(#9): ending a fight arrives with the spawns issue.
void EnemySpawn::EndFight() {}

}  // namespace critlets
