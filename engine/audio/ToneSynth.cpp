/*
 * Renders a clip id to 16-bit samples without any stored audio: the id is hashed, the hash picks
 * pitch, brightness and length, and the samples are computed from those. Render routes by prefix:
 * tunes go whole to TuneSynth, footfalls to RenderStep, and the rest become a sine with an octave
 * partial. Nothing is kept between calls, so equal arguments give equal samples.
 */
#include "engine/audio/ToneSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/TuneSynth.h"

namespace engine {

namespace {

constexpr double kFadeSeconds = 0.005;  // long enough to hide the click of a cut waveform

/// A footfall: a low thump that falls in pitch, with a little grit, over a fast decay.
std::vector<int16_t> RenderStep(const ToneSynth::Tone& tone, uint64_t seed, double rate, double amplitude) {
  const auto count = static_cast<std::size_t>(std::lround(static_cast<double>(tone.seconds) * rate));
  std::vector<int16_t> samples(count);
  uint64_t noise = seed | 1;
  double phase = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double progress = count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 1.0;
    // The phase is summed step by step because the pitch drops to half by the last sample, e.g.
    // from 140 Hz to 70 Hz; multiplying the time by a changing frequency would bend the pitch
    // further than that.
    phase += 2.0 * std::numbers::pi * static_cast<double>(tone.frequency) * (1.0 - 0.5 * progress) / rate;
    noise = noise * 6364136223846793005ull + 1442695040888963407ull;
    // The top 32 bits, read as signed, give noise from -1 to just under 1; the low bits of such a
    // generator repeat after short periods.
    const double grit = static_cast<double>(static_cast<int32_t>(noise >> 32)) / 2147483648.0;
    const double envelope = std::min(1.0, t / kFadeSeconds) * std::exp(-t / 0.025) * (1.0 - progress);
    samples[i] = static_cast<int16_t>(std::lround(amplitude * 0.6 * envelope * (0.8 * std::sin(phase) + 0.2 * grit)));
  }
  return samples;
}

}  // namespace

uint64_t ToneSynth::Seed(std::string_view clipId) {
  uint64_t hash = 14695981039346656037ull;
  for (const char c : clipId) {
    // Without the unsigned cast, bytes above 127 would sign-extend where char is signed and hash
    // differently there.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

ToneSynth::Tone ToneSynth::Describe(std::string_view clipId) {
  const uint64_t hash = Seed(clipId);
  Tone tone;
  if (clipId.starts_with(kStepPrefix)) {
    tone.frequency = 120.0f + static_cast<float>(hash % 40);
    tone.seconds = kStepSeconds;
    return tone;
  }
  if (TuneSynth::IsTune(clipId)) {
    tone.frequency = 220.0f;
    tone.seconds = TuneSynth::Length(clipId);
    return tone;
  }
  // Semitone 12 gives 440 Hz and 23, the highest, about 831 Hz.
  const auto semitone = static_cast<double>(hash % 24);  // two octaves up from A3
  tone.frequency = static_cast<float>(220.0 * std::pow(2.0, semitone / 12.0));
  tone.overtone = static_cast<float>((hash >> 8) % 5) * 0.1f;
  tone.seconds = 0.12f + static_cast<float>((hash >> 16) % 5) * 0.07f;
  return tone;
}

std::vector<int16_t> ToneSynth::Render(std::string_view clipId, int sampleRate, float volume) {
  if (sampleRate <= 0) return {};
  if (TuneSynth::IsTune(clipId)) return TuneSynth::Render(clipId, sampleRate, volume);
  const Tone tone = Describe(clipId);
  if (clipId.starts_with(kStepPrefix)) {
    return RenderStep(tone, Seed(clipId), static_cast<double>(sampleRate),
                      32767.0 * std::clamp(static_cast<double>(volume), 0.0, 1.0));
  }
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
    // The weights add up to 1, so the wave stays within -1 to 1 and the scaled sample fits 16 bits
    // at full volume.
    const double wave = (1.0 - overtone) * std::sin(step * t) + overtone * std::sin(2.0 * step * t);
    samples[i] = static_cast<int16_t>(std::lround(amplitude * envelope * wave));
  }
  return samples;
}

}  // namespace engine
