#include "game/creatures/Critlet.h"

#include "engine/core/Fields.h"

namespace critlets {

void Critlet::Declare(Fields<Critlet>& f) {
  f.Add("levelNumberForSpawn", &Critlet::levelNumberForSpawn);
  f.Add("critletID", &Critlet::critletID);
  f.Add("evolutionID", &Critlet::evolutionID);
}

void Critlet::Target(Transform* newTarget, bool newFight) {
  target = newTarget;
  fight = newFight;
}

}  // namespace critlets
