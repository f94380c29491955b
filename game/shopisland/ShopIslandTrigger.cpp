/*
 * Turns the player's enter and exit events into at most one running wait, which ends itself once
 * it has called ShopIslandManager::Triggered, so one entry activates the building at most once.
 */
#include "game/shopisland/ShopIslandTrigger.h"

#include "engine/core/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/shopisland/ShopIslandManager.h"
#include "game/world/Character.h"

namespace critlets {

void ShopIslandTrigger::Declare(Fields<ShopIslandTrigger>& f) {
  f.Add("buildType", &ShopIslandTrigger::buildType);
  f.Add("text", &ShopIslandTrigger::text);
}

void ShopIslandTrigger::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag("Player")) return;
  if (!character.Get()) character = GameManager::Instance().GetCharacter();
  StopAllRoutines();  // one wait at a time
  StartRoutine(Wait());
}

// The farm panel is told to close on each exit of the player, whether or not the wait had got as
// far as opening it.
void ShopIslandTrigger::OnTriggerExit(Collider& other) {
  if (!other.CompareTag("Player")) return;
  if (buildType == BuildType::Farm) ShopIslandManager::Instance().FarmUIActive(false);
  StopAllRoutines();
}

Routine ShopIslandTrigger::Wait() {
  for (;;) {
    // Read again after every sleep; a null player ends the wait without activating anything.
    const Character* player = character.Get();
    if (!player) co_return;
    if (!player->IsMoving()) {
      ShopIslandManager::Instance().Triggered(buildType);
      co_return;
    }
    co_await Seconds(kRetry);
  }
}

}  // namespace critlets
