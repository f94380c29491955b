// Plays an input script into the input system, frame by frame.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/input/InputScript.h"

namespace engine {

class InputSystem;

class InputScriptPlayer {
 public:
  /// startFrame and startTime are the frame count and game time just before the first frame played.
  InputScriptPlayer(InputScript script, uint64_t startFrame, double startTime);

  /// Feeds the events due in this frame: first the ends of holds that are due, then new events in file order.
  void Tick(InputSystem& input, uint64_t frame, double now);

  /// Ends every hold still running (keys up, fingers lifted, axes released).
  void EndHolds(InputSystem& input);

  /// Every event fired and every hold ended.
  [[nodiscard]] bool IsFinished() const { return nextEvent >= script.Events().size() && releases.empty(); }

 private:
  struct Release {
    InputScriptEvent event;   // the event whose hold ends
    bool inFrames = true;     // due by frame or by time
    uint64_t frame = 0;       // relative frame at which it ends
    double seconds = 0;       // relative time at which it ends
  };

  void Fire(const InputScriptEvent& event, InputSystem& input, uint64_t frame, double now);
  static void End(const InputScriptEvent& event, InputSystem& input);

  InputScript script;
  uint64_t startFrame = 0;          // frame count before the first frame played
  double startTime = 0;             // game time before the first frame played
  std::size_t nextEvent = 0;        // events before it have fired
  std::vector<bool> fired;          // per event; events fire out of file order when frames and times mix
  std::vector<Release> releases;    // holds still running
};

}  // namespace engine
