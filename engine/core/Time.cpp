/*
 * Serves static reads from the running engine's clock and advances that clock once per BeginFrame
 * call, by a fixed step or by dt.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {

float Time::DeltaTime() { return Engine::Current().GetTime().deltaTime; }
double Time::Now() { return Engine::Current().GetTime().now; }
uint64_t Time::FrameCount() { return Engine::Current().GetTime().frameCount; }

void Time::BeginFrame(float dt) {
  // Counted before the time is derived, so frame 1 already ends at one fixedDelta, not at 0.
  ++frameCount;
  if (fixed) {
    deltaTime = static_cast<float>(fixedDelta);
    now = static_cast<double>(frameCount) * fixedDelta;
  } else {
    deltaTime = dt;
    now += static_cast<double>(dt);
  }
}

}  // namespace engine
