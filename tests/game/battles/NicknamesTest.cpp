/*
 * Checks that a name list is cut at line feeds without trimming or dropping pieces, and that
 * drawing can return each piece.
 */
#include "game/battles/Nicknames.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/fixtures/GameTestContext.h"

namespace {

using critlets::Nicknames;

TEST(NicknamesTest, TheListIsSplitAtLineFeedsOnlyAndEveryPieceCounts) {
  EXPECT_EQ(Nicknames::Split("Ann\nBo\n\nCy\r\n"), (std::vector<std::string>{"Ann", "Bo", "", "Cy\r", ""}));
  EXPECT_EQ(Nicknames::Split("Solo"), std::vector<std::string>{"Solo"});
  EXPECT_TRUE(Nicknames::Split("").empty());
}

TEST(NicknamesTest, EveryPieceCanBeDrawnTheEmptyOneToo) {
  testing_support::GameTestContext context;
  const std::vector<std::string> names = Nicknames::Split("Ann\n\nCy");
  std::set<std::string> drawn;
  // With equal chances, 200 draws practically cannot miss one of three pieces.
  for (int i = 0; i < 200; ++i) drawn.insert(Nicknames::Draw(names));
  EXPECT_EQ(drawn, (std::set<std::string>{"Ann", "", "Cy"}));
  // An empty list gives an empty name.
  EXPECT_EQ(Nicknames::Draw({}), "");
}

}  // namespace
