/*
 * Turns the player's distance into one call on entering the spot and one on leaving it, with
 * comeIn remembering the side.
 */
#include "game/creatures/Heal.h"

#include "engine/math/Math.h"
#include "game/core/GameManager.h"
#include "game/creatures/CritletManager.h"
#include "game/ui/UIManager.h"
#include "game/world/Character.h"

namespace critlets {

void Heal::Start() {
  if (const Character* c = GameManager::Instance().GetCharacter()) player = &c->GetTransform();
  StartRoutine(Activate());
}

Routine Heal::Activate() {
  co_await Seconds(kActivateDelay);
  activate = true;
}

void Heal::CheckPlayer() {
  const Transform* target = player.Get();
  if (!target) return;
  const float d = math::Distance(GetTransform().GetPosition(), target->GetPosition());
  // A player already inside when the scene starts is let in once activate is set; at exactly 4
  // neither branch applies.
  if (d < kReach && !comeIn && activate) {
    comeIn = true;
    UIManager::Instance().HealIconActive(false);
    CritletManager::Instance().ResetCritlets(false);
  } else if (d > kReach && comeIn) {
    comeIn = false;
    CritletManager::Instance().StopHealing();
  }
}

}  // namespace critlets
