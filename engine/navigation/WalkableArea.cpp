#include "engine/navigation/WalkableArea.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>
#include <utility>

namespace engine {

namespace {
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kIntervalGrow = 1e-5f;  // so a walk along an edge is not lost to rounding
constexpr float kBoundsGrow = 1e-2f;    // bounds in the grid are this much larger: beyond every tolerance

/// Half the size of a shape's axis-aligned bounds on the ground plane.
glm::vec2 HalfBounds(const WalkShape& shape) {
  if (shape.disc) return glm::vec2(shape.radius);
  return glm::abs(shape.axisX) * shape.half.x + glm::abs(shape.axisZ) * shape.half.y;
}
}  // namespace

std::span<const uint32_t> WalkableArea::ShapesNear(glm::vec2 min, glm::vec2 max) const {
  if (!indexed) {
    grid.Clear();
    for (std::size_t i = 0; i < shapes.size(); ++i) {
      const glm::vec2 half = HalfBounds(shapes[i]) + kBoundsGrow;
      grid.Insert(static_cast<uint32_t>(i), shapes[i].center - half, shapes[i].center + half);
    }
    grid.Build();
    indexed = true;
  }
  return grid.Near(min, max, near);
}

bool WalkShape::Contains(const glm::vec2& point, float tolerance) const {
  const glm::vec2 d = point - center;
  if (disc) return glm::dot(d, d) <= (radius + tolerance) * (radius + tolerance);
  return std::fabs(glm::dot(d, axisX)) <= half.x + tolerance && std::fabs(glm::dot(d, axisZ)) <= half.y + tolerance;
}

glm::vec2 WalkShape::Closest(const glm::vec2& point) const {
  const glm::vec2 d = point - center;
  if (disc) {
    const float length = glm::length(d);
    return length <= radius ? point : center + d * (radius / length);
  }
  const float x = std::clamp(glm::dot(d, axisX), -half.x, half.x);
  const float z = std::clamp(glm::dot(d, axisZ), -half.y, half.y);
  return center + axisX * x + axisZ * z;
}

bool WalkShape::Interval(const glm::vec2& from, const glm::vec2& delta, float grow, float& enter, float& leave) const {
  const glm::vec2 m = from - center;
  if (disc) {
    const float r = radius + grow;
    const float a = glm::dot(delta, delta);
    const float c = glm::dot(m, m) - r * r;
    if (a < 1e-14f) {
      if (c > 0.0f) return false;
      enter = -kInfinity;
      leave = kInfinity;
      return true;
    }
    const float b = glm::dot(m, delta);
    const float disc2 = b * b - a * c;
    if (disc2 < 0.0f) return false;
    const float root = std::sqrt(disc2);
    enter = (-b - root) / a;
    leave = (-b + root) / a;
    return true;
  }
  enter = -kInfinity;
  leave = kInfinity;
  const glm::vec2 axes[2] = {axisX, axisZ};
  for (int i = 0; i < 2; ++i) {
    const float p = glm::dot(m, axes[i]);
    const float d = glm::dot(delta, axes[i]);
    const float h = half[i] + grow;
    if (std::fabs(d) < 1e-12f) {
      if (std::fabs(p) > h) return false;
      continue;
    }
    float t1 = (-h - p) / d;
    float t2 = (h - p) / d;
    if (t1 > t2) std::swap(t1, t2);
    enter = std::max(enter, t1);
    leave = std::min(leave, t2);
    if (enter > leave) return false;
  }
  return true;
}

bool WalkableArea::Contains(const glm::vec2& point) const {
  const std::span<const uint32_t> candidates = ShapesNear(point, point);
  return std::any_of(candidates.begin(), candidates.end(),
                     [&](uint32_t i) { return shapes[i].Contains(point, kEdgeTolerance); });
}

std::optional<glm::vec3> WalkableArea::Nearest(const glm::vec3& point, float maxDistance) const {
  // A shape whose bounds lie further on the ground than maxDistance is further in space too.
  const glm::vec2 flat(point.x, point.z);
  std::optional<glm::vec3> best;
  float bestDistSq = kInfinity;
  for (const uint32_t i : ShapesNear(flat - maxDistance, flat + maxDistance)) {
    const glm::vec2 c = shapes[i].Closest(flat);
    const glm::vec3 candidate(c.x, shapes[i].height, c.y);
    const glm::vec3 d = candidate - point;
    const float distSq = glm::dot(d, d);
    if (distSq < bestDistSq) {
      bestDistSq = distSq;
      best = candidate;
    }
  }
  if (best && glm::length(*best - point) > maxDistance) return std::nullopt;
  return best;
}

std::optional<glm::vec3> WalkableArea::Nearest(const glm::vec3& point) const {
  std::optional<glm::vec3> best;
  float bestDistSq = kInfinity;
  const glm::vec2 flat(point.x, point.z);
  for (const WalkShape& shape : shapes) {
    const glm::vec2 c = shape.Closest(flat);
    const glm::vec3 candidate(c.x, shape.height, c.y);
    const glm::vec3 d = candidate - point;
    const float distSq = glm::dot(d, d);
    if (distSq < bestDistSq) {
      bestDistSq = distSq;
      best = candidate;
    }
  }
  return best;
}

std::optional<float> WalkableArea::GroundHeightOn(const glm::vec2& point, float preferredHeight) const {
  float best = preferredHeight;
  float bestGap = kInfinity;
  for (const uint32_t i : ShapesNear(point, point)) {
    const WalkShape& shape = shapes[i];
    if (!shape.Contains(point, kEdgeTolerance)) continue;
    const float gap = std::fabs(shape.height - preferredHeight);
    if (gap < bestGap) {
      bestGap = gap;
      best = shape.height;
    }
  }
  if (bestGap < kInfinity) return best;
  return std::nullopt;
}

float WalkableArea::GroundHeight(const glm::vec2& point, float preferredHeight) const {
  if (const std::optional<float> on = GroundHeightOn(point, preferredHeight)) return *on;
  float best = preferredHeight;
  // Not on any shape (rounding at an edge): the ground of the nearest one.
  float nearest = kInfinity;
  for (const WalkShape& shape : shapes) {
    const float d = glm::length(shape.Closest(point) - point);
    if (d < nearest) {
      nearest = d;
      best = shape.height;
    }
  }
  return best;
}

float WalkableArea::Reach(const glm::vec2& from, const glm::vec2& delta) const {
  spans.clear();
  for (const uint32_t i : ShapesNear(glm::min(from, from + delta), glm::max(from, from + delta))) {
    float enter = 0.0f;
    float leave = 0.0f;
    if (!shapes[i].Interval(from, delta, kIntervalGrow, enter, leave)) continue;
    if (leave < 0.0f || enter > 1.0f) continue;
    // One shape holds the whole way: the joined spans would reach 1 whatever the others are.
    if (enter <= 0.0f && leave >= 1.0f) return 1.0f;
    spans.emplace_back(std::max(enter, 0.0f), std::min(leave, 1.0f));
  }
  std::sort(spans.begin(), spans.end());
  const float join = kJoinTolerance / std::max(glm::length(delta), 1e-9f);
  // The start counts as joined too: an agent stopped at an edge may stand a rounding error outside.
  float reached = 0.0f;
  for (const auto& [enter, leave] : spans) {
    if (enter > reached + join) break;
    reached = std::max(reached, leave);
  }
  return reached;
}

glm::vec2 WalkableArea::OnGround(const glm::vec2& point) const {
  for (const uint32_t i : ShapesNear(point, point)) {
    if (shapes[i].Contains(point, 0.0f)) return point;
  }
  glm::vec2 best = point;
  float bestDist = kInfinity;
  for (const WalkShape& shape : shapes) {
    const glm::vec2 c = shape.Closest(point);
    const float dist = glm::length(c - point);
    if (dist < bestDist) {
      bestDist = dist;
      best = c;
    }
  }
  return best;
}

glm::vec2 WalkableArea::Move(const glm::vec2& from, const glm::vec2& offset) const {
  if (glm::dot(offset, offset) < 1e-14f || shapes.empty()) return from;
  const glm::vec2 target = from + offset;
  const float reach = Reach(from, offset);
  if (reach >= 1.0f) return OnGround(target);
  // Slide: of the shapes at the edge point, the one whose closest point to the target is nearest.
  const glm::vec2 edge = OnGround(from + offset * reach);
  // A shape's closest point is never further from the target than the edge point it holds, so it
  // is taken without comparing with the edge (a comparison that rounding would decide).
  glm::vec2 best = edge;
  float bestDistSq = kInfinity;
  for (const uint32_t i : ShapesNear(edge, edge)) {
    const WalkShape& shape = shapes[i];
    if (!shape.Contains(edge, kEdgeTolerance)) continue;
    const glm::vec2 slid = shape.Closest(target);
    const float distSq = glm::dot(target - slid, target - slid);
    if (distSq < bestDistSq) {
      bestDistSq = distSq;
      best = slid;
    }
  }
  return best;
}

}  // namespace engine
