// Turns a clip id into a short sound, the same for the same id: the desktop's own sounds instead of
// recordings. Most ids are a tone; "sfx/step..." is a soft footfall and "music/..." a looping tune.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class ToneSynth {
 public:
  struct Tone {
    float frequency = 0;  // Hz of the fundamental, 220 to about 830
    float overtone = 0;   // 0 to 0.4: share of the octave above, for a brighter clip
    float seconds = 0;    // 0.12 to 0.40
  };

  static constexpr std::string_view kStepPrefix = "sfx/step";
  static constexpr float kStepSeconds = 0.09f;

  /// FNV-1a of the id: stable across runs and platforms.
  [[nodiscard]] static uint64_t Seed(std::string_view clipId);
  /// Picks the tone from a hash of the id, so a clip always sounds alike and neighbours differ; a
  /// footfall or a tune gets its own length.
  [[nodiscard]] static Tone Describe(std::string_view clipId);
  /// Mono 16-bit samples at `sampleRate`, faded in and out so the tone starts and stops without a click.
  [[nodiscard]] static std::vector<int16_t> Render(std::string_view clipId, int sampleRate, float volume = 1);
};

}  // namespace engine
