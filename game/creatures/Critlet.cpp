#include "game/creatures/Critlet.h"

#include "engine/core/Fields.h"

namespace critlets {

void Critlet::Declare(Fields<Critlet>& f) {
  f.Add("levelNumberForSpawn", &Critlet::levelNumberForSpawn);
  f.Add("critletID", &Critlet::critletID);
  f.Add("evolutionID", &Critlet::evolutionID);
}

// TODO(#8): team Critlet behaviour arrives with the creatures issue.
void Critlet::Target(Transform* target, bool fight) {
  (void)target;
  (void)fight;
}

}  // namespace critlets
