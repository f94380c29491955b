#include "engine/audio/ToneSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

uint64_t Hash(std::string_view text) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a: stable across runs and platforms
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

constexpr double kFadeSeconds = 0.005;  // long enough to hide the click of a cut waveform

}  // namespace

ToneSynth::Tone ToneSynth::Describe(std::string_view clipId) {
  const uint64_t hash = Hash(clipId);
  Tone tone;
  const auto semitone = static_cast<double>(hash % 24);  // two octaves up from A3
  tone.frequency = static_cast<float>(220.0 * std::pow(2.0, semitone / 12.0));
  tone.overtone = static_cast<float>((hash >> 8) % 5) * 0.1f;
  tone.seconds = 0.12f + static_cast<float>((hash >> 16) % 5) * 0.07f;
  return tone;
}

std::vector<int16_t> ToneSynth::Render(std::string_view clipId, int sampleRate, float volume) {
  if (sampleRate <= 0) return {};
  const Tone tone = Describe(clipId);
  const double rate = static_cast<double>(sampleRate);
  const auto count = static_cast<std::size_t>(std::lround(static_cast<double>(tone.seconds) * rate));
  const double amplitude = 32767.0 * std::clamp(static_cast<double>(volume), 0.0, 1.0);
  const double overtone = static_cast<double>(tone.overtone);
  const double step = 2.0 * std::numbers::pi * static_cast<double>(tone.frequency) / rate;
  const double fade = kFadeSeconds * rate;
  std::vector<int16_t> samples(count);
  for (std::size_t i = 0; i < count; ++i) {
    const auto t = static_cast<double>(i);
    // Fades in over the first samples, then decays linearly to silence at the last one.
    const double envelope =
        std::min(1.0, t / fade) * (count > 1 ? 1.0 - t / static_cast<double>(count - 1) : 0.0);
    const double wave = (1.0 - overtone) * std::sin(step * t) + overtone * std::sin(2.0 * step * t);
    samples[i] = static_cast<int16_t>(std::lround(amplitude * envelope * wave));
  }
  return samples;
}

}  // namespace engine
