#include "game/creatures/Enemy.h"

namespace critlets {

void Enemy::GetDamage(int amount) { (void)amount; }

void Enemy::Target(Transform* critletTarget) {
  target = critletTarget;
  fight = true;
}

}  // namespace critlets
