#include "game/world/CoinsSpawner.h"

namespace critlets {

// TODO(#10): the coins themselves arrive with the field-loop issue.
void CoinsSpawner::Spawn(int count) { amount = count; }
void CoinsSpawner::LoseRes() {}

}  // namespace critlets
