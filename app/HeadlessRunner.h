// Steps the game at a fixed frame time without a window, for bots, tests and simulations.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/GameRuntime.h"

namespace app {

struct HeadlessOptions {
  int64_t frames = 600;              // frames to step, unless seconds is set
  double seconds = 0;                // simulated seconds to run (overrides frames when above 0)
  int fps = 60;                      // fixed frame rate
  std::vector<double> pauseAt;       // run seconds at which the application is paused
  std::vector<double> resumeAt;      // ... resumed
  double quitAt = -1;                // ... quits (application quit, then exit)
  double killAt = -1;                // ... is killed at once, with no quit notification
  std::string inputScript;           // a scripted input file, played from the first frame
  bool bot = false;                  // a bot plays; progress lines, then a summary of the play
  bool botDecline = false;           // the bot declines the revive video
  std::string series;                // with the bot: the play columns as CSV, a row each sampleEvery
  double sampleEvery = 10;           // simulated seconds between two rows of the series
};

/// Runs the game and prints one JSON summary line; returns the process exit code.
int RunHeadless(RuntimeOptions runtimeOptions, const HeadlessOptions& options, std::ostream& out, std::ostream& err);

/// What `critlets` and `critlets play` do where no window can open (`why`): a line on `err` saying
/// they fell back to headless, then the bot plays `frames` frames (0: ten simulated minutes) with
/// its progress lines and summary; an input script, when given, plays in the bot's place.
int RunInsteadOfWindow(RuntimeOptions runtimeOptions, const std::string& why, int64_t frames,
                       const std::string& inputScript, std::ostream& out, std::ostream& err);

}  // namespace app
