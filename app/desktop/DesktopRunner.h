// The game in a window (SDL2): the frame loop, input, drawing and sound; or one picture of it.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "app/GameRuntime.h"

namespace app {

struct DesktopOptions {
  int width = 540;            // window pixels (portrait, like a phone)
  int height = 960;           // window pixels
  int64_t frames = 0;         // stop after this many frames; 0: until the window closes
  std::string screenshot;     // PNG to write after `frames` frames (60 when not given) instead of a window
  std::string inputScript;    // scripted input played from the first frame
  bool overlay = false;       // the developer overlay shown from the start
  std::string editScene;      // non-empty: the layout tools on this level scene instead of the game
};

/// Plays the game in a window until it is closed: F1 shows the developer overlay, Print Screen saves the
/// frame into the data folder's screenshots folder. With a screenshot path it steps `frames` frames at a
/// fixed 1/60 s, draws off screen with SDL's software renderer (no display needed) and writes the PNG.
/// Without a display it says so and falls back to headless, as RunInsteadOfWindow describes (the layout
/// tools need a window or a screenshot: without either they say so and stop).
/// Returns the process exit code.
int RunDesktop(RuntimeOptions runtimeOptions, const DesktopOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
