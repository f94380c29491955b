// The HUD's timed offers: the doubled-coins offer, its cooldown and the bonus countdown, and the
// boost widget.
#include <gtest/gtest.h>

#include "engine/content/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/core/AdsConfig.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/StoredKeys.h"
#include "game/ui/AdsTimer.h"
#include "game/ui/CountdownText.h"
#include "game/ui/UIManager.h"
#include "game/world/PlayerResource.h"
#include "tests/fixtures/GameTestContext.h"
#include "tests/fixtures/TableCases.h"

namespace {

using namespace critlets;
using testing_support::CaseName;
using testing_support::GameTestContext;
using testing_support::PrintTo;

constexpr int kFps = 60;

/// Frames a countdown of `seconds` takes, taking the float frame time off as the game does.
int CountdownFrames(float seconds) {
  // The step is rounded to float before it is subtracted, so the error builds up over hundreds of
  // frames and the count may differ from seconds times 60. Tests compare against this count rather
  // than a multiplication.
  const auto dt = static_cast<float>(1.0 / kFps);
  int frames = 0;
  // The body runs before the test, so even a countdown of zero takes one frame, and the frame that
  // reaches zero or less is counted.
  do {
    seconds -= dt;
    ++frames;
  } while (seconds > 0);
  return frames;
}

class TimedOffersTest : public ::testing::Test {
 protected:
  // Only builds the scene. Each test calls context.Start() itself, so that it can first change the
  // config, the stored team or the timer.
  void SetUp() override {
    context.Add<Config>("Config");
    config = &context.Add<AdsConfig>("AdsConfig");
    config->x2ActiveTime = 12;
    // Equal minimum and maximum leave one possible cooldown length, which lets the tests expect an
    // exact frame count.
    config->x2MinCooldown = 90;
    config->x2MaxCooldown = 90;
    config->x2BonusTime = 120;
    config->boostCritletCount = 2;
    config->boostActiveTime = 12;
    // Puts the running scene exactly at the level from which the offer shows; one test raises it
    // by one to fall below.
    config->levelShow = SceneManager::ActiveSceneIndex();
    // 1000 seconds is longer than the frames any test here steps through, so no chest cooldown
    // runs out in between.
    config->chestMinCooldown = 1000;
    config->chestMaxCooldown = 1000;
    game = &context.Add<GameManager>("GameManager");
    ads = &context.Add<AdsManager>("AdsManager");
    timer = &context.Add<AdsTimer>("AdsTimer");
    hud = &context.Add<UIManager>("HUD");
    hud->coins = &context.Add<PlayerResource>("Coins");
    hud->x2BonusIcon = &context.Create("X2Bonus");
    hud->x2BonusTimer = &context.Create("X2Timer");
    // The text sits under the timer object, so it is hidden and shown together with it.
    hud->x2BonusText = &context.Add<Text>("Time", &hud->x2BonusTimer->GetTransform());
    hud->boostIcon = &context.Create("BoostIcon");
    hud->healIcon = &context.Create("HealIcon");
  }
  [[nodiscard]] bool Offer() const { return hud->x2BonusIcon->ActiveSelf(); }
  [[nodiscard]] bool Countdown() const { return hud->x2BonusTimer->ActiveSelf(); }
  [[nodiscard]] bool Boost() const { return hud->boostIcon->ActiveSelf(); }
  [[nodiscard]] std::string Shown() const { return hud->x2BonusText->GetText(); }
  /// Frames until the predicate holds, -1 when it never did within `seconds`.
  int FramesUntil(double seconds, const std::function<bool()>& holds) {
    // Two spare frames absorb the rounding of a float countdown: 13 seconds allow 13 * 60 + 2 =
    // 782 frames.
    return context.UpdateUntil(static_cast<int>(seconds * kFps) + 2, holds);
  }

  GameTestContext context;
  AdsConfig* config = nullptr;
  GameManager* game = nullptr;
  AdsManager* ads = nullptr;
  AdsTimer* timer = nullptr;
  UIManager* hud = nullptr;
};

struct Left {
  const char* name;
  float seconds;
  const char* minutes;  // the HUD's countdown
  const char* hours;    // the daily gifts' countdown
};

class CountdownTextTest : public ::testing::TestWithParam<Left> {};

TEST_P(CountdownTextTest, ShowsWholeSecondsNeverBelowZero) {
  EXPECT_EQ(CountdownText::MinutesSeconds(GetParam().seconds), GetParam().minutes);
  EXPECT_EQ(CountdownText::HoursMinutesSeconds(GetParam().seconds), GetParam().hours);
}

// Fractions are cut, not rounded: 272.9 becomes 272 = 4 * 60 + 32. The minutes of the short form
// run past 59, so 3725 seconds read 62:05 there and 01:02:05 in the long form.
INSTANTIATE_TEST_SUITE_P(Times, CountdownTextTest,
                         ::testing::Values(Left{"FourMinutesAndABit", 272.9f, "4:32", "00:04:32"},
                                           Left{"OneMinute", 60, "1:00", "00:01:00"},
                                           Left{"SixtyFiveSeconds", 65, "1:05", "00:01:05"},
                                           Left{"NineSeconds", 9, "0:09", "00:00:09"},
                                           Left{"HalfASecond", 0.5f, "0:00", "00:00:00"},
                                           Left{"BelowZero", -3, "0:00", "00:00:00"},
                                           Left{"AnHourAndABit", 3725, "62:05", "01:02:05"},
                                           Left{"EightHours", 8 * 3600, "480:00", "08:00:00"},
                                           Left{"AHundredHoursUncapped", 100 * 3600, "6000:00", "100:00:00"}),
                         CaseName);

// Asked every frame, the texts follow each new second (they are written again only when it changes).
TEST(CountdownTextFrames, AskedEveryFrameTheTextsFollowEachNewSecond) {
  // Turns either format back into seconds by folding each part in at base 60. For "01:00:01" the
  // total goes 1, then 60, then 60 * 60 + 1 = 3601.
  const auto read = [](const std::string& text) {
    long long total = 0;
    long long part = 0;
    for (const char c : text) {
      if (c == ':') {
        total = total * 60 + part;
        part = 0;
      } else {
        part = part * 10 + (c - '0');
      }
    }
    return total * 60 + part;
  };
  int changes = 0;
  std::string last;
  // Frames 0 to 200 take the time left from 3601.5 down to about 3598.17, which crosses three
  // second boundaries.
  for (int frame = 0; frame <= 200; ++frame) {
    const float left = 3601.5f - static_cast<float>(frame) / 60.0f;
    const long long whole = static_cast<long long>(left);
    ASSERT_EQ(read(CountdownText::MinutesSeconds(left)), whole) << "frame " << frame;
    const std::string hours = CountdownText::HoursMinutesSeconds(left);
    ASSERT_EQ(read(hours), whole) << "frame " << frame;
    // The first text counts as a change too, since last starts empty; hence four changes for three
    // boundaries.
    if (hours != last) ++changes;
    last = hours;
  }
  EXPECT_EQ(changes, 4) << "3601, 3600, 3599 and 3598 s";
  // Back to a second shown before, and to none left.
  EXPECT_EQ(CountdownText::HoursMinutesSeconds(3601.2f), "01:00:01");
  EXPECT_EQ(CountdownText::MinutesSeconds(-1), "0:00");
  EXPECT_EQ(CountdownText::HoursMinutesSeconds(0), "00:00:00");
}

TEST_F(TimedOffersTest, TheOfferStaysItsTimeThenComesBackAfterTheCooldown) {
  context.Start();
  EXPECT_TRUE(Offer());
  EXPECT_FALSE(Countdown());
  // Each wait starts on the frame where the previous one ended, so the exact counts also show that
  // no frame is lost between offer and cooldown.
  EXPECT_EQ(FramesUntil(13, [&] { return !Offer(); }), CountdownFrames(12));
  EXPECT_EQ(FramesUntil(91, [&] { return Offer(); }), CountdownFrames(90));
  EXPECT_EQ(FramesUntil(13, [&] { return !Offer(); }), CountdownFrames(12)) << "a second cycle";
}

TEST_F(TimedOffersTest, TheBonusShowsItsCountdownDoublesCoinsAndEndsInTheCooldown) {
  context.Start();
  // Five of the offer's twelve seconds are used up, so its own countdown would still have seven to
  // run when the bonus starts.
  context.StepFrames(5 * kFps);
  hud->BonusX2TimerStart();  // what the offer's paid-out video does
  EXPECT_FALSE(Offer());
  EXPECT_TRUE(Countdown());
  // Read before any frame is stepped: starting the bonus has to write the text itself.
  EXPECT_EQ(Shown(), "2:00");
  EXPECT_TRUE(game->coinsX2);
  // About 47.1 of 120 seconds leave 72.9, shown as 72 whole seconds. It is also far beyond the
  // seven seconds the offer had left, so an offer countdown still running would have shown up by
  // now.
  context.StepFrames(static_cast<int>(47.1 * kFps));
  EXPECT_EQ(Shown(), "1:12");
  EXPECT_FALSE(Offer()) << "the offer's own countdown ended with the bonus";
  ASSERT_GE(FramesUntil(73, [&] { return !Countdown(); }), 0);
  EXPECT_FALSE(game->coinsX2);
  EXPECT_FALSE(Offer());
  EXPECT_EQ(FramesUntil(91, [&] { return Offer(); }), CountdownFrames(90)) << "the cooldown follows the bonus";
}

TEST_F(TimedOffersTest, HalfASecondLeftShowsNoneLeftUntilTheBonusEnds) {
  context.Start();
  hud->BonusX2TimerStart();
  // Set after the start, because BonusX2TimerStart gives a fresh bonus its full 120 seconds.
  timer->bonusTime = 0.5f;
  context.StepFrame();
  EXPECT_EQ(Shown(), "0:00");
  EXPECT_TRUE(Countdown());
  EXPECT_EQ(FramesUntil(1, [&] { return !Countdown(); }), 29) << "half a second is 30 frames, one of them gone";
}

TEST_F(TimedOffersTest, ResumingTheBonusWhileItRunsLeavesOneCycle) {
  context.Start();
  hud->BonusX2TimerStart();
  // 3570 frames leave about 60.5 of the 120 seconds, so a bonus that started over would show 2:00
  // instead of 1:00 below.
  context.StepFrames(static_cast<int>(59.5 * kFps));
  // A fight that hid the HUD ends: the cycle is picked up again, more than once for good measure.
  hud->BonusX2TimerStart();
  hud->BonusX2TimerStart();
  EXPECT_EQ(Shown(), "1:00") << "the bonus kept its time";
  ASSERT_GE(FramesUntil(61, [&] { return !Countdown(); }), 0);
  // Called when the bonus has just ended and its cooldown has begun. A second cycle left running
  // beside the first would upset the exact counts that follow.
  hud->RestartX2Timer();
  EXPECT_EQ(FramesUntil(91, [&] { return Offer(); }), CountdownFrames(90));
  EXPECT_EQ(FramesUntil(13, [&] { return !Offer(); }), CountdownFrames(12));
  EXPECT_EQ(FramesUntil(91, [&] { return Offer(); }), CountdownFrames(90)) << "one offer per cycle, not two";
}

struct Pause {
  const char* name;
  double away;          // real seconds
  bool stillRunning;    // the countdown shows after the resume
  const char* shown;
};

class BonusPauseTest : public TimedOffersTest, public ::testing::WithParamInterface<Pause> {};

TEST_P(BonusPauseTest, AHundredSecondsLeftLoseThePause) {
  context.Start();
  hud->BonusX2TimerStart();
  context.StepFrames(static_cast<int>(19.5 * kFps));  // 100.5 s left: 100 whole seconds are stored
  context.GetEngine().Pause(true);
  // Moves the clock without running a frame, so the time away can only reach the bonus through the
  // resume.
  engine::Clock::Advance(GetParam().away);
  context.GetEngine().Pause(false);
  context.StepFrame();
  EXPECT_EQ(Countdown(), GetParam().stillRunning);
  EXPECT_EQ(game->coinsX2, GetParam().stillRunning);
  // A bonus that ended has no text worth comparing, which is why those rows leave it empty.
  if (GetParam().stillRunning) {
    EXPECT_EQ(Shown(), GetParam().shown);
  }
}

// Thirty seconds off the 100 stored leave 70, and the frame stepped after the resume takes that
// just below, so 1:09 shows. Exactly 100 seconds away leave nothing and end the bonus.
INSTANTIATE_TEST_SUITE_P(Pauses, BonusPauseTest,
                         ::testing::Values(Pause{"ThirtySecondsAway", 30, true, "1:09"},
                                           Pause{"AHundredSecondsAway", 100, false, ""},
                                           Pause{"AnHourAway", 3600, false, ""}),
                         CaseName);

TEST_F(TimedOffersTest, ABonusLeftFromTheLastSceneRunsOnAtTheStart) {
  // Both fields are set before Start, which has to pick up the running bonus instead of beginning
  // with an offer.
  timer->bonusTime = 30;
  timer->x2 = true;
  context.Start();
  EXPECT_TRUE(Countdown());
  EXPECT_FALSE(Offer());
  EXPECT_TRUE(game->coinsX2) << "the doubled coins go on in the new scene";
  EXPECT_EQ(Shown(), "0:30");
}

TEST_F(TimedOffersTest, BelowTheOffersSceneItNeverShowsEvenAfterABonusEnds) {
  config->levelShow = SceneManager::ActiveSceneIndex() + 1;
  timer->bonusTime = 5;
  timer->x2 = true;
  context.Start();
  EXPECT_TRUE(Countdown()) << "a bonus paid for earlier still runs";
  EXPECT_FALSE(Offer());
  ASSERT_GE(FramesUntil(6, [&] { return !Countdown(); }), 0);
  hud->RestartX2Timer();  // as a fight's end would
  // 200 seconds would hold two full cooldowns of 90, so an offer that was merely late would be
  // caught.
  EXPECT_EQ(FramesUntil(200, [&] { return Offer(); }), -1);
}

TEST_F(TimedOffersTest, OfflineNoOfferAndNoBoostAreMade) {
  context.Settings().SetInt(keys::CritletTeam(1), 3);
  // Set before Start, since the offer and the boost would otherwise show at once.
  Application::SetInternetReachable(false);
  context.Start();
  EXPECT_FALSE(Offer());
  EXPECT_FALSE(Boost());
  EXPECT_FALSE(hud->healIcon->ActiveSelf());
  EXPECT_EQ(FramesUntil(200, [&] { return Offer() || Boost(); }), -1);
}

struct Team {
  const char* name;
  int second;     // stored "CritletTeam1": species + 1, 0 for an empty slot
  bool offered;
};

class BoostWidgetTest : public TimedOffersTest, public ::testing::WithParamInterface<Team> {};

TEST_P(BoostWidgetTest, ShowsForItsTimeOnlyToATeamBigEnough) {
  // The stored number is the species plus one, so 1 is a filled slot holding species 0. With the
  // second slot filled too, the team reaches the required two.
  context.Settings().SetInt(keys::CritletTeam(0), 1);
  context.Settings().SetInt(keys::CritletTeam(1), GetParam().second);
  context.Start();
  EXPECT_EQ(Boost(), GetParam().offered);
  if (GetParam().offered) {
    EXPECT_EQ(FramesUntil(13, [&] { return !Boost(); }), CountdownFrames(12));
  }
  // For the big team this wait starts after the widget has gone, for the small one right at the
  // start; neither may see it appear.
  EXPECT_EQ(FramesUntil(200, [&] { return Boost(); }), -1) << "shown once a scene";
}

INSTANTIATE_TEST_SUITE_P(Teams, BoostWidgetTest,
                         ::testing::Values(Team{"TwoMembers", 3, true}, Team{"OneMember", 0, false}),
                         CaseName);

}  // namespace
