#include "game/creatures/Enemy.h"

namespace critlets {

void Enemy::Target(Transform* critletTarget) {
  target = critletTarget;
  fight = true;
}

}  // namespace critlets
