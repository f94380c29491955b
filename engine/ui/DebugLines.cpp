/*
 * Holds the lines of a single frame: the first DrawLine in a new frame discards the older ones,
 * and Lines compares frame numbers so that stale lines are not returned.
 */
#include "engine/ui/DebugLines.h"

#include "engine/core/Time.h"

namespace engine {

void DebugLines::Declare(Fields<DebugLines>& f) {
  f.Add("defaultColor", &DebugLines::defaultColor);
  f.Add("frustumCulling", &DebugLines::frustumCulling);
}

const std::vector<DebugLine>& DebugLines::Lines() const {
  static const std::vector<DebugLine> none;
  return linesFrame == Time::FrameCount() ? lines : none;
}

void DebugLines::DrawLine(const glm::vec3& from, const glm::vec3& to) { DrawLine(from, to, defaultColor); }

void DebugLines::DrawLine(const glm::vec3& from, const glm::vec3& to, const Color& color) {
  const uint64_t frame = Time::FrameCount();
  if (frame != linesFrame) {
    // Clearing keeps the vector's capacity, so later frames can reuse it.
    lines.clear();
    linesFrame = frame;
  }
  lines.push_back(DebugLine{from, to, color});
}

}  // namespace engine
