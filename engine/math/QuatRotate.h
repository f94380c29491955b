// A vector turned by a quaternion, as glm's q * v, for the transforms' hot paths.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace engine::math {

/// Bit for bit glm's q * v: v + (cross(q.xyz, v) * q.w + cross(q.xyz, cross(q.xyz, v))) * 2. With SSE the
/// three parts of each step go at once, in the same operations and order, so the floats are the same.
[[nodiscard]] inline glm::vec3 Rotate(const glm::quat& q, const glm::vec3& v) {
#if defined(__SSE2__)
  // cross(a, b) = (a * b.yzx - a.yzx * b).yzx, each part the very difference glm's cross works out.
  const auto yzx = [](__m128 a) { return _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 0, 2, 1)); };
  const auto cross = [&](__m128 a, __m128 b) { return yzx(_mm_sub_ps(_mm_mul_ps(a, yzx(b)), _mm_mul_ps(yzx(a), b))); };
  const __m128 axis = _mm_set_ps(0.0f, q.z, q.y, q.x);
  const __m128 vector = _mm_set_ps(0.0f, v.z, v.y, v.x);
  const __m128 uv = cross(axis, vector);
  const __m128 uuv = cross(axis, uv);
  const __m128 sum = _mm_add_ps(_mm_mul_ps(uv, _mm_set1_ps(q.w)), uuv);
  const __m128 turned = _mm_add_ps(vector, _mm_mul_ps(sum, _mm_set1_ps(2.0f)));
  alignas(16) float out[4];
  _mm_store_ps(out, turned);
  return {out[0], out[1], out[2]};
#else
  return q * v;
#endif
}

}  // namespace engine::math
