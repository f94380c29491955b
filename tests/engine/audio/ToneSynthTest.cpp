/*
 * Renders clip ids into 16-bit samples and checks the sound by its numbers: length, peak, silence
 * at the ends and repeatability. Plain ids give short tones, footfall ids a lower thump of fixed
 * length, and ids under music/ a long looping track. ToneSynth is the common entry to all three:
 * for a track its Describe and Render must agree with TuneSynth's Length and Render, so callers
 * need not know which kind an id is.
 */
#include "engine/audio/ToneSynth.h"
#include "engine/audio/TuneSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using engine::ToneSynth;

// Samples per second, so a sample count divided by this is a length in seconds.
constexpr int kRate = 44100;

TEST(ToneSynthTest, AClipIdAlwaysGivesTheSameTone) {
  EXPECT_EQ(ToneSynth::Render("coin", kRate), ToneSynth::Render("coin", kRate));
  EXPECT_NE(ToneSynth::Render("coin", kRate), ToneSynth::Render("punch", kRate));
}

TEST(ToneSynthTest, TonesStayInTheirRangesAndLastTheirLength) {
  // The empty id is in the list because it must give a valid tone too, not an error.
  for (const char* id : {"coin", "punch", "heal", "catch", "click", "x", ""}) {
    const ToneSynth::Tone tone = ToneSynth::Describe(id);
    EXPECT_GE(tone.frequency, 220.0f) << id;
    EXPECT_LT(tone.frequency, 880.0f) << id;
    EXPECT_GE(tone.seconds, 0.12f) << id;
    EXPECT_LE(tone.seconds, 0.40f + 1e-6f) << id;
    // The length is rounded to the nearest sample, in double: 0.12 s gives 5292 samples and 0.40 s
    // gives 17640. Truncating on either side could put the two counts one apart.
    EXPECT_EQ(ToneSynth::Render(id, kRate).size(), static_cast<std::size_t>(std::lround(static_cast<double>(tone.seconds) * kRate))) << id;
  }
}

TEST(ToneSynthTest, ATonePeaksAtItsVolumeAndStartsAndEndsSilent) {
  const auto samples = ToneSynth::Render("heal", kRate, 0.5f);
  // Guards the reads of front, back and index 10 below, which need a buffer that is not empty.
  ASSERT_GT(samples.size(), 100u);
  int peak = 0;
  for (const int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  // Half of the 16-bit full scale of 32768, matching the volume of 0.5 passed above.
  EXPECT_LE(peak, 16384);
  EXPECT_GT(peak, 8000) << "loud enough to hear";
  EXPECT_EQ(samples.front(), 0);
  EXPECT_EQ(samples.back(), 0);
  // Sample 10 is about 0.2 ms in, where the fade must still hold the level well below the peak.
  EXPECT_LT(std::abs(static_cast<int>(samples[10])), 2000) << "fades in: no click";
  EXPECT_TRUE(ToneSynth::Render("heal", 0).empty());
}

}  // namespace

namespace {

using engine::TuneSynth;

// Gives 0 for an empty buffer. It works in int, so the lowest sample, -32768, counts as 32768,
// which would not fit in 16 bits.
int Peak(const std::vector<int16_t>& samples) {
  int peak = 0;
  for (const int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

TEST(ToneSynthTest, AFootfallIsAShortThumpThatFadesOut) {
  const ToneSynth::Tone step = ToneSynth::Describe("sfx/step-1");
  EXPECT_FLOAT_EQ(step.seconds, ToneSynth::kStepSeconds);
  // Plain tones start at 220, so a limit of 200 keeps footfalls apart from all of them.
  EXPECT_LT(step.frequency, 200.0f) << "low, under the interface's tones";
  const std::vector<int16_t> samples = ToneSynth::Render("sfx/step-1", kRate);
  ASSERT_EQ(samples.size(), static_cast<std::size_t>(std::lround(ToneSynth::kStepSeconds * kRate)));
  EXPECT_GT(Peak(samples), 4000) << "loud enough to hear";
  EXPECT_EQ(samples.front(), 0);
  EXPECT_EQ(samples.back(), 0);
  EXPECT_NE(samples, ToneSynth::Render("sfx/step-2", kRate)) << "the two feet sound apart";
}

TEST(TuneSynthTest, ATrackIsEightBarsOfItsOwnThatLoop) {
  ASSERT_TRUE(TuneSynth::IsTune("music/islands"));
  // The folder has to come first in the id; the word music further on does not make a tune.
  EXPECT_FALSE(TuneSynth::IsTune("sfx/music"));
  const float length = TuneSynth::Length("music/islands");
  // Eight bars of four beats are 32 beats: 32 * 60 / 108 is about 17.8 s at the fastest and 32 *
  // 60 / 92 about 20.9 s at the slowest. The small margin absorbs float rounding.
  EXPECT_GE(length, 8 * 4 * 60.0f / 108.0f - 1e-3f) << "eight bars of four beats at 92 to 108 beats a minute";
  EXPECT_LE(length, 8 * 4 * 60.0f / 92.0f + 1e-3f);
  EXPECT_FLOAT_EQ(ToneSynth::Describe("music/islands").seconds, length) << "the backend's clip length";
  const std::vector<int16_t> samples = ToneSynth::Render("music/islands", kRate);
  EXPECT_EQ(samples.size(), static_cast<std::size_t>(std::lround(static_cast<double>(length) * kRate)));
  EXPECT_EQ(samples, TuneSynth::Render("music/islands", kRate)) << "the same track every time";
  EXPECT_NE(samples, TuneSynth::Render("music/other", kRate));
  const int peak = Peak(samples);
  EXPECT_LE(peak, 23000) << "headroom under the effects";
  // Together with the limit above this holds the peak in a narrow band, so a track is neither too
  // quiet nor near the 32767 ceiling.
  EXPECT_GT(peak, 20000);
  // No second of it is silent: the bass and the pad carry every bar.
  for (std::size_t start = 0; start + kRate <= samples.size(); start += kRate) {
    // Looks at whole seconds; a last part shorter than one second is not checked.
    const std::vector<int16_t> second(samples.begin() + static_cast<long>(start), samples.begin() + static_cast<long>(start + kRate));
    EXPECT_GT(Peak(second), 2000) << "second " << start / kRate;
  }
  // The loop's seam: the last sample runs into the first without a jump.
  EXPECT_LT(std::abs(static_cast<int>(samples.back()) - static_cast<int>(samples.front())), 3000);
  EXPECT_TRUE(TuneSynth::Render("music/islands", 0).empty());
}

}  // namespace
