#include "engine/input/ButtonLatch.h"

namespace engine {

void ButtonLatch::Feed(bool pressed) {
  if (pressed == fed) return;
  fed = pressed;
  ++pending;
  // A flood of changes keeps its final state: drop a press-release pair that no frame would show in time.
  if (pending > kMaxPending) pending -= 2;
}

void ButtonLatch::Latch() {
  down = false;
  up = false;
  if (pending == 0) return;
  --pending;
  held = !held;
  down = held;
  up = !held;
}

void ButtonLatch::Reset() { *this = ButtonLatch(); }

}  // namespace engine
