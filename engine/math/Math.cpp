#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Trig.h"

namespace engine::math {

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }
float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * Clamp01(t); }
glm::vec3 LerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance) {
  const glm::vec3 delta = target - current;
  const float distance = glm::length(delta);
  if (distance <= maxDistance || distance == 0.0f) return target;
  return current + delta / distance * maxDistance;
}

float Distance(const glm::vec3& a, const glm::vec3& b) { return glm::length(b - a); }
float Magnitude(const glm::vec3& v) { return glm::length(v); }

glm::vec3 Normalized(const glm::vec3& v) {
  const float length = glm::length(v);
  return length > 1e-5f ? v / length : glm::vec3(0.0f);
}

// The rotation functions use Trig's functions, which round alike on every architecture, where glm
// would call the C library's.
glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
  const float half = glm::radians(degrees) * 0.5f;
  return glm::quat(Cos(half), axis * Sin(half));
}

glm::quat Euler(const glm::vec3& degrees) {
  return Multiply(Multiply(AngleAxis(degrees.y, kUp), AngleAxis(degrees.x, kRight)), AngleAxis(degrees.z, kForward));
}
glm::quat Euler(float x, float y, float z) { return Euler(glm::vec3(x, y, z)); }

namespace {
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 360.0f - 1e-4f) d = 0.0f;
  return d;
}
}  // namespace

glm::vec3 ToEuler(const glm::quat& rotation) {
  // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  const float r12 = m[2][1];
  const float x = Asin(std::clamp(-r12, -1.0f, 1.0f));
  float y;
  float z;
  if (std::fabs(r12) < 0.99999f) {
    y = Atan2(m[2][0], m[2][2]);
    z = Atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down: fold the roll into the yaw.
    y = Atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
  const glm::vec3 f = Normalized(forward);
  // Normalized gives a unit vector, NaNs, or zero: zero only when every part is.
  if (f.x == 0.0f && f.y == 0.0f && f.z == 0.0f) return glm::quat(1, 0, 0, 0);
  glm::vec3 right = glm::cross(up, f);
  if (glm::length(right) < 1e-5f) {
    // Forward parallel to up: any right at a right angle serves.
    right = glm::cross(std::fabs(f.z) < 0.9f ? kForward : kRight, f);
  }
  right = glm::normalize(right);
  const glm::vec3 realUp = glm::cross(f, right);
  return glm::normalize(glm::quat_cast(glm::mat3(right, realUp, f)));
}

float Angle(const glm::quat& a, const glm::quat& b) {
  const float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  if (d == 1.0f) return 0.0f;  // what Acos gives for 1, and the common case of a turn already made
  return glm::degrees(2.0f * Acos(d));
}

namespace {
// glm::slerp's steps, on Trig's functions.
glm::quat Slerp(const glm::quat& x, const glm::quat& y, float a) {
  glm::quat z = y;
  float cosTheta = glm::dot(x, y);
  // The shorter way round.
  if (cosTheta < 0.0f) {
    z = -y;
    cosTheta = -cosTheta;
  }
  if (cosTheta > 1.0f - glm::epsilon<float>()) {
    // Nearly the same rotation: a straight blend, as the sine below would be near zero.
    return glm::quat(glm::mix(x.w, z.w, a), glm::mix(x.x, z.x, a), glm::mix(x.y, z.y, a), glm::mix(x.z, z.z, a));
  }
  const float angle = Acos(cosTheta);
  return (Sin((1.0f - a) * angle) * x + Sin(a * angle) * z) / Sin(angle);
}
}  // namespace

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle <= 1e-4f) return to;
  if (maxDegrees >= angle) return to;
  return glm::normalize(Slerp(from, to, std::max(0.0f, maxDegrees) / angle));
}

bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}

}  // namespace engine::math

namespace engine {
Color Color::Lerp(const Color& from, const Color& to, float t) {
  const float u = math::Clamp01(t);
  return Color{from.r + (to.r - from.r) * u, from.g + (to.g - from.g) * u, from.b + (to.b - from.b) * u,
               from.a + (to.a - from.a) * u};
}
}  // namespace engine
