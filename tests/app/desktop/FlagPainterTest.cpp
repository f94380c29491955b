/*
 * Checks that flag ids parse to numbers from 0 to 23, that no two designs look the same, and that
 * each flag's drawing stays within its rectangle.
 */
#include "app/desktop/FlagPainter.h"

#include <gtest/gtest.h>

#include <imgui.h>
#include <set>
#include <tuple>

#include "tests/fixtures/ImGuiFrame.h"

namespace {

using app::FlagPainter;

TEST(FlagPainterTest, OnlyFlagIdsInRangeAreFlags) {
  EXPECT_EQ(FlagPainter::FlagNumber("flag/0"), 0);
  EXPECT_EQ(FlagPainter::FlagNumber("flag/23"), 23);
  // Rejected ids cover the first number past the range, missing or negative digits, trailing
  // letters and other prefixes.
  for (const char* id : {"flag/24", "flag/", "flag/-1", "flag/7a", "flags/3", "ui/flag/3", "critlet/Sparkit", ""}) {
    EXPECT_FALSE(FlagPainter::FlagNumber(id).has_value()) << id;
  }
}

TEST(FlagPainterTest, NoTwoFlagsShareTheirFieldAndColours) {
  std::set<std::tuple<app::FlagField, uint32_t, uint32_t, uint32_t>> seen;
  for (int n = 0; n < FlagPainter::kFlags; ++n) {
    const app::FlagDesign d = FlagPainter::Design(n);
    EXPECT_TRUE(seen.insert({d.field, d.colours[0], d.colours[1], d.colours[2]}).second) << "flag " << n;
  }
}

TEST(FlagPainterTest, EveryFlagPaintsItsFieldInTheGivenPart) {
  testing_support::ImGuiFrame frame;
  for (int n = 0; n < FlagPainter::kFlags; ++n) {
    ImDrawList list = testing_support::ImGuiFrame::NewList();
    FlagPainter::Draw(list, n, app::QuadFromRect(20, 20, 120, 80), {0, 0}, {1, 1}, engine::kWhite);
    ASSERT_GT(list.VtxBuffer.Size, 0) << "flag " << n;
    // The rectangle spans 20 to 140 across and 20 to 100 down, so points may stray two pixels over
    // each side.
    EXPECT_EQ(testing_support::ImGuiFrame::PointsOutside(list, ImVec2(18, 18), ImVec2(142, 102)), 0) << "flag " << n;
  }
}

}  // namespace
