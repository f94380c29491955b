#include "game/creatures/Enemy.h"

namespace critlets {

// TODO(#9): enemy behaviour arrives with the spawns issue.
void Enemy::Target(Transform* target) { (void)target; }

}  // namespace critlets
