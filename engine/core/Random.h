// Seeded random numbers: one source per run, so a seed replays a run exactly.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

/// xoshiro128** with our own range mapping (the standard distributions differ between libraries).
class RandomSource {
 public:
  explicit RandomSource(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);

  [[nodiscard]] uint32_t NextUInt();
  /// Integer from minInclusive up to but excluding maxExclusive; minInclusive when the range is empty.
  [[nodiscard]] int Range(int minInclusive, int maxExclusive);
  /// Float from min to max, both included.
  [[nodiscard]] float Range(float minInclusive, float maxInclusive);
  /// Float from 0 to 1, both included.
  [[nodiscard]] float Value();
  /// Uniform point inside the ball of radius 1.
  [[nodiscard]] glm::vec3 InsideUnitSphere();
  /// Uniform point inside the disc of radius 1.
  [[nodiscard]] glm::vec2 InsideUnitCircle();

 private:
  uint32_t state[4] = {};  // xoshiro128 state
};

/// The running engine's random source, as the game's rules name the draws.
class Random {
 public:
  [[nodiscard]] static int Range(int minInclusive, int maxExclusive);
  [[nodiscard]] static float Range(float minInclusive, float maxInclusive);
  [[nodiscard]] static float Value();
  [[nodiscard]] static glm::vec3 InsideUnitSphere();
  [[nodiscard]] static glm::vec2 InsideUnitCircle();
};

}  // namespace engine
