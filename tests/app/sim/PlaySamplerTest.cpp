/*
 * Drives a sampler by hand through 25 simulated seconds and checks the CSV rows it writes and the
 * milestone times it keeps. The game object, the stored settings and the coin ledger are changed
 * between frames, and the sampler looks at them after each frame. Rows appear at a fixed interval,
 * while milestones are noted at the frame that first shows them. A second test covers the count of
 * owned species, which depends on both the stored flags and the number of species configured.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/sim/PlayColumns.h"
#include "app/sim/PlaySampler.h"
#include "engine/settings/SettingsStore.h"
#include "game/analytics/StatlogEvents.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/StoredKeys.h"
#include "game/world/CoinLedger.h"
#include "tests/fixtures/GameTestContext.h"

namespace {

using namespace critlets;
using testing_support::GameTestContext;

// A newline at the end of the text adds no empty last line, so the size is the number of rows
// written.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

/// The value of a named column in a CSV row under `header`.
std::string Cell(const std::string& header, const std::string& row, const std::string& column) {
  // Names and cells are read in step, so a cell is found by its column's position. An unknown
  // column or a row that ends early gives "?", which no expectation here accepts.
  std::istringstream names(header);
  std::istringstream cells(row);
  std::string name;
  std::string cell;
  while (std::getline(names, name, ',') && std::getline(cells, cell, ',')) {
    if (name == column) return cell;
  }
  return "?";
}

TEST(PlaySamplerTest, ARowOfEveryColumnEachTenSecondsAndTheFirstTimeEachMilestoneValueIsReached) {
  GameTestContext context;
  context.Add<Config>("Config");
  GameObject& coordinator = context.Create("GameManager");
  GameManager& game = coordinator.AddComponent<GameManager>();
  coordinator.AddComponent<StatlogEvents>();
  context.Start();
  game.level = 1;
  CoinLedger ledger;
  std::ostringstream series;
  // The level the sampler reports is the stored one: the row at 10 s already says 2, though
  // `game.level` stays 1 until 15 s.
  app::PlaySampler sampler(context.Settings(), ledger, 10, &series);
  // Frame by frame: a level stored at 5 s, islands opened, a new level's scene at 15 s that
  // opens one more, and a skipped level at 21 s.
  for (int frame = 1; frame <= 25 * 60; ++frame) {
    // The frame comes first, then the changes, then the sampler's look, so a change made at a
    // frame is seen with that frame's time.
    context.StepFrame();
    if (frame == 5 * 60) {
      context.Settings().SetInt(keys::kLevel, 2);
      ledger.Record(coinflow::kFights, 40);
    }
    if (frame == 12 * 60) game.progress = 2;
    // Opened islands count from 0 again in the new scene. The sampler must carry over the 2 from
    // before, so that one more makes a total of 3 with 1 in this scene.
    if (frame == 15 * 60) {
      game.level = 2;
      game.progress = 0;
    }
    if (frame == 16 * 60) game.progress = 1;
    if (frame == 21 * 60) context.Settings().SetInt(keys::kLevel, 4);
    sampler.AfterFrame(static_cast<double>(frame) / 60, nullptr);
  }
  const std::vector<std::string> lines = Lines(series.str());
  // The next row would be due at 30 s, after the loop has ended at 25 s.
  ASSERT_EQ(lines.size(), 4u) << "the header and rows at 0, 10 and 20 s:\n" << series.str();
  std::string header = "t";
  for (const app::PlayColumn& column : app::PlayColumns()) header += "," + std::string(column.name);
  EXPECT_EQ(lines[0], header);
  EXPECT_EQ(Cell(header, lines[1], "t"), "0");
  EXPECT_EQ(Cell(header, lines[2], "t"), "10");
  EXPECT_EQ(Cell(header, lines[1], "level"), "1");
  EXPECT_EQ(Cell(header, lines[2], "level"), "2");
  EXPECT_EQ(Cell(header, lines[2], "coinsEarned"), "40");
  EXPECT_EQ(Cell(header, lines[2], "islandsTotal"), "0");
  EXPECT_EQ(Cell(header, lines[3], "islandsTotal"), "3") << "two in the first level's scene, one in the next";
  EXPECT_EQ(Cell(header, lines[3], "islandsOpened"), "1");
  EXPECT_EQ(Cell(header, lines[3], "fightsWon"), "0") << "nobody plays: the bot's figures are 0";
  EXPECT_EQ(Cell(header, lines[3], "teamLevelMean"), "0.00");

  const nlohmann::ordered_json reached = sampler.Reached();
  ASSERT_TRUE(reached.contains("level"));
  // The first look is after frame 1, at 1/60 s, kept to three decimals as 0.017. The row of that
  // same look is labelled 0.
  EXPECT_DOUBLE_EQ(reached["level"]["1"].get<double>(), 0.017);
  EXPECT_DOUBLE_EQ(reached["level"]["2"].get<double>(), 5.0) << "seen at the first look after it was stored";
  EXPECT_DOUBLE_EQ(reached["level"]["3"].get<double>(), 21.0) << "a value skipped over counts as reached with the next";
  EXPECT_DOUBLE_EQ(reached["level"]["4"].get<double>(), 21.0);
  EXPECT_FALSE(reached["level"].contains("5"));
}

// Every species counts by its own stored flag, however many species the content has at each look.
TEST(PlaySamplerTest, SpeciesOwnedCountsTheStoredFlagOfEverySpecies) {
  GameTestContext context;
  Config& config = context.Add<Config>("Config");
  context.Start();
  engine::SettingsStore& settings = context.Settings();
  // Two configured species means indices 0 and 1, so the flag already stored for 3 is left out of
  // the count.
  config.critletConfigs.resize(2);
  settings.SetInt(keys::CritletOpen(1), 1);
  settings.SetInt(keys::CritletOpen(3), 1);
  settings.SetInt(keys::CritletOpen(4), 2);  // not a flag
  EXPECT_EQ(app::SpeciesOwned(settings), 1);
  // Indices 0 to 4 are looked at now: 1 and 3 hold the value 1 and count, 4 holds 2 and does not.
  config.critletConfigs.resize(5);
  EXPECT_EQ(app::SpeciesOwned(settings), 2) << "species 3 is one of them now";
  // Species 0 comes in and 1 goes out, leaving 0 and 3: the total stays 2 although its members
  // changed.
  settings.SetInt(keys::CritletOpen(0), 1);
  settings.SetInt(keys::CritletOpen(1), 0);
  EXPECT_EQ(app::SpeciesOwned(settings), 2);
  config.critletConfigs.resize(1);
  EXPECT_EQ(app::SpeciesOwned(settings), 1);
}

}  // namespace
