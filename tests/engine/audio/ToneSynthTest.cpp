#include "engine/audio/ToneSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using engine::ToneSynth;

constexpr int kRate = 44100;

TEST(ToneSynthTest, AClipIdAlwaysGivesTheSameTone) {
  EXPECT_EQ(ToneSynth::Render("coin", kRate), ToneSynth::Render("coin", kRate));
  EXPECT_NE(ToneSynth::Render("coin", kRate), ToneSynth::Render("punch", kRate));
}

TEST(ToneSynthTest, TonesStayInTheirRangesAndLastTheirLength) {
  for (const char* id : {"coin", "punch", "heal", "catch", "click", "x", ""}) {
    const ToneSynth::Tone tone = ToneSynth::Describe(id);
    EXPECT_GE(tone.frequency, 220.0f) << id;
    EXPECT_LT(tone.frequency, 880.0f) << id;
    EXPECT_GE(tone.seconds, 0.12f) << id;
    EXPECT_LE(tone.seconds, 0.40f + 1e-6f) << id;
    EXPECT_EQ(ToneSynth::Render(id, kRate).size(), static_cast<std::size_t>(std::lround(static_cast<double>(tone.seconds) * kRate))) << id;
  }
}

TEST(ToneSynthTest, ATonePeaksAtItsVolumeAndStartsAndEndsSilent) {
  const auto samples = ToneSynth::Render("heal", kRate, 0.5f);
  ASSERT_GT(samples.size(), 100u);
  int peak = 0;
  for (const int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  EXPECT_LE(peak, 16384);
  EXPECT_GT(peak, 8000) << "loud enough to hear";
  EXPECT_EQ(samples.front(), 0);
  EXPECT_EQ(samples.back(), 0);
  EXPECT_LT(std::abs(static_cast<int>(samples[10])), 2000) << "fades in: no click";
  EXPECT_TRUE(ToneSynth::Render("heal", 0).empty());
}

}  // namespace
