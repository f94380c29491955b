#include "game/shopisland/SkinCell.h"

namespace critlets {

void SkinCell::RVWatched() {}

}  // namespace critlets
