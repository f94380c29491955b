// Game time of the running engine: frame time, elapsed time and frame count.
#pragma once

#include <cstdint>

namespace engine {

class Time {
 public:
  /// Fixed-step time derives elapsed time from the frame count, so long runs do not drift.
  explicit Time(double fixedDeltaTime = 1.0 / 60.0, bool fixedStep = true)
      : fixedDelta(fixedDeltaTime), fixed(fixedStep) {}

  /// Seconds of the current frame.
  [[nodiscard]] static float DeltaTime();
  /// Game seconds since the engine started (at the end of the current frame's step).
  [[nodiscard]] static double Now();
  /// Frames stepped so far; 0 during scene set-up, 1 in the first frame.
  [[nodiscard]] static uint64_t FrameCount();

  void BeginFrame(float dt);

  [[nodiscard]] float GetDeltaTime() const { return deltaTime; }
  [[nodiscard]] double GetNow() const { return now; }
  [[nodiscard]] uint64_t GetFrameCount() const { return frameCount; }
  /// The frame count itself, for readers that look at it many times a frame.
  [[nodiscard]] const uint64_t& FrameCounter() const { return frameCount; }
  [[nodiscard]] double GetFixedDeltaTime() const { return fixedDelta; }
  [[nodiscard]] bool IsFixedStep() const { return fixed; }

 private:
  double fixedDelta;       // seconds per frame in fixed-step mode
  bool fixed;              // headless and tests: every frame lasts fixedDelta
  float deltaTime = 0;     // seconds of the current frame
  double now = 0;          // game seconds elapsed
  uint64_t frameCount = 0; // frames begun
};

}  // namespace engine
