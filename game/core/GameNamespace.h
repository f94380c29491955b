// The game is written against its engine's vocabulary: every game file lives in namespace critlets,
// which sees the engine's names.
#pragma once

namespace engine {}

namespace critlets {
using namespace engine;
}  // namespace critlets
