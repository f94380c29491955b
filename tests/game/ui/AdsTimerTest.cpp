/*
 * Checks the chest cooldown and the x2 bonus countdown, by stepping frames and by moving the
 * engine clock across a pause. While the game runs, time comes off frame by frame at sixty frames
 * a second. Time away is worked out from two settings, the whole bonus seconds left and the moment
 * they were stored. Config and settings have to be filled in before the timer starts, so each test
 * calls StartTimer itself once they are ready.
 */
#include "game/ui/AdsTimer.h"

#include <gtest/gtest.h>

#include "engine/platform/Clock.h"
#include "game/ads/AdsManager.h"
#include "game/core/AdsConfig.h"
#include "game/core/GameManager.h"
#include "game/core/StoredKeys.h"
#include "tests/fixtures/GameTestContext.h"
#include "tests/fixtures/TableCases.h"

namespace {

using namespace critlets;
using testing_support::CaseName;
using testing_support::GameTestContext;
using testing_support::PrintTo;

class AdsTimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config = &context.Add<AdsConfig>("AdsConfig");
    // Equal bounds leave no room for chance: the cooldown is exactly 2 s.
    config->chestMinCooldown = 2;
    config->chestMaxCooldown = 2;
    config->x2BonusTime = 120;
    game = &context.Add<GameManager>("GameManager");
    ads = &context.Add<AdsManager>("AdsManager");
  }
  AdsTimer& StartTimer() {
    timer = &context.Add<AdsTimer>("AdsTimer");
    context.Start();
    return *timer;
  }

  GameTestContext context;
  AdsConfig* config = nullptr;
  GameManager* game = nullptr;
  AdsManager* ads = nullptr;
  AdsTimer* timer = nullptr;
};

TEST_F(AdsTimerTest, TheChestCooldownStartsWithTheTimerAndMakesAChestDueWhenItRunsOut) {
  StartTimer();
  EXPECT_TRUE(timer->chest);
  EXPECT_FLOAT_EQ(timer->ChestTime(), 2);
  // 110 frames are about 1.83 s, just short of the 2 s cooldown.
  context.StepFrames(110);
  EXPECT_FALSE(game->chestOpen) << "due before the cooldown ran out";
  EXPECT_GE(context.UpdateUntil(20, [&] { return game->chestOpen; }), 0);
  EXPECT_FALSE(timer->chest);
  EXPECT_EQ(timer->ChestTime(), 0) << "a cooldown never goes below zero";
}

TEST_F(AdsTimerTest, BothCountdownsStandStillWhileAFullScreenAdvertIsShown) {
  StartTimer();
  timer->StartX2BonusTimer();
  ads->stopTimer = true;
  // Ten seconds, five times the chest cooldown: a countdown that ran on would have made a chest
  // due and brought the bonus down to 110.
  context.StepFrames(600);
  EXPECT_FLOAT_EQ(timer->GetX2BonusTime(), 120);
  EXPECT_FLOAT_EQ(timer->ChestTime(), 2);
  EXPECT_FALSE(game->chestOpen);
  ads->stopTimer = false;
  context.StepFrames(60);
  EXPECT_NEAR(timer->GetX2BonusTime(), 119, 0.01);
}

TEST_F(AdsTimerTest, StartingTheBonusWhileItRunsKeepsTheTimeLeft) {
  StartTimer();
  timer->StartX2BonusTimer();
  context.StepFrames(600);
  // 600 frames took 10 s off the 120. A second start that counted would put the bonus back to 120
  // instead of leaving 110.
  timer->StartX2BonusTimer();
  EXPECT_NEAR(timer->GetX2BonusTime(), 110, 0.01);
  EXPECT_TRUE(timer->x2);
  // The extra frame makes up for rounding in the summed frame times.
  context.StepFrames(110 * 60 + 1);
  EXPECT_EQ(timer->GetX2BonusTime(), 0);
  EXPECT_FALSE(timer->x2);
  timer->StartX2BonusTimer();
  EXPECT_FLOAT_EQ(timer->GetX2BonusTime(), 120) << "an ended bonus starts afresh";
}

struct BonusAway {
  const char* name;
  double seconds;    // real time between the pause and the resume
  float left;        // bonus seconds after the resume
};

class PauseTest : public AdsTimerTest, public ::testing::WithParamInterface<BonusAway> {};

TEST_P(PauseTest, TheBonusLosesTheRealTimeThePauseLasted) {
  StartTimer();
  // The half second shows the cut to whole seconds: 100.5 is stored as 100, and a pause of 30 s
  // then leaves 70, not 70.5.
  config->x2BonusTime = 100.5f;
  timer->StartX2BonusTimer();
  context.GetEngine().Pause(true);
  EXPECT_EQ(context.Settings().GetInt(keys::kX2Bonus), 100) << "whole seconds are stored";
  EXPECT_EQ(context.Settings().GetString(keys::kLastTime), "2026-12-24T15:30:00Z");
  // Only the clock moves and no frame runs, so the loss can come from the resume alone.
  engine::Clock::Advance(GetParam().seconds);
  context.GetEngine().Pause(false);
  EXPECT_FLOAT_EQ(timer->GetX2BonusTime(), GetParam().left);
  EXPECT_EQ(timer->x2, GetParam().left > 0);
  // Left in place, the same seconds could be handed out again at a later resume or launch.
  EXPECT_EQ(context.Settings().GetInt(keys::kX2Bonus), 0) << "the stored time is used up";
}

// From the stored 100: 30 s away leaves 70, 100 s leaves 0 and an hour stops at 0 too. An hour
// backwards would give 3700, but counts as no time away and leaves 100.
INSTANTIATE_TEST_SUITE_P(Pauses, PauseTest,
                         ::testing::Values(BonusAway{"ThirtySeconds", 30, 70}, BonusAway{"AsLongAsTheBonus", 100, 0},
                                           BonusAway{"LongerThanTheBonus", 3600, 0},
                                           BonusAway{"AClockSetBackGivesNothingBack", -3600, 100}),
                         CaseName);

TEST_F(AdsTimerTest, ABonusStoredAtTheLastQuitComesBackAtTheNextLaunchLessTheTimeAway) {
  context.Settings().SetInt(keys::kX2Bonus, 50);
  context.Settings().SetString(keys::kLastTime, "2026-12-24T15:29:40Z");  // 20 s ago
  StartTimer();
  EXPECT_FLOAT_EQ(timer->GetX2BonusTime(), 30);
  EXPECT_TRUE(timer->x2);
  EXPECT_EQ(timer->offlineSec, 20);
}

TEST_F(AdsTimerTest, WithoutAStoredTimeTheResumeLeavesTheBonusAlone) {
  StartTimer();
  timer->StartX2BonusTimer();
  // A resume with no pause before it finds nothing stored, and must not replace the running bonus
  // with an empty one.
  context.GetEngine().Pause(false);
  EXPECT_FLOAT_EQ(timer->GetX2BonusTime(), 120);
}

TEST_F(AdsTimerTest, AStoredTimeThatDoesNotReadCountsAsNoTimePassed) {
  context.Settings().SetInt(keys::kX2Bonus, 50);
  context.Settings().SetString(keys::kLastTime, "24.12.2026 15:29:40");
  StartTimer();
  EXPECT_FLOAT_EQ(timer->GetX2BonusTime(), 50);
}

TEST_F(AdsTimerTest, ALaterScenesTimerGivesWayToTheOneKeptFromTheFirstScene) {
  StartTimer();
  timer->StartX2BonusTimer();
  // A Ref reads as null once its object is destroyed, where a plain pointer would be left
  // dangling.
  const Ref<AdsTimer> second(&context.Add<AdsTimer>("AdsTimer (next scene)"));
  context.StepFrame();
  EXPECT_EQ(second.Get(), nullptr);
  EXPECT_EQ(&AdsTimer::Instance(), timer);
}

}  // namespace
