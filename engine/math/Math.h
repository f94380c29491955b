// Math helpers on glm, in the game's conventions: Y up, +Z forward, +X right, angles in degrees,
// Euler angles applied Z first, then X, then Y.
#pragma once

#include <cstring>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <type_traits>

namespace engine::math {

inline constexpr glm::vec3 kUp{0, 1, 0};
inline constexpr glm::vec3 kForward{0, 0, 1};
inline constexpr glm::vec3 kRight{1, 0, 0};

/// The very same bits, -0 and NaN told apart: what a cache compares before it gives back what the
/// same inputs gave (a value equal to another but not the same may give another answer).
template <class T>
[[nodiscard]] bool SameBits(const T& a, const T& b) {
  static_assert(std::is_trivially_copyable_v<T>, "compares the object's bytes");
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

[[nodiscard]] float Clamp01(float value);
[[nodiscard]] float Clamp(float value, float min, float max);
[[nodiscard]] float Lerp(float a, float b, float t);  // t limited to 0..1
[[nodiscard]] float LerpUnclamped(float a, float b, float t);
[[nodiscard]] glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t);  // t limited to 0..1
[[nodiscard]] glm::vec3 LerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t);
[[nodiscard]] float MoveTowards(float current, float target, float maxDelta);
[[nodiscard]] glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance);
[[nodiscard]] float Distance(const glm::vec3& a, const glm::vec3& b);
[[nodiscard]] float Magnitude(const glm::vec3& v);
[[nodiscard]] glm::vec3 Normalized(const glm::vec3& v);  // zero stays zero

/// Rotation from Euler angles in degrees (Z, then X, then Y).
[[nodiscard]] glm::quat Euler(const glm::vec3& degrees);
[[nodiscard]] glm::quat Euler(float x, float y, float z);
/// Euler angles in degrees, each in [0, 360).
[[nodiscard]] glm::vec3 ToEuler(const glm::quat& rotation);
/// Rotation whose forward is `forward` and whose up is as close to `up` as possible; identity for a zero forward.
[[nodiscard]] glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = kUp);
/// From `from` towards `to` by at most maxDegrees.
[[nodiscard]] glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
/// Angle between two rotations in degrees.
[[nodiscard]] float Angle(const glm::quat& a, const glm::quat& b);
[[nodiscard]] glm::quat AngleAxis(float degrees, const glm::vec3& axis);
[[nodiscard]] bool Approximately(float a, float b);

}  // namespace engine::math
