/*
 * Hands two assigned Critlets to the Arena overload that fights at once, from Start or the
 * registered handler; unless both references resolve, nothing happens.
 */
#include "game/battles/ArenaCritlets.h"

#include "engine/core/Fields.h"
#include "game/battles/Arena.h"
#include "game/creatures/Critlet.h"

namespace critlets {

void ArenaCritlets::Declare(Fields<ArenaCritlets>& f) {
  f.Add("playerCritlet", &ArenaCritlets::playerCritlet);
  f.Add("enemyCritlet", &ArenaCritlets::enemyCritlet);
  f.Handler("StartArena", &ArenaCritlets::StartArena);
}

void ArenaCritlets::Start() { StartArena(); }

void ArenaCritlets::StartArena() {
  Critlet* player = playerCritlet.Get();
  Critlet* enemy = enemyCritlet.Get();
  // Arena takes the opponent first, the player's side second.
  if (player && enemy) Arena::Instance().StartArena(*enemy, *player);
}

}  // namespace critlets
