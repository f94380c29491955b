#include "game/world/CoinsSpawner.h"

namespace critlets {

// TODO(#10): coin bursts arrive with the field-loop issue.
void CoinsSpawner::Spawn(int count) { (void)count; }
void CoinsSpawner::LoseRes() {}

}  // namespace critlets
