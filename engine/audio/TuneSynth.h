// Turns a clip id under "music/" into a looping tune of our own: a chord progression with a bass, a
// soft pad and a melody, all drawn from the id, so a track always sounds the same.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class TuneSynth {
 public:
  static constexpr std::string_view kPrefix = "music/";

  [[nodiscard]] static bool IsTune(std::string_view clipId) { return clipId.starts_with(kPrefix); }
  /// Seconds one pass of the tune lasts: eight bars.
  [[nodiscard]] static float Length(std::string_view clipId);
  /// Mono 16-bit samples of one pass; what rings past the end is folded onto the start, so the
  /// pass loops without a seam.
  [[nodiscard]] static std::vector<int16_t> Render(std::string_view clipId, int sampleRate, float volume = 1);
};

}  // namespace engine
