#include "game/ads/AdBreak.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace critlets {

void AdBreak::Declare(Fields<AdBreak>& f) { f.Add("screen", &AdBreak::screen); }

}  // namespace critlets
