#include "engine/audio/TuneSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/audio/ToneSynth.h"

namespace engine {

namespace {

constexpr int kBars = 8;
constexpr int kBeatsPerBar = 4;
constexpr int kSlotsPerBar = 8;  // the melody moves in eighths
constexpr std::array<int, 7> kMajor = {0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 5> kKeys = {60, 62, 65, 67, 57};  // C4, D4, F4, G4, A3
// Scale degrees of the chord of each bar of a four-bar phrase.
constexpr std::array<std::array<int, 4>, 4> kProgressions = {{{0, 4, 5, 3}, {0, 5, 3, 4}, {5, 3, 0, 4}, {0, 3, 4, 3}}};

struct Plan {
  double beat = 0.5;  // seconds
  int key = 60;       // MIDI note of the tonic
  const std::array<int, 4>* progression = &kProgressions[0];
};

Plan PlanOf(std::string_view clipId) {
  const uint64_t seed = ToneSynth::Seed(clipId);
  Plan plan;
  plan.beat = 60.0 / (92.0 + static_cast<double>(seed % 3) * 8.0);
  plan.key = kKeys[(seed >> 8) % kKeys.size()];
  plan.progression = &kProgressions[(seed >> 16) % kProgressions.size()];
  return plan;
}

/// A note of the key: `degree` steps up the major scale from the tonic (any integer).
int Degree(const Plan& plan, int degree) {
  const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
  const int step = degree - octave * 7;
  return plan.key + octave * 12 + kMajor[static_cast<std::size_t>(step)];
}

double Frequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

/// Small deterministic generator for the melody's choices.
struct Lcg {
  uint64_t state;
  uint32_t Next() {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(state >> 33);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
};

class Mix {
 public:
  Mix(int sampleRate, double seconds)
      : rate(sampleRate), buffer(static_cast<std::size_t>(std::lround(seconds * sampleRate)), 0.0f) {}

  /// A note from `start` seconds for `length` seconds: a sine with an octave partial, a quick attack
  /// and a decay with time constant `decay`; it fades out over its last 30 ms.
  void Note(double start, double length, int midi, double gain, double octave, double decay, double attack = 0.008) {
    const double step = 2.0 * std::numbers::pi * Frequency(midi) / rate;
    const auto first = static_cast<std::size_t>(std::lround(start * rate));
    const auto count = static_cast<std::size_t>(std::lround(length * rate));
    const double fade = 0.03 * rate;
    for (std::size_t i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / rate;
      const double left = static_cast<double>(count - i);
      const double envelope = std::min(1.0, t / attack) * std::exp(-t / decay) * std::min(1.0, left / fade);
      const double phase = step * static_cast<double>(i);
      const double wave = (1.0 - octave) * std::sin(phase) + octave * std::sin(2.0 * phase);
      // Past the end the loop has begun again.
      buffer[(first + i) % buffer.size()] += static_cast<float>(gain * envelope * wave);
    }
  }

  [[nodiscard]] std::vector<int16_t> ToSamples(float volume) const {
    float peak = 0;
    for (const float s : buffer) peak = std::max(peak, std::abs(s));
    const double scale =
        peak > 0 ? 0.7 * 32767.0 * std::clamp(static_cast<double>(volume), 0.0, 1.0) / static_cast<double>(peak) : 0.0;
    std::vector<int16_t> samples(buffer.size());
    for (std::size_t i = 0; i < buffer.size(); ++i) samples[i] = static_cast<int16_t>(std::lround(static_cast<double>(buffer[i]) * scale));
    return samples;
  }

 private:
  double rate;
  std::vector<float> buffer;
};

/// The melody of one bar over its chord: chord tones on the strong eighths, steps between them,
/// a few rests; the last bar of a phrase comes home to the tonic.
void MelodyBar(Mix& mix, const Plan& plan, Lcg& choices, double barStart, int chord, bool cadence) {
  const double slot = plan.beat * kBeatsPerBar / kSlotsPerBar;
  int degree = chord + 7;  // an octave above the chord's root
  for (int s = 0; s < kSlotsPerBar; ++s) {
    if (cadence && s >= 4) {
      if (s == 4) mix.Note(barStart + s * slot, slot * 4, Degree(plan, 7), 0.22, 0.25, 0.6);
      continue;
    }
    const int roll = choices.Below(8);
    if (s % 2 == 1 && roll < 2) continue;  // a rest on a weak eighth
    if (s % 2 == 0) {
      degree = chord + 7 + std::array<int, 3>{0, 2, 4}[static_cast<std::size_t>(choices.Below(3))];
    } else {
      degree += roll < 5 ? 1 : -1;
    }
    const double length = s % 2 == 0 && roll >= 6 ? slot * 2 : slot;
    mix.Note(barStart + s * slot, length, Degree(plan, degree), 0.2, 0.25, 0.22);
    if (length > slot) ++s;
  }
}

}  // namespace

float TuneSynth::Length(std::string_view clipId) {
  return static_cast<float>(PlanOf(clipId).beat * kBeatsPerBar * kBars);
}

std::vector<int16_t> TuneSynth::Render(std::string_view clipId, int sampleRate, float volume) {
  if (sampleRate <= 0) return {};
  const Plan plan = PlanOf(clipId);
  const double bar = plan.beat * kBeatsPerBar;
  Mix mix(sampleRate, bar * kBars);
  const uint64_t seed = ToneSynth::Seed(clipId);
  Lcg melody{seed | 1};
  for (int b = 0; b < kBars; ++b) {
    const int chord = (*plan.progression)[static_cast<std::size_t>(b % 4)];
    const double start = b * bar;
    // Bass on beats one and three, a quiet pad for the whole bar.
    for (int half = 0; half < 2; ++half) {
      mix.Note(start + half * 2 * plan.beat, 2 * plan.beat, Degree(plan, chord) - 12, 0.28, 0.15, 0.5);
    }
    for (const int third : {0, 2, 4}) mix.Note(start, bar, Degree(plan, chord + third), 0.06, 0.0, 2.5, 0.08);
    // The second phrase answers the first: the same opening, a turn of its own before home.
    if (b == 4) melody = Lcg{seed | 1};
    if (b == 6) melody = Lcg{(seed >> 7) | 1};
    MelodyBar(mix, plan, melody, start, chord, b % 4 == 3);
  }
  return mix.ToSamples(volume);
}

}  // namespace engine
