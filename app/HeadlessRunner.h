// Steps the game at a fixed frame time without a window, for bots, tests and simulations.
#pragma once

#include <cstdint>
#include <iosfwd>

namespace app {

struct HeadlessOptions {
  int64_t frames = 600;  // frames to step
  int fps = 60;          // fixed frame rate
  uint64_t seed = 1;     // random seed
};

/// Runs the scene and prints one JSON summary line; returns the process exit code.
int RunHeadless(const HeadlessOptions& options, std::ostream& out);

}  // namespace app
