/*
 * Tests shapes against each other and against rays. Penetrate picks a routine by the two kinds and
 * returns the direction that moves the first shape out of the second with the depth of the
 * overlap, or nothing when they are apart or just touch. Pairs of spheres and capsules come down
 * to two spheres at the closest points of their centres or core segments, while pairs with a box
 * work in the box's own space or by separating axes. Raycast finds where a ray enters a shape from
 * outside. No state is kept between calls.
 */
#include "engine/physics/CollisionShape.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

namespace engine {

namespace {

constexpr float kTiny = 1e-6f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// For routines called with their shapes swapped: the depth is the same both ways, but the normal
// must move the other shape out.
std::optional<Penetration> Flipped(std::optional<Penetration> contact) {
  if (contact) contact->normal = -contact->normal;
  return contact;
}

// Returns the place along a-b as 0..1, not the point itself. A segment too short to divide by its
// length answers 0, which is `a`.
float ClosestOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& point) {
  const glm::vec3 ab = b - a;
  const float lengthSq = glm::dot(ab, ab);
  if (lengthSq < kTiny * kTiny) return 0.0f;
  return std::clamp(glm::dot(point - a, ab) / lengthSq, 0.0f, 1.0f);
}

/// Closest points of two segments p1-q1 and p2-q2 (after the classic real-time collision derivation).
void ClosestBetweenSegments(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2, const glm::vec3& q2,
                            glm::vec3& onFirst, glm::vec3& onSecond) {
  // s and t are the places, 0..1, along the first and second segment. a and e are squared lengths,
  // so a segment up to about 0.001 long counts as a point and is never divided by.
  const glm::vec3 d1 = q1 - p1;
  const glm::vec3 d2 = q2 - p2;
  const glm::vec3 r = p1 - p2;
  const float a = glm::dot(d1, d1);
  const float e = glm::dot(d2, d2);
  const float f = glm::dot(d2, r);
  float s = 0.0f;
  float t = 0.0f;
  if (a <= kTiny && e <= kTiny) {
    onFirst = p1;
    onSecond = p2;
    return;
  }
  if (a <= kTiny) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = glm::dot(d1, r);
    if (e <= kTiny) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = glm::dot(d1, d2);
      const float denom = a * e - b * b;
      // denom nears 0 when the segments are parallel. No single s is nearest on the lines then, so
      // it starts from 0 and t follows from it.
      s = denom > kTiny ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      // The nearest place on the second line lies past an end of its segment: hold t at that end
      // and work s out again for it, or s would still belong to the unclamped t.
      if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  onFirst = p1 + d1 * s;
  onSecond = p2 + d2 * t;
}

std::optional<Penetration> SphereSphere(const glm::vec3& ca, float ra, const glm::vec3& cb, float rb) {
  const glm::vec3 d = ca - cb;
  const float reach = ra + rb;
  const float distSq = glm::dot(d, d);
  // Compared squared, so distant pairs cost no square root. Radii 1 and 0.5 at distance 1.2
  // overlap by 0.3; at exactly 1.5 they only touch, which is no contact.
  if (distSq >= reach * reach) return std::nullopt;
  const float dist = std::sqrt(distSq);
  Penetration contact;
  // Centres that coincide give no direction to divide out, so up is used, with the full sum of the
  // radii as depth.
  contact.normal = dist > kTiny ? d / dist : glm::vec3(0, 1, 0);
  contact.depth = reach - dist;
  return contact;
}

/// A sphere out of a box.
std::optional<Penetration> SphereBox(const glm::vec3& center, float radius, const CollisionShape& box) {
  // The conjugate undoes a unit rotation. In the box's own space the box is axis-aligned, so
  // clamping the centre to the half extents gives the box's closest point.
  const glm::quat inverse = glm::conjugate(box.rotation);
  const glm::vec3 local = inverse * (center - box.center);
  const glm::vec3 clamped = glm::clamp(local, -box.halfExtents, box.halfExtents);
  const glm::vec3 diff = local - clamped;
  const float distSq = glm::dot(diff, diff);
  Penetration contact;
  if (distSq > kTiny * kTiny) {
    if (distSq >= radius * radius) return std::nullopt;
    const float dist = std::sqrt(distSq);
    contact.normal = box.rotation * (diff / dist);
    contact.depth = radius - dist;
    return contact;
  }
  // The centre is inside: leave through the nearest face.
  int best = 0;
  float bestGap = kInfinity;
  // With half extents (2, 1, 2) and the centre at (0, 0.7, 0) the gaps are 2, 0.3 and 2, so the
  // sphere leaves through +Y. The depth adds the radius, because the whole sphere has to clear the
  // face, not just its centre.
  for (int i = 0; i < 3; ++i) {
    const float gap = box.halfExtents[i] - std::fabs(local[i]);
    if (gap < bestGap) {
      bestGap = gap;
      best = i;
    }
  }
  glm::vec3 normal(0.0f);
  normal[best] = local[best] < 0.0f ? -1.0f : 1.0f;
  contact.normal = box.rotation * normal;
  contact.depth = bestGap + radius;
  return contact;
}

/// Separating-axis test of two oriented boxes; the normal moves `a` out of `b`.
std::optional<Penetration> BoxBox(const CollisionShape& a, const CollisionShape& b) {
  std::array<glm::vec3, 3> axesA{};
  std::array<glm::vec3, 3> axesB{};
  for (int i = 0; i < 3; ++i) {
    axesA[static_cast<std::size_t>(i)] = a.rotation * CollisionShape::OwnAxis(i);
    axesB[static_cast<std::size_t>(i)] = b.rotation * CollisionShape::OwnAxis(i);
  }
  const glm::vec3 between = b.center - a.center;
  float bestOverlap = kInfinity;
  glm::vec3 bestAxis(0, 1, 0);
  // Returns false when the axis separates the boxes, which ends the whole test. Otherwise it keeps
  // the axis if its overlap is the smallest so far, as that is the shortest way out.
  auto test = [&](glm::vec3 axis, bool edge) {
    const float length = glm::length(axis);
    if (length < 1e-5f) return true;  // parallel edges: the face axes decide
    axis /= length;
    float reachA = 0.0f;
    float reachB = 0.0f;
    for (int i = 0; i < 3; ++i) {
      // Sums up half the length of each box's shadow on the axis. The shadows overlap when the two
      // halves together exceed the distance between the centres along it.
      reachA += a.halfExtents[i] * std::fabs(glm::dot(axesA[static_cast<std::size_t>(i)], axis));
      reachB += b.halfExtents[i] * std::fabs(glm::dot(axesB[static_cast<std::size_t>(i)], axis));
    }
    const float along = glm::dot(between, axis);
    const float overlap = reachA + reachB - std::fabs(along);
    if (overlap <= 0.0f) return false;
    // Edge axes must win clearly, so boxes resting face on face keep a face normal.
    const bool better = edge ? overlap < bestOverlap * 0.95f - 1e-4f : overlap < bestOverlap;
    // With a best overlap of 0.2, an edge axis needs less than 0.1899 to replace it.
    if (better) {
      bestOverlap = overlap;
      // `between` runs from a to b, so the axis is turned against it to push a away from b.
      bestAxis = along > 0.0f ? -axis : axis;
    }
    return true;
  };
  // Face axes go before edge axes, since the edge margin is measured against the best face
  // overlap. On a tie the earlier axis stays, so b's faces win over a's.
  for (const glm::vec3& axis : axesB) {
    if (!test(axis, false)) return std::nullopt;
  }
  for (const glm::vec3& axis : axesA) {
    if (!test(axis, false)) return std::nullopt;
  }
  for (const glm::vec3& first : axesA) {
    for (const glm::vec3& second : axesB) {
      if (!test(glm::cross(first, second), true)) return std::nullopt;
    }
  }
  return Penetration{bestAxis, bestOverlap};
}

/// A capsule out of a box: exact while the core segment stays outside the box, else by the enclosing box.
std::optional<Penetration> CapsuleBox(const CollisionShape& capsule, const CollisionShape& box) {
  const glm::vec3 dir = capsule.SegmentDirection();
  // Without a core segment the capsule is a sphere, and SphereBox is exact even with the centre
  // inside the box.
  if (capsule.halfSegment <= kTiny) return SphereBox(capsule.center, capsule.radius, box);
  const glm::quat inverse = glm::conjugate(box.rotation);
  const glm::vec3 start = inverse * (capsule.center - dir * capsule.halfSegment - box.center);
  const glm::vec3 end = inverse * (capsule.center + dir * capsule.halfSegment - box.center);
  auto distanceSq = [&](float t) {
    const glm::vec3 p = start + (end - start) * t;
    const glm::vec3 d = p - glm::clamp(p, -box.halfExtents, box.halfExtents);
    return glm::dot(d, d);
  };
  // The squared distance to a convex set is convex along the segment: golden-section search finds its minimum.
  constexpr float kRatio = 0.6180339887f;
  float low = 0.0f;
  float high = 1.0f;
  float x1 = high - kRatio * (high - low);
  float x2 = low + kRatio * (high - low);
  float f1 = distanceSq(x1);
  float f2 = distanceSq(x2);
  // Each round keeps about 0.618 of the range and reuses one of the two probes, so it costs one
  // new distance. After 40 rounds the range is down to about 4e-9.
  for (int i = 0; i < 40; ++i) {
    if (f1 < f2) {
      high = x2;
      x2 = x1;
      f2 = f1;
      x1 = high - kRatio * (high - low);
      f1 = distanceSq(x1);
    } else {
      low = x1;
      x1 = x2;
      f1 = f2;
      x2 = low + kRatio * (high - low);
      f2 = distanceSq(x2);
    }
  }
  float t = 0.5f * (low + high);
  // The search only closes in on the ends without trying them, so both are compared here. On a tie
  // the start wins, which settles the choice when the capsule lies parallel to a face.
  if (distanceSq(0.0f) <= distanceSq(t)) t = 0.0f;
  if (distanceSq(1.0f) < distanceSq(t)) t = 1.0f;
  const float distSq = distanceSq(t);
  if (distSq >= capsule.radius * capsule.radius) return std::nullopt;
  const float dist = std::sqrt(distSq);
  // Closer than this the core segment touches or enters the box, and diff is too short to give a
  // direction.
  if (dist > 1e-4f) {
    const glm::vec3 p = start + (end - start) * t;
    const glm::vec3 diff = p - glm::clamp(p, -box.halfExtents, box.halfExtents);
    return Penetration{box.rotation * (diff / dist), capsule.radius - dist};
  }
  return BoxBox(capsule.EnclosingBox(), box);
}

// Solves t² + 2bt + c = 0 for the nearer root, which holds only for a direction of length 1. From
// (-3, 0, 0) along +X at a unit sphere on the origin, b = -3 and c = 8, so t = 3 - 1 = 2.
std::optional<float> RaySphere(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& center, float radius) {
  const glm::vec3 m = origin - center;
  const float b = glm::dot(m, direction);
  const float c = glm::dot(m, m) - radius * radius;
  if (c > 0.0f && b > 0.0f) return std::nullopt;  // outside and pointing away
  const float disc = b * b - c;
  if (disc < 0.0f) return std::nullopt;
  const float t = -b - std::sqrt(disc);
  if (t < 0.0f) return std::nullopt;  // started inside
  return t;
}

}  // namespace

CollisionShape CollisionShape::EnclosingBox() const {
  if (kind == ShapeKind::Box) return *this;
  if (kind == ShapeKind::Sphere) return Box(center, rotation, glm::vec3(radius));
  // The box keeps the capsule's rotation, so only its own axis grows by the segment: radius 0.5
  // and half segment 0.5 give 1 along it and 0.5 across.
  glm::vec3 half(radius);
  half[axis] = halfSegment + radius;
  return Box(center, rotation, half);
}

CollisionShape CollisionShape::Translated(const glm::vec3& offset) const {
  CollisionShape moved = *this;
  moved.center += offset;
  return moved;
}

// `direction` must have length 1: the hit's t is compared with maxDistance as a distance, and
// RaySphere relies on it.
std::optional<ShapeHit> CollisionShape::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance) const {
  std::optional<ShapeHit> hit;
  switch (kind) {
    case ShapeKind::Sphere: {
      if (auto t = RaySphere(origin, direction, center, radius)) {
        hit = ShapeHit{*t, glm::normalize(origin + direction * *t - center)};
      }
      break;
    }
    case ShapeKind::Box: {
      const glm::quat inverse = glm::conjugate(rotation);
      const glm::vec3 o = inverse * (origin - center);
      const glm::vec3 d = inverse * direction;
      float enter = -kInfinity;
      float leave = kInfinity;
      glm::vec3 normal(0.0f);
      for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces either misses the box or is not limited by them;
        // dividing by d would blow up.
        if (std::fabs(d[i]) < 1e-8f) {
          if (o[i] < -halfExtents[i] || o[i] > halfExtents[i]) return std::nullopt;
          continue;
        }
        float t1 = (-halfExtents[i] - o[i]) / d[i];
        float t2 = (halfExtents[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        // The ray is inside the box once it has passed into all three pairs of faces, so the
        // latest entry is the hit and its face gives the normal, facing back along the ray.
        if (t1 > enter) {
          enter = t1;
          normal = glm::vec3(0.0f);
          normal[i] = d[i] > 0.0f ? -1.0f : 1.0f;
        }
        leave = std::min(leave, t2);
        if (enter > leave) return std::nullopt;
      }
      if (enter < 0.0f) return std::nullopt;  // started inside, or the box is behind
      hit = ShapeHit{enter, rotation * normal};
      break;
    }
    case ShapeKind::Capsule: {
      const glm::vec3 axisDir = SegmentDirection();
      const glm::vec3 base = center - axisDir * halfSegment;
      const glm::vec3 top = center + axisDir * halfSegment;
      // Checked for the whole capsule first: a start inside the cylinder may lie outside a cap's
      // sphere, and RaySphere would then report a hit within the capsule.
      const glm::vec3 nearest = base + (top - base) * ClosestOnSegment(base, top, origin);
      if (glm::distance(origin, nearest) < radius) return std::nullopt;  // started inside
      float best = kInfinity;
      glm::vec3 bestNormal(0, 1, 0);
      // The side of the cylinder between the cap centres.
      const glm::vec3 m = origin - base;
      // With the parts along the axis removed, the side becomes a circle, and a is not 1 as in
      // RaySphere. A ray along the axis leaves a near 0 and can only meet the caps.
      const glm::vec3 dPerp = direction - axisDir * glm::dot(direction, axisDir);
      const glm::vec3 mPerp = m - axisDir * glm::dot(m, axisDir);
      const float a = glm::dot(dPerp, dPerp);
      if (a > 1e-12f) {
        const float b = glm::dot(mPerp, dPerp);
        const float c = glm::dot(mPerp, mPerp) - radius * radius;
        const float disc = b * b - a * c;
        if (disc >= 0.0f) {
          const float t = (-b - std::sqrt(disc)) / a;
          const float along = glm::dot(m + direction * t, axisDir);
          // Beyond the cap centres the endless cylinder is not part of the capsule; the caps
          // answer there.
          if (t >= 0.0f && along >= 0.0f && along <= 2.0f * halfSegment) {
            best = t;
            bestNormal = glm::normalize(mPerp + dPerp * t);
          }
        }
      }
      for (const glm::vec3& cap : {base, top}) {
        // The earliest entry wins, so the half of a cap's sphere hidden in the cylinder cannot
        // replace a hit on the side.
        if (auto t = RaySphere(origin, direction, cap, radius); t && *t < best) {
          best = *t;
          bestNormal = glm::normalize(origin + direction * *t - cap);
        }
      }
      if (best < kInfinity) hit = ShapeHit{best, bestNormal};
      break;
    }
  }
  if (hit && hit->distance > maxDistance) return std::nullopt;
  return hit;
}

std::optional<Penetration> CollisionShape::Penetrate(const CollisionShape& a, const CollisionShape& b) {
  auto segment = [](const CollisionShape& s, glm::vec3& start, glm::vec3& end) {
    const glm::vec3 offset = s.SegmentDirection() * s.halfSegment;
    start = s.center - offset;
    end = s.center + offset;
  };
  glm::vec3 a0;
  glm::vec3 a1;
  glm::vec3 b0;
  glm::vec3 b1;
  switch (a.kind) {
    case ShapeKind::Sphere:
      switch (b.kind) {
        case ShapeKind::Sphere: return SphereSphere(a.center, a.radius, b.center, b.radius);
        case ShapeKind::Capsule:
          segment(b, b0, b1);
          // The capsule is a sphere swept along its core, so the sphere at the point nearest to
          // a's centre stands in for all of it.
          return SphereSphere(a.center, a.radius, b0 + (b1 - b0) * ClosestOnSegment(b0, b1, a.center), b.radius);
        case ShapeKind::Box: return SphereBox(a.center, a.radius, b);
      }
      break;
    case ShapeKind::Capsule:
      switch (b.kind) {
        case ShapeKind::Sphere:
          segment(a, a0, a1);
          return SphereSphere(a0 + (a1 - a0) * ClosestOnSegment(a0, a1, b.center), a.radius, b.center, b.radius);
        case ShapeKind::Capsule: {
          segment(a, a0, a1);
          segment(b, b0, b1);
          glm::vec3 onA;
          glm::vec3 onB;
          ClosestBetweenSegments(a0, a1, b0, b1, onA, onB);
          return SphereSphere(onA, a.radius, onB, b.radius);
        }
        case ShapeKind::Box: return CapsuleBox(a, b);
      }
      break;
    case ShapeKind::Box:
      switch (b.kind) {
        // SphereBox and CapsuleBox move the round shape out of the box; here the box is `a`, so
        // the normal is turned round.
        case ShapeKind::Sphere: return Flipped(SphereBox(b.center, b.radius, a));
        case ShapeKind::Capsule: return Flipped(CapsuleBox(b, a));
        case ShapeKind::Box: return BoxBox(a, b);
      }
      break;
  }
  return std::nullopt;
}

}  // namespace engine
