#include "app/desktop/LabelPlacer.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace app {

namespace {

bool Clear(const ScreenBox& box, const std::vector<ScreenBox>& blockers, glm::vec2 screen) {
  if (box.min.x < 0 || box.min.y < 0 || box.max.x > screen.x || box.max.y > screen.y) return false;
  return std::none_of(blockers.begin(), blockers.end(), [&](const ScreenBox& b) { return box.Overlaps(b); });
}

}  // namespace

glm::vec2 LabelPlacer::ClearShift(const ScreenBox& label, const std::vector<ScreenBox>& blockers, glm::vec2 screen) {
  if (Clear(label, blockers, screen)) return {0, 0};
  // Wholly off the screen it is simply out of sight: nothing to bring back.
  if (!label.Overlaps({{0, 0}, screen})) return {0, 0};
  // Candidates: just past each edge of each blocker, and onto the screen, on either axis; the
  // smallest move that clears everything wins (vertical first at a tie: a label reads best above or
  // below what it names).
  std::vector<glm::vec2> moves{{0, kGap - label.min.y}, {0, screen.y - kGap - label.max.y},
                               {kGap - label.min.x, 0}, {screen.x - kGap - label.max.x, 0}};
  for (const ScreenBox& b : blockers) {
    moves.push_back({0, b.max.y + kGap - label.min.y});
    moves.push_back({0, b.min.y - kGap - label.max.y});
    moves.push_back({b.max.x + kGap - label.min.x, 0});
    moves.push_back({b.min.x - kGap - label.max.x, 0});
  }
  const std::size_t single = moves.size();
  // Two steps: past one blocker vertically and another sideways (a label in a corner).
  for (std::size_t i = 0; i < single; i += 4) {
    for (std::size_t j = 0; j < single; j += 4) {
      for (int v = 0; v < 2; ++v) {
        for (int h = 2; h < 4; ++h) moves.push_back(moves[i + static_cast<std::size_t>(v)] + moves[j + static_cast<std::size_t>(h)]);
      }
    }
  }
  const float farthest = screen.y * kFarthestShare;
  glm::vec2 best{0, 0};
  float bestLength = -1;
  for (const glm::vec2 move : moves) {
    const float length = std::fabs(move.x) + std::fabs(move.y) + (move.x != 0 ? 0.5f : 0.0f);
    if (glm::length(move) > farthest || (bestLength >= 0 && length >= bestLength)) continue;
    if (!Clear(label.Moved(move), blockers, screen)) continue;
    best = move;
    bestLength = length;
  }
  return best;
}

}  // namespace app
