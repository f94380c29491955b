/*
 * Checks the analytics events a level sends over its life: starting, finishing, moving to the next
 * island, pausing, being killed and starting again. Tests drive GameManager, StatlogEvents or the
 * engine, then read the recorded events in order, with the values left in the settings. Those
 * settings belong to the context and outlive a LevelScene, which is how one start of the game
 * hands an unfinished attempt or advert to the next.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/analytics/GetLogs.h"
#include "game/analytics/StatlogEvents.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/StoredKeys.h"
#include "tests/fixtures/GameTestContext.h"

namespace {

using namespace critlets;
using services::AnalyticsEvent;
using services::AnalyticsValue;
using testing_support::GameTestContext;

/// A level scene, loaded as the game loads one, with the coordinator object content gives it:
/// GameManager and StatlogEvents together. A second LevelScene is the next start of the game.
struct LevelScene {
  // The struct has no destructor, so leaving a block that holds a LevelScene unloads nothing and
  // sends no events; it just ends the use of these pointers. The level is set inside the load
  // callback, after both components exist.
  explicit LevelScene(GameTestContext& context, int level = 2) {
    context.GetEngine().LoadSceneNow("Level", 3, [&](Scene& scene) {
      scene.CreateObject("Config").AddComponent<Config>();
      GameObject& object = scene.CreateObject("GameManager");
      game = &object.AddComponent<GameManager>();
      statlog = &object.AddComponent<StatlogEvents>();
      game->level = level;
    });
  }
  GameManager* game = nullptr;
  StatlogEvents* statlog = nullptr;
};

// Returns the first value stored under the key, by reference into the event, so it must not be
// used after the event list is cleared. An absent key gives a placeholder text: a string
// comparison then fails with a readable value, while std::get<int> or std::get<bool> throws.
const AnalyticsValue& Param(const AnalyticsEvent& event, const std::string& key) {
  for (const auto& [k, v] : event.params) {
    if (k == key) return v;
  }
  static const AnalyticsValue missing = std::string("<missing>");
  return missing;
}

std::vector<std::string> Keys(const AnalyticsEvent& event) {
  std::vector<std::string> keys;
  for (const auto& [k, v] : event.params) keys.push_back(k);
  return keys;
}

TEST(StatlogEventsTest, TheFirstLevelStartCountsOneAttemptAndOneStage) {
  GameTestContext context;
  LevelScene scene(context);
  scene.game->StartLevel();
  const auto& events = context.Analytics().events;
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "level_start");
  EXPECT_EQ(Keys(events[0]), (std::vector<std::string>{"level_number", "level_count", "level_name", "level_loop"}));
  EXPECT_EQ(std::get<int>(Param(events[0], "level_count")), 1);
  EXPECT_EQ(std::get<std::string>(Param(events[0], "level_name")), "level2_1");
  EXPECT_EQ(events[1].name, "stage_start");
  EXPECT_EQ(std::get<int>(Param(events[1], "stage_count")), 1);
  EXPECT_EQ(std::get<std::string>(Param(events[1], "stage_name")), "01_island");
  EXPECT_EQ(context.Settings().GetInt(keys::kLevelCount), 1);
  // The argument is the level, 2 here, while the stage is island 1.
  EXPECT_EQ(context.Settings().GetInt(keys::StageCount(2)), 1);
}

TEST(StatlogEventsTest, StageNamesAlwaysKeepTheirLeadingZero) {
  EXPECT_EQ(StatlogEvents::StageName(4), "04_island");
  // The zero is a fixed prefix and not padding to two digits, hence three digits for 12.
  EXPECT_EQ(StatlogEvents::StageName(12), "012_island");
}

TEST(StatlogEventsTest, FinishingReportsTheStageBeforeTheLevelAndAWinResetsTheIsland) {
  GameTestContext context;
  LevelScene scene(context);
  scene.game->StartLevel();
  context.StepFrames(150);  // 2.5 s of play
  scene.game->Continue();
  context.Settings().SetInt(keys::kIslandNumber, 3);
  context.Analytics().events.clear();
  scene.statlog->FinishLevel(2, "win", 75);
  const auto& events = context.Analytics().events;
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "stage_finish");
  EXPECT_EQ(Keys(events[0]), (std::vector<std::string>{"stage_number", "stage_count", "stage_name", "result", "time",
                                                        "progress", "continue"}));
  EXPECT_EQ(std::get<int>(Param(events[0], "progress")), 100);
  EXPECT_EQ(events[1].name, "level_finish");
  EXPECT_EQ(Keys(events[1]), (std::vector<std::string>{"level_number", "level_count", "level_name", "level_loop",
                                                        "result", "time", "progress", "continue"}));
  // 150 frames are 2.5 s, reported as whole seconds.
  EXPECT_EQ(std::get<int>(Param(events[1], "time")), 2);
  EXPECT_EQ(std::get<int>(Param(events[1], "progress")), 75);
  EXPECT_EQ(std::get<int>(Param(events[1], "continue")), 1) << "read before the stage moved it into the total";
  EXPECT_EQ(std::get<int>(Param(events[1], "level_count")), 1) << "not incremented";
  EXPECT_EQ(context.Settings().GetInt(keys::kIslandNumber), 1);
}

TEST(StatlogEventsTest, OpeningAnIslandClosesTheAttemptAndStartsOneOnTheNextStage) {
  GameTestContext context;
  LevelScene scene(context);
  scene.game->StartLevel();
  context.Analytics().events.clear();
  scene.statlog->UnlockIsland(2);
  EXPECT_EQ(context.Analytics().Names(),
            (std::vector<std::string>{"stage_finish", "level_finish", "level_start", "stage_start"}));
  const auto& events = context.Analytics().events;
  EXPECT_EQ(std::get<std::string>(Param(events[1], "result")), "win");
  EXPECT_EQ(std::get<int>(Param(events[1], "progress")), 100);
  EXPECT_EQ(std::get<std::string>(Param(events[2], "level_name")), "level2_2");
  EXPECT_EQ(std::get<std::string>(Param(events[3], "stage_name")), "02_island");
  // The count belongs to level 2 as a whole: it runs on from island 1 and doesn't begin again on
  // island 2.
  EXPECT_EQ(std::get<int>(Param(events[3], "stage_count")), 2);
  EXPECT_EQ(context.Settings().GetInt(keys::kIslandNumber), 2) << "the island number survives its own win";
}

// A pause marks the attempt as closed in the settings and a resume takes the mark away. A mark
// left behind is what makes the next start report the attempt, as the next test shows.
TEST(StatlogEventsTest, PauseThenResumeLeavesNothingOpen) {
  GameTestContext context;
  {
    LevelScene scene(context);
    scene.game->StartLevel();
    context.GetEngine().Pause(true);
    EXPECT_EQ(context.Settings().GetInt(keys::kClosed), 1);
    EXPECT_EQ(context.Analytics().sends, 1) << "a pause sends the buffered events";
    context.GetEngine().Pause(false);
    EXPECT_EQ(context.Settings().GetInt(keys::kClosed), 0);
  }
  context.Analytics().events.clear();
  LevelScene next(context);
  // Guards the check below, which would also pass if the new scene had not started yet.
  EXPECT_EQ(next.statlog->islandNumber, 1) << "the next start has run";
  EXPECT_TRUE(context.Analytics().events.empty());
}

TEST(StatlogEventsTest, AnAttemptKilledWhilePausedIsReportedAtTheNextStart) {
  GameTestContext context;
  {
    LevelScene scene(context, 4);
    scene.game->StartLevel();
    // 90 frames are 1.5 s; the pause stores them as 1.
    context.StepFrames(90);
    scene.game->progress = 1;
    context.GetEngine().Pause(true);  // then the process dies: no resume, no quit
  }
  EXPECT_EQ(context.Settings().GetInt(keys::kClosedTime), 1);
  context.Analytics().events.clear();
  LevelScene next(context, 4);
  const auto& events = context.Analytics().events;
  ASSERT_EQ(context.Analytics().Names(), (std::vector<std::string>{"stage_finish", "level_finish"}));
  EXPECT_EQ(std::get<std::string>(Param(events[1], "result")), "game_closed");
  EXPECT_EQ(std::get<int>(Param(events[1], "level_number")), 4);
  EXPECT_EQ(std::get<int>(Param(events[1], "time")), 1);
  // Cleared once reported, so a later start doesn't send the same attempt again.
  EXPECT_EQ(context.Settings().GetInt(keys::kClosed), 0);
}

TEST(StatlogEventsTest, AnAdvertOnScreenAtACloseIsReportedAsCanceled) {
  GameTestContext context;
  {
    LevelScene scene(context);
    // The advert is written to the settings when it starts, without waiting for a pause, so it is
    // known even after a sudden end. Its type and connection have to be kept too, since the next
    // start puts them in the watch event.
    scene.statlog->VideoAdsStarted("rewarded", "heal_widget", "start", true);
  }
  EXPECT_EQ(context.Settings().GetInt(keys::kActiveAd), 1);
  EXPECT_EQ(context.Settings().GetString(keys::kActiveAdPlacement), "heal_widget");
  context.Analytics().events.clear();
  LevelScene next(context);
  ASSERT_EQ(context.Analytics().Names(), (std::vector<std::string>{"video_ads_watch"}));
  const auto& watch = context.Analytics().events[0];
  EXPECT_EQ(std::get<std::string>(Param(watch, "ad_type")), "rewarded");
  EXPECT_EQ(std::get<std::string>(Param(watch, "result")), "canceled");
  EXPECT_EQ(std::get<bool>(Param(watch, "connection")), true);
  EXPECT_EQ(context.Settings().GetInt(keys::kActiveAd), 0);
}

TEST(StatlogEventsTest, ForwardedLogLinesCarryNoSecret) {
  GameTestContext context;
  LevelScene scene(context);
  context.Create("Logs").AddComponent<GetLogs>();
  Log::RegisterSecret("sdk-key-123456");
  // With the threshold at Error a warning is below it, yet it still has to reach analytics.
  Log::SetLevel(LogLevel::Error);
  Log::Warning("ADS", "initialising with sdk-key-123456");
  // Level and secrets are global to Log, so both are put back before the first ASSERT, which could
  // leave the test early and pass them on to later tests.
  Log::SetLevel(LogLevel::Info);
  Log::ClearSecrets();
  ASSERT_EQ(context.Analytics().Names(), (std::vector<std::string>{"logs"}));
  const auto& event = context.Analytics().events[0];
  EXPECT_EQ(std::get<std::string>(Param(event, "log_type")), "Warning");
  EXPECT_EQ(std::get<std::string>(Param(event, "log_string")), "ADS: initialising with [secret]");
}

}  // namespace
