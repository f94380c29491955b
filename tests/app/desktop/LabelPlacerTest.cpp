/*
 * Checks the shift that moves a label clear of blockers and back onto the screen. Each table row
 * gives a label, its blockers and the expected shift, where zero means either that nothing is in
 * the way or that no move helps.
 */
#include "app/desktop/LabelPlacer.h"

#include <gtest/gtest.h>

#include "tests/fixtures/TableCases.h"

namespace {

using app::LabelPlacer;
using app::ScreenBox;

constexpr glm::vec2 kLabelScreen{540, 960};

struct LabelPlaceCase {
  const char* name;
  ScreenBox label;
  std::vector<ScreenBox> blockers;
  glm::vec2 shift;
};

class LabelPlacerTest : public ::testing::TestWithParam<LabelPlaceCase> {};

TEST_P(LabelPlacerTest, MovesByTheLeastStepThatClearsEverything) {
  const LabelPlaceCase& c = GetParam();
  const glm::vec2 shift = LabelPlacer::ClearShift(c.label, c.blockers, kLabelScreen);
  EXPECT_FLOAT_EQ(shift.x, c.shift.x);
  EXPECT_FLOAT_EQ(shift.y, c.shift.y);
  // A zero shift is not checked for overlaps, since it is also the answer when no clear place is
  // found.
  if (shift != glm::vec2(0.0f)) {
    for (const ScreenBox& b : c.blockers) EXPECT_FALSE(c.label.Moved(shift).Overlaps(b));
  }
}

// A team card strip across the top (y 80..200) and a button at the right (x 450..530, y 200..290).
const ScreenBox kCardStrip{{180, 80}, {360, 200}};
const ScreenBox kSideButton{{450, 200}, {530, 290}};

// The expected moves leave a gap of 4 pixels. A label top at 180 under a strip ending at 200 moves
// by 24 to 204; a right edge at 470 moves by -24 to 446, beside the button's left edge at 450.
INSTANTIATE_TEST_SUITE_P(
    Cases, LabelPlacerTest,
    ::testing::Values(
        LabelPlaceCase{"ClearStays", {{100, 400}, {200, 440}}, {kCardStrip, kSideButton}, {0, 0}},
        LabelPlaceCase{"UnderTheCardsMovesBelowThem", {{200, 180}, {300, 220}}, {kCardStrip, kSideButton}, {0, 24}},
        LabelPlaceCase{"JustUnderTheCardsTopMovesAbove", {{200, 50}, {300, 90}}, {kCardStrip}, {0, -14}},
        LabelPlaceCase{"UnderTheButtonMovesAside", {{420, 230}, {470, 260}}, {kSideButton}, {-24, 0}},
        LabelPlaceCase{"HalfOffTheScreenComesBack", {{500, 400}, {600, 440}}, {}, {-64, 0}},
        LabelPlaceCase{"WhollyOffTheScreenStaysOut", {{600, 400}, {700, 440}}, {}, {0, 0}},
        LabelPlaceCase{"NothingWithinReachLeavesItBe", {{0, 0}, {540, 900}}, {kCardStrip}, {0, 0}}),
    testing_support::CaseName);

}  // namespace
