// The game is written against its engine's vocabulary: every game file lives in namespace critlets,
// which sees the engine's names. Objects and their components are complete everywhere in the game.
#pragma once

#include "engine/core/GameObject.h"

namespace critlets {
using namespace engine;
}  // namespace critlets
