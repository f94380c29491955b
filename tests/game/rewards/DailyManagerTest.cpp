/*
 * Checks the seven-day gift: which day is ready, what a claim pays, and how the wait runs on
 * through play, pauses and restarts. A test first writes the stored day, wait and time with
 * Stored, then calls Start, then claims, steps frames or moves the clock. The results are read
 * from the daily panel's widgets, the HUD's balance and the settings. Stored values have to be in
 * place before Start, because the wait is worked out from them as the scene starts.
 */
#include "game/rewards/DailyManager.h"

#include <algorithm>
#include <limits>

#include <gtest/gtest.h>

#include "engine/platform/Clock.h"
#include "tests/fixtures/TableCases.h"
#include "tests/game/shopisland/ShopScene.h"

namespace {

using namespace critlets;
using shop_test::kGiftCritlet;
using shop_test::ShopScene;
using testing_support::CaseName;
using testing_support::GameTestContext;
using testing_support::PrintTo;
using Marks = std::vector<std::string>;

constexpr int kHour = 3600;

class DailyManagerTest : public ::testing::Test {
 protected:
  // Called by each test and not from SetUp, so that a test can write its stored state first. The
  // 40 frames take about 0.67 seconds off a running wait, which the tolerances below allow for.
  void Start() {
    context.Settings().SetInt(keys::kLevel, 4);
    scene.Own({{0, 1}});
    scene.Slots({0, -1, -1});
    context.Start();
    context.StepFrames(40);  // the HUD's start-up closing of screens is behind us
  }
  /// A wait stored `ago` seconds before now.
  void Stored(int day, int wait, double ago = 0) {
    SettingsStore& settings = context.Settings();
    settings.SetInt(keys::kGift, day);
    settings.SetInt(keys::kGiftTime, wait);
    // A positive `ago` puts the stored time in the past; a negative one puts it ahead of now, as
    // if the clock had been set back since.
    settings.SetString(keys::kLastTime, engine::Clock::FormatUtc(engine::Clock::UtcNow() - ago));
  }
  [[nodiscard]] bool ClaimShown() const { return scene.daily->claimButton->ActiveSelf(); }
  [[nodiscard]] bool BadgeShown() const { return scene.daily->notification->ActiveSelf(); }
  [[nodiscard]] bool TimerShown() const { return scene.daily->timerButton->ActiveSelf(); }
  [[nodiscard]] std::string Countdown() const { return scene.daily->timerText->GetText(); }

  GameTestContext context;
  ShopScene scene{context};
};

TEST_F(DailyManagerTest, ANewPlayersFirstGiftIsReadyAtOnce) {
  Start();
  EXPECT_TRUE(scene.daily->GiftReady());
  EXPECT_TRUE(ClaimShown());
  EXPECT_TRUE(BadgeShown()) << "the badge shows on the shop button while the shop is closed";
  EXPECT_FALSE(TimerShown());
  EXPECT_EQ(scene.Marks(), (Marks{"ready", "ahead", "ahead", "ahead", "ahead", "ahead", "ahead"}));
  // Day 7 has two displays, the Critlet and the points, and exactly one of them is to be active.
  EXPECT_TRUE(scene.daily->critlet[0]->ActiveSelf()) << "day 7 shows its Critlet until it is owned";
  EXPECT_FALSE(scene.daily->points.back()->GetGameObject().ActiveSelf());
}

TEST_F(DailyManagerTest, ClaimingDayThreePaysItsCoinsAndWaitsItsHours) {
  // The stored number counts the gifts already claimed, so 2 makes day 3 the ready one. Claiming
  // it stores 3 and a wait of 8 x 3600 = 28800 seconds.
  Stored(2, 0);
  Start();
  const int before = scene.hud->GetCoins();
  scene.shop->Show();
  scene.daily->Claim();
  EXPECT_EQ(scene.hud->GetCoins(), before + 200);
  EXPECT_EQ(context.Settings().GetInt(keys::kGift), 3);
  EXPECT_EQ(context.Settings().GetInt(keys::kGiftTime), 8 * kHour);
  EXPECT_EQ(context.Settings().GetString(keys::kLastTime), engine::Clock::FormatUtc(engine::Clock::UtcNow()));
  EXPECT_EQ(Countdown(), "08:00:00");
  EXPECT_TRUE(TimerShown());
  EXPECT_FALSE(ClaimShown());
  EXPECT_FALSE(BadgeShown());
  EXPECT_EQ(scene.Marks(), (Marks{"claimed", "claimed", "claimed", "ahead", "ahead", "ahead", "ahead"}));
  // 61 frames are about 1.02 seconds, leaving 28798.98, which shows as 07:59:58 because the
  // fraction is dropped. The extra frame keeps the result clear of the exact second.
  context.StepFrames(61);
  EXPECT_EQ(Countdown(), "07:59:58");
  scene.daily->Claim();
  EXPECT_EQ(context.Settings().GetInt(keys::kGift), 3) << "a press while waiting claims nothing";
}

TEST_F(DailyManagerTest, TheWaitRunsOnWhileTheShopIsClosedAndTheBadgeComesBack) {
  // Of the 2 seconds, about 1.33 are left after the start, well inside the 3-second limit. The
  // shop is not opened here, so the wait has to run without it.
  Stored(1, 2);
  Start();
  EXPECT_FALSE(BadgeShown());
  ASSERT_GE(context.UpdateUntil(3 * 60, [&] { return BadgeShown(); }), 0);
  EXPECT_EQ(scene.Mark(1), "ready");
}

// One restart: the expected wait is left minus away, but not below 0. An hour and a half less an
// hour gives 5400 - 3600 = 1800, and less two hours it ends at 0.
struct Away {
  const char* name;
  int left;           // seconds of the wait when it was stored
  double away;        // real seconds between storing and starting again; negative: the clock went back
  float waitAfter;    // seconds of the wait at the start
};

class RestartTest : public DailyManagerTest, public ::testing::WithParamInterface<Away> {};

TEST_P(RestartTest, TheWaitLosesTheRealTimeSinceItWasStored) {
  Stored(3, GetParam().left, GetParam().away);
  Start();
  EXPECT_NEAR(scene.daily->giftTime, GetParam().waitAfter, 0.7) << "less the frames since the start";
  EXPECT_EQ(BadgeShown(), GetParam().waitAfter <= 0);
  EXPECT_EQ(ClaimShown(), GetParam().waitAfter <= 0);
}

INSTANTIATE_TEST_SUITE_P(Restarts, RestartTest,
                         ::testing::Values(Away{"HourAndAHalfLeftTwoHoursLater", 5400, 2 * kHour, 0},
                                           Away{"HourAndAHalfLeftAnHourLater", 5400, kHour, 1800},
                                           Away{"TheClockSetBackAnHourLengthensIt", 3600, -kHour, 7200},
                                           Away{"TheClockSetForwardShortensIt", 3600, 1800, 1800},
                                           Away{"NothingStoredMeansNothingPassed", 0, 5 * kHour, 0}),
                         CaseName);

TEST_F(DailyManagerTest, APauseStoresTheWaitAndTheResumeTakesOffTheTimeAway) {
  Stored(1, 4 * kHour);
  Start();
  context.GetEngine().Pause(true);
  // About 0.67 seconds have run since the start, so 14399.33 is stored as 14399.
  const int stored = context.Settings().GetInt(keys::kGiftTime);
  EXPECT_EQ(stored, 4 * kHour - 1) << "whole seconds, truncated";
  engine::Clock::Advance(kHour);
  context.GetEngine().Pause(false);
  // The resume counts from the stored whole seconds, 14399 - 3600 = 10799. The narrow tolerance
  // would catch a count from the running 14399.33.
  EXPECT_NEAR(scene.daily->giftTime, stored - kHour, 0.001);
}

TEST_F(DailyManagerTest, ADamagedWaitIsCutToTheLongestWaitAndStoresBackInRange) {
  // The largest int rounds up to 2147483648 as a float, which no longer fits an int. Cutting the
  // wait to the longest real one keeps the later store in range.
  Stored(1, std::numeric_limits<int>::max());
  Start();
  const float longest = *std::max_element(shop_test::kWaits.begin(), shop_test::kWaits.end()) * kHour;
  EXPECT_NEAR(scene.daily->giftTime, longest, 1) << "less the frames of the start";
  EXPECT_TRUE(TimerShown());
  context.GetEngine().Pause(true);
  EXPECT_NEAR(context.Settings().GetInt(keys::kGiftTime), longest, 1);
}

TEST_F(DailyManagerTest, AStoredTimeThatDoesNotReadCountsAsNoTimePassed) {
  Stored(1, kHour);
  // Replaces the time that Stored has just written, so it has to come after that call. With no
  // time passed, the full hour is still left.
  context.Settings().SetString(keys::kLastTime, "12/24/2026 3:30:00 PM");
  Start();
  EXPECT_NEAR(scene.daily->giftTime, kHour, 1);
}

TEST_F(DailyManagerTest, DaySevenGrantsItsCritletUntilOwnedThenStartsAgainAtDayOne) {
  // Six gifts claimed make day 7 ready. Its claim wraps the count to 0 and stores a 24-hour wait,
  // so day 1 is next but not ready yet.
  Stored(6, 0);
  Start();
  const int before = scene.hud->GetCoins();
  scene.shop->Show();
  scene.daily->Claim();
  EXPECT_EQ(context.Settings().GetInt(keys::CritletOpen(kGiftCritlet)), 1);
  EXPECT_TRUE(scene.newCritlet->GetGameObject().ActiveSelf()) << "the Critlet comes with its screen";
  EXPECT_FALSE(scene.shop->IsShown());
  EXPECT_EQ(scene.hud->GetCoins(), before) << "the Critlet is instead of the coins";
  EXPECT_EQ(context.Settings().GetInt(keys::kGift), 0);
  EXPECT_EQ(context.Settings().GetInt(keys::kGiftTime), 24 * kHour);
  EXPECT_FALSE(BadgeShown());
  // The shop closed for the award and comes back only when this screen is closed, so the day 7
  // display is checked after that.
  scene.newCritlet->HideMenu(false);
  EXPECT_TRUE(scene.shop->IsShown()) << "the shop reopens after the award";
  EXPECT_FALSE(scene.daily->critlet[0]->ActiveSelf());
  EXPECT_TRUE(scene.daily->points.back()->GetGameObject().ActiveSelf()) << "day 7 is coins from now on";
}

TEST_F(DailyManagerTest, DaySevenWithItsCritletOwnedPaysItsCoins) {
  // Owning the Critlet before the start turns day 7 into its 1000 coins. Start opens species 0 as
  // well, but that adds to this and does not undo it. Neither the new nor the duplicate screen may
  // appear.
  scene.Own({{kGiftCritlet, 1}});
  Stored(6, 0);
  Start();
  const int before = scene.hud->GetCoins();
  scene.daily->Claim();
  EXPECT_EQ(scene.hud->GetCoins(), before + 1000);
  EXPECT_EQ(context.Settings().GetInt(keys::kGift), 0);
  EXPECT_FALSE(scene.newCritlet->GetGameObject().ActiveSelf());
  EXPECT_FALSE(scene.duplicate->GetGameObject().ActiveSelf());
}

}  // namespace
