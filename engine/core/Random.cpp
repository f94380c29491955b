/*
 * Turns a seed into four words of state and maps the stream drawn from them onto integers, floats
 * and points. Each draw goes through NextUInt and moves the state on, so one draw more or less, or
 * a changed order, alters all that follow for the same seed. The static Random calls share the
 * current engine's source.
 */
#include "engine/core/Random.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
// Moves x on, so two calls in a row give different values. That also keeps Seed from filling the
// state with zeros only, where the generator would stay stuck at zero.
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
// k must be from 1 to 31, since a shift by 32 is undefined.
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void RandomSource::Seed(uint64_t seed) {
  uint64_t x = seed;
  const uint64_t a = SplitMix(x);
  const uint64_t b = SplitMix(x);
  state[0] = static_cast<uint32_t>(a);
  state[1] = static_cast<uint32_t>(a >> 32);
  state[2] = static_cast<uint32_t>(b);
  state[3] = static_cast<uint32_t>(b >> 32);
}

uint32_t RandomSource::NextUInt() {
  const uint32_t result = Rotl(state[1] * 5, 7) * 9;
  // Taken before state[1] changes below; the steps depend on this order.
  const uint32_t t = state[1] << 9;
  state[2] ^= state[0];
  state[3] ^= state[1];
  state[1] ^= state[2];
  state[0] ^= state[3];
  state[2] ^= t;
  state[3] = Rotl(state[3], 11);
  return result;
}

int RandomSource::Range(int minInclusive, int maxExclusive) {
  // An empty range uses up no draw.
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened first, because the distance between two ints can overflow an int, though it fits in 32
  // unsigned bits.
  const uint32_t range = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Lemire's unbiased multiply-and-reject.
  uint64_t m = static_cast<uint64_t>(NextUInt()) * range;
  auto low = static_cast<uint32_t>(m);
  if (low < range) {
    // This is 2^32 modulo range. For range 6 it is 4, so low words 0 to 3 are drawn again. As it
    // is below range, the outer test skips the costly division for most small ranges.
    const uint32_t threshold = (0u - range) % range;
    while (low < threshold) {
      m = static_cast<uint64_t>(NextUInt()) * range;
      low = static_cast<uint32_t>(m);
    }
  }
  // The high word is the result, from 0 to range - 1. For Range(10, 16), a draw of 0xC0000000
  // times 6 has high word 4, giving 14.
  return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(m >> 32));
}

float RandomSource::Value() {
  // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come out.
  return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float RandomSource::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

glm::vec3 RandomSource::InsideUnitSphere() {
  for (;;) {
    // One draw per statement: compilers order a call's arguments as they like (x86-64 and Arm differ).
    // Last coordinate first, as the x86-64 builds always drew them.
    const float z = Range(-1.0f, 1.0f);
    const float y = Range(-1.0f, 1.0f);
    const float x = Range(-1.0f, 1.0f);
    // Points of the cube outside the ball are thrown away, which keeps the rest uniform. About 52%
    // pass, so the number of draws varies from call to call.
    if (x * x + y * y + z * z <= 1.0f) return {x, y, z};
  }
}

glm::vec2 RandomSource::InsideUnitCircle() {
  for (;;) {
    // y is drawn before x; swapping them would change the points a seed gives.
    const float y = Range(-1.0f, 1.0f);
    const float x = Range(-1.0f, 1.0f);
    if (x * x + y * y <= 1.0f) return {x, y};
  }
}

int Random::Range(int minInclusive, int maxExclusive) { return Engine::Current().GetRandom().Range(minInclusive, maxExclusive); }
float Random::Range(float minInclusive, float maxInclusive) {
  return Engine::Current().GetRandom().Range(minInclusive, maxInclusive);
}
float Random::Value() { return Engine::Current().GetRandom().Value(); }
glm::vec3 Random::InsideUnitSphere() { return Engine::Current().GetRandom().InsideUnitSphere(); }
glm::vec2 Random::InsideUnitCircle() { return Engine::Current().GetRandom().InsideUnitCircle(); }

}  // namespace engine
