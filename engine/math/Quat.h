// glm's quaternion products, bit for bit, for the transforms' hot paths: with SSE the parts of each
// step go at once, in the same operations and order, so the floats are the same.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace engine::math {

/// glm's q * v: v + (cross(q.xyz, v) * q.w + cross(q.xyz, cross(q.xyz, v))) * 2.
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

/// glm's p * q: the rotation q, then p.
[[nodiscard]] inline glm::quat Multiply(const glm::quat& p, const glm::quat& q) {
#if defined(__SSE2__)
  // Lanes x, y, z, w, each the sum of four products left to right as glm writes it; w subtracts its
  // second and third products where x, y and z add theirs: those are negated and added, which is the same.
  const __m128 pv = _mm_set_ps(p.w, p.z, p.y, p.x);
  const __m128 qv = _mm_set_ps(q.w, q.z, q.y, q.x);
  const __m128 negateW = _mm_set_ps(-0.0f, 0.0f, 0.0f, 0.0f);
  const __m128 first = _mm_mul_ps(_mm_set1_ps(p.w), qv);
  const __m128 second = _mm_xor_ps(_mm_mul_ps(_mm_shuffle_ps(pv, pv, _MM_SHUFFLE(0, 2, 1, 0)),
                                              _mm_shuffle_ps(qv, qv, _MM_SHUFFLE(0, 3, 3, 3))),
                                   negateW);
  const __m128 third = _mm_xor_ps(_mm_mul_ps(_mm_shuffle_ps(pv, pv, _MM_SHUFFLE(1, 0, 2, 1)),
                                             _mm_shuffle_ps(qv, qv, _MM_SHUFFLE(1, 1, 0, 2))),
                                  negateW);
  const __m128 fourth = _mm_mul_ps(_mm_shuffle_ps(pv, pv, _MM_SHUFFLE(2, 1, 0, 2)),
                                   _mm_shuffle_ps(qv, qv, _MM_SHUFFLE(2, 0, 2, 1)));
  alignas(16) float out[4];
  _mm_store_ps(out, _mm_sub_ps(_mm_add_ps(_mm_add_ps(first, second), third), fourth));
  return {out[3], out[0], out[1], out[2]};
#else
  return p * q;
#endif
}

}  // namespace engine::math
