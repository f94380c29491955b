// Turns the changes of one button, fed at any time, into per-frame held, down and up readings.
#pragma once

namespace engine {

/// Each change is seen for exactly one frame, in the order it was fed: a press and a release fed
/// between two frames read as down in the first frame and up in the next, so quick taps are never lost.
class ButtonLatch {
 public:
  /// Records the button's new state; feeding the state it already has changes nothing.
  void Feed(bool pressed);
  /// Starts a frame: delivers the oldest change not yet seen.
  void Latch();
  /// Forgets everything (the button reads released, with no edges).
  void Reset();

  [[nodiscard]] bool Held() const { return held; }
  [[nodiscard]] bool Down() const { return down; }
  [[nodiscard]] bool Up() const { return up; }
  /// Nothing waits and no edge shows: latching changes nothing until the next Feed.
  [[nodiscard]] bool Settled() const { return pending == 0 && !down && !up; }

 private:
  // Changes alternate, so the ones waiting are known from their count and the latched state.
  static constexpr int kMaxPending = 8;

  bool fed = false;     // state after every change fed so far
  int pending = 0;      // changes fed and not yet delivered
  bool held = false;    // state in the current frame
  bool down = false;    // pressed in the current frame
  bool up = false;      // released in the current frame
};

}  // namespace engine
