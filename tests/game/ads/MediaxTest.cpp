/*
 * Tests the advert client against a scripted mediation service: a test raises the service's events
 * by hand and reads back the calls made, the reports sent, the callbacks heard and the pause flag.
 * The usual path is start-up, a show request, Displayed, then Hidden or DisplayFailed. Much of it
 * concerns the interstitial clock, which restarts when an advert is displayed, stands still while
 * one is up and holds at due while the player is busy. Time is counted in frames, 60 to the
 * second, so exact frame counts prove when the clock was restarted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "game/core/StoredKeys.h"
#include "tests/game/ads/AdsScene.h"
#include "tests/fixtures/TableCases.h"

namespace {

using namespace critlets;
using ads_test::AdsScene;
using ads_test::FramesToReach;
using testing_support::GameTestContext;
using testing_support::PrintTo;

using Strings = std::vector<std::string>;

/// The ad client's log lines while it lives.
class AdLog {
 public:
  AdLog() {
    // The listener captures this and the log is static, so it would outlive the object and write
    // into freed memory if the destructor did not remove it. For the same reason the class cannot
    // be copied: a copy would remove the same id a second time.
    id = Log::AddListener([this](const std::string& line, const std::string&, LogType) {
      // rfind with position 0 matches at the start of the line only, which makes it a prefix test.
      // The prefix has five characters, so substr(5) leaves the message alone.
      if (line.rfind("ADS: ", 0) == 0) lines.push_back(line.substr(5));
    });
  }
  ~AdLog() { Log::RemoveListener(id); }
  AdLog(const AdLog&) = delete;
  AdLog& operator=(const AdLog&) = delete;
  Strings lines;

 private:
  int id = 0;
};

TEST(MediaxTest, StartUpInitialisesTheServiceAndTheMarketingServices) {
  GameTestContext context;
  AdsScene scene(context);
  // Created before Start() so that the lines logged during start-up are caught too.
  AdLog log;
  context.Start();
  context.StepFrame();
  // The second InitializeSdk comes from the reachability check, which passes at once when online.
  // The offline test below sees a single call at this point.
  EXPECT_EQ(scene.sdk.calls, (Strings{"SetSdkKey(sdk-key-0123456789)", "InitializeSdk", "InitializeSdk",
                                      "SetIsAgeRestrictedUser(false)"}));
  // Cleared so that the next list holds just what the end of the initialisation sets off: no
  // advert is loaded and no banner created before the service reports that it is ready.
  scene.sdk.calls.clear();
  scene.sdk.FinishInitialization();
  EXPECT_EQ(scene.sdk.calls, (Strings{"LoadInterstitial(inter-unit)", "LoadRewardedAd(rewarded-unit)",
                                      "CreateBanner(banner-unit, bottom)",
                                      "SetBannerExtraParameter(banner-unit, adaptive_banner, false)",
                                      "SetBannerBackgroundColor(banner-unit, black)",
                                      "SetBannerPlacement(banner-unit, banner)", "ShowBanner(banner-unit)"}));
  EXPECT_EQ(scene.social.calls, Strings{"Initialize"});
  EXPECT_EQ(context.Analytics().initializations, 1) << "the design-event service";
  EXPECT_EQ(scene.attribution.calls, (Strings{"Initialize", "Start"}));
  EXPECT_EQ(scene.attribution.devKey, "AbCdEfGhIjKlMnOpQrStUv");
  EXPECT_EQ(scene.attribution.appId, "1234567890");
  EXPECT_FALSE(scene.Client().needShowGdrp);
  EXPECT_EQ(log.lines, (Strings{"Mediax.Start", "Mediax.LoadInterstitial(adUnitId=[secret])", "Mediax.OnInitializedEvent"}));
}

TEST(MediaxTest, NoKeyOrUnitReachesTheLog) {
  GameTestContext context;
  AdsScene scene(context);
  AdLog log;
  scene.StartWithVideo();
  // A further load and a failed one make the client log an advert's details as well as an error,
  // the two kinds of line in which a unit id could slip through.
  scene.sdk.LoadInterstitialAd();
  scene.sdk.Interstitial.LoadFailed.Raise("inter-unit", services::AdError{204, "no fill"});
  // Joined into one text so that a single search covers every line.
  std::string all;
  for (const std::string& line : log.lines) all += line + "\n";
  EXPECT_NE(all.find("Mediax.OnInterstitialLoadedEvent(adUnitId=[secret], adInfo=[AdInfo adUnitIdentifier: [secret]"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("Mediax.OnInterstitialLoadFailedEvent(adUnitId=[secret], errorInfo=[ErrorInfo code: 204, message: no fill])"),
            std::string::npos)
      << all;
  for (const char* secret : {"inter-unit", "rewarded-unit", "banner-unit", "sdk-key-0123456789"}) {
    EXPECT_EQ(all.find(secret), std::string::npos) << secret;
  }
}

TEST(MediaxTest, AConsentDialogThatAppliesIsRemembered) {
  GameTestContext context;
  AdsScene scene(context);
  scene.sdk.configuration.consentDialogState = services::ConsentDialogState::Applies;
  scene.StartWithVideo();
  EXPECT_TRUE(scene.Client().needShowGdrp);
}

TEST(MediaxTest, OfflineAtStartTheServiceIsAskedAgainOnceOnline) {
  GameTestContext context;
  AdsScene scene(context);
  // Set before Start(), so the first reachability test already finds no connection.
  Application::SetInternetReachable(false);
  context.Start();
  context.StepFrame();
  EXPECT_EQ(scene.sdk.Count("InitializeSdk"), 1);
  Application::SetInternetReachable(true);
  // 9.8 s and then 0.4 s more fall on either side of the 10 s check. The 30 s after that would
  // leave room for three further checks, so an unchanged count shows that the loop has ended.
  scene.Wait(9.8);
  EXPECT_EQ(scene.sdk.Count("InitializeSdk"), 1) << "reachability is tested every 10 s";
  scene.Wait(0.4);
  EXPECT_EQ(scene.sdk.Count("InitializeSdk"), 2);
  scene.Wait(30);
  EXPECT_EQ(scene.sdk.Count("InitializeSdk"), 2) << "the check ends once online";
}

struct RetryCase {
  const char* name;
  bool rewarded;
};

class LoadRetryTest : public ::testing::TestWithParam<RetryCase> {};

TEST_P(LoadRetryTest, FailedLoadsWaitTwoFourEightUpToSixtyFourSeconds) {
  GameTestContext context;
  AdsScene scene(context);
  context.Start();
  scene.sdk.FinishInitialization();
  services::ScriptedAdMediation& sdk = scene.sdk;
  // Both formats follow the same retry rule but keep their own events and load calls, so one body
  // serves both.
  services::AdFormatEvents& events = GetParam().rewarded ? sdk.Rewarded : sdk.Interstitial;
  const std::string load = GetParam().rewarded ? "LoadRewardedAd" : "LoadInterstitial";
  // Returns the number of frames between a failed load and the next load request. The limit of
  // 5000 frames lies above the longest expected wait, 64 * 60 = 3840.
  const auto failThenWait = [&] {
    const int loads = sdk.Count(load);
    events.LoadFailed.Raise("unit", services::AdError{204, "no fill"});
    return context.UpdateUntil(5000, [&] { return sdk.Count(load) > loads; });
  };
  std::vector<int> waits;
  // Seven failures in a row reach past the cap: the sixth waits 2^6 = 64 s, and the seventh would
  // wait 128 s but stays at 64.
  for (int failure = 0; failure < 7; ++failure) waits.push_back(failThenWait());
  EXPECT_EQ(waits, (std::vector<int>{2 * 60, 4 * 60, 8 * 60, 16 * 60, 32 * 60, 64 * 60, 64 * 60}));
  events.Loaded.Raise("unit", services::AdInfo{});
  EXPECT_EQ(failThenWait(), 2 * 60) << "a load resets the count";
}

INSTANTIATE_TEST_SUITE_P(Formats, LoadRetryTest,
                         ::testing::Values(RetryCase{"Interstitial", false}, RetryCase{"Rewarded", true}),
                         testing_support::CaseName);

// The argument is the number of failures so far, counted from 1. Ten failures would give 2^10 =
// 1024 s without the cap.
TEST(MediaxTest, TheRetryDelayIsCappedAtSixtyFourSeconds) {
  EXPECT_EQ(Mediax::RetryDelay(1), 2);
  EXPECT_EQ(Mediax::RetryDelay(6), 64);
  EXPECT_EQ(Mediax::RetryDelay(10), 64);
}

TEST(MediaxTest, ARepeatedUnavailablePlacementIsReportedOnce) {
  GameTestContext context;
  AdsScene scene(context);
  scene.StartWithVideo(false);
  std::vector<std::pair<bool, bool>> heard;
  const auto ask = [&](const std::string& placement) {
    scene.Client().ShowRewardedVideo(placement, [&](bool shown, bool earned) { heard.emplace_back(shown, earned); }, {});
  };
  // A report is dropped when the placement equals the one reported last. The second heal_widget is
  // therefore silent, but the fourth request is reported again because bonusX2_widget came
  // between. The callback is not filtered: all four requests hear false, false, so no caller is
  // left waiting.
  ask("heal_widget");
  ask("heal_widget");
  ask("bonusX2_widget");
  ask("heal_widget");
  EXPECT_EQ(scene.Reports("video_ads_available"),
            (Strings{"rewarded heal_widget not_available", "rewarded bonusX2_widget not_available",
                     "rewarded heal_widget not_available"}));
  EXPECT_EQ(heard, (std::vector<std::pair<bool, bool>>(4, {false, false})));
  EXPECT_EQ(scene.sdk.Count("ShowRewardedAd"), 0);
}

TEST(MediaxTest, WithoutAConnectionAReadyVideoIsNotAvailable) {
  GameTestContext context;
  AdsScene scene(context);
  scene.StartWithVideo();
  Application::SetInternetReachable(false);
  scene.ads->ShowRewardedVideo("heal_widget", nullptr);
  // The manager passes the request on after its show delay, so nothing could be checked before
  // this wait.
  scene.Wait(AdsManager::kShowDelay);
  EXPECT_EQ(scene.sdk.Count("ShowRewardedAd"), 0);
  EXPECT_EQ(scene.Reports("video_ads_available"), Strings{"rewarded heal_widget not_available"});
  // Makes sure that the last event is the availability report before its fourth parameter is read
  // by position.
  ASSERT_EQ(context.Analytics().Names().back(), "video_ads_available");
  EXPECT_EQ(std::get<bool>(context.Analytics().events.back().params[3].second), false) << "the connection flag";
}

TEST(MediaxTest, ARewardedVideoReportsItsWholeLife) {
  GameTestContext context;
  AdsScene scene(context);
  scene.StartWithVideo();
  int displayed = 0;
  int rewarded = 0;
  Mediax::rvDisplayed.Add(scene.Client(), [&](const Mediax::Data&) { ++displayed; });
  Mediax::rvReceivedReward.Add(scene.Client(), [&](const Mediax::Data&) { ++rewarded; });
  scene.ads->ShowRewardedVideo("heal_widget", nullptr);
  scene.Wait(AdsManager::kShowDelay);
  services::ScriptedAdMediation& sdk = scene.sdk;
  // From here the test plays the service's part. Showing an advert merely asks for it; the pause
  // and the stored flag follow from the Displayed event.
  sdk.Rewarded.Displayed.Raise(sdk.rewardedUnit, {});
  EXPECT_TRUE(scene.ads->stopTimer);
  EXPECT_TRUE(scene.creatures.hud->UIActive()) << "an advert on screen pauses the field";
  EXPECT_EQ(context.Settings().GetInt(keys::kActiveAd), 1);
  sdk.Rewarded.Clicked.Raise(sdk.rewardedUnit, {});
  sdk.Rewarded.ReceivedReward.Raise(sdk.rewardedUnit, {}, {});
  EXPECT_TRUE(scene.ads->stopTimer) << "paid out, but still on screen";
  // Counted after the payout and just before the close, so the one extra load belongs to Hidden
  // and not to the reward.
  const int loads = sdk.Count("LoadRewardedAd");
  sdk.Rewarded.Hidden.Raise(sdk.rewardedUnit, {});
  EXPECT_FALSE(scene.ads->stopTimer);
  EXPECT_EQ(sdk.Count("LoadRewardedAd"), loads + 1) << "the next video loads";
  EXPECT_EQ(scene.Reports("video_ads_available"), Strings{"rewarded heal_widget success"});
  EXPECT_EQ(scene.Reports("video_ads_started"), Strings{"rewarded heal_widget start"});
  // The click came first and was recorded as the outcome, so closing the video adds no second
  // entry for having watched it.
  EXPECT_EQ(scene.Reports("video_ads_watch"), Strings{"rewarded heal_widget clicked"}) << "one outcome per advert";
  EXPECT_EQ(context.Settings().GetInt(keys::kActiveAd), 0);
  EXPECT_EQ(displayed, 1);
  EXPECT_EQ(rewarded, 1);
  EXPECT_FALSE(scene.Client()._isRvShowed);
}

TEST(MediaxTest, ARewardedVideoThatFailsToShowReleasesItsCaller) {
  GameTestContext context;
  AdsScene scene(context);
  scene.StartWithVideo();
  std::vector<std::pair<bool, bool>> heard;
  scene.Client().ShowRewardedVideo("boost_widget", [&](bool shown, bool earned) { heard.emplace_back(shown, earned); }, {});
  // The video was never displayed, so the flag is raised by hand. Otherwise the check that a
  // failure lowers it would pass without proving anything.
  scene.ads->stopTimer = true;
  const int loads = scene.sdk.Count("LoadRewardedAd");
  scene.sdk.Rewarded.DisplayFailed.Raise(scene.sdk.rewardedUnit, services::AdError{-3, "failed"}, {});
  EXPECT_EQ(heard, (std::vector<std::pair<bool, bool>>{{false, false}}));
  EXPECT_FALSE(scene.ads->stopTimer);
  EXPECT_EQ(scene.sdk.Count("LoadRewardedAd"), loads + 1);
  // The start is reported when the show is requested, not when the advert appears. That is why a
  // failed show leaves a start followed by a cancel.
  EXPECT_EQ(scene.Reports("video_ads_started"), (Strings{"rewarded boost_widget start", "rewarded boost_widget cancel"}));
}

TEST(MediaxTest, InterstitialsComeAfterEachThirtySecondsOfPlay) {
  GameTestContext context;
  AdsScene scene(context);
  scene.StartWithVideo();
  // The service always has the next one ready, and each shows and closes at once.
  const auto shown = [&](int count) {
    scene.sdk.interstitialReady = true;
    return scene.sdk.Count("ShowInterstitial") == count;
  };
  const auto displayAndClose = [&] {
    scene.sdk.Interstitial.Displayed.Raise(scene.sdk.interstitialUnit, {});
    scene.sdk.Interstitial.Hidden.Raise(scene.sdk.interstitialUnit, {});
  };
  // Start-up has already used some play time, so the first wait has no round length and is just
  // required to end. The second is exact, because displaying the first restarted the clock at 0.
  ASSERT_GT(context.UpdateUntil(4000, [&] { return shown(1); }), 0);
  displayAndClose();
  EXPECT_EQ(context.UpdateUntil(4000, [&] { return shown(2); }), FramesToReach(30));
  EXPECT_EQ(scene.Reports("video_ads_available"), (Strings{"interstitial on_level success", "interstitial on_level success"}));
  EXPECT_EQ(scene.Reports("video_ads_started"), (Strings{"interstitial on_level start", "interstitial on_level start"}));
}

TEST(MediaxTest, TheFirstInterstitialOfARunWaitsItsFirstDelayTheNextOnesTheCooldown) {
  GameTestContext context;
  AdsScene scene(context);
  scene.StartWithVideo();
  Mediax& client = scene.Client();
  client._interFirstDelay = 100;
  // The clock already runs after start-up. The remaining wait is 100 s less this reading, so the
  // frame count has to be worked out from it.
  const float before = client.interTime;
  scene.sdk.interstitialReady = true;
  const int first = context.UpdateUntil(12000, [&] { return scene.sdk.Count("ShowInterstitial") == 1; });
  EXPECT_EQ(first, FramesToReach(100 - before)) << "the first waits 100 s of play, not 30";
  scene.sdk.Interstitial.Displayed.Raise(scene.sdk.interstitialUnit, {});
  scene.sdk.Interstitial.Hidden.Raise(scene.sdk.interstitialUnit, {});
  // Made ready again for the second show, which has to follow the ordinary 30 s: the longer first
  // delay applies once.
  scene.sdk.interstitialReady = true;
  EXPECT_EQ(context.UpdateUntil(4000, [&] { return scene.sdk.Count("ShowInterstitial") == 2; }), FramesToReach(30));
}

struct BusyInterCase {
  const char* name;
  // Called with true before the interstitial falls due and with false once the hold has been
  // checked.
  std::function<void(AdsScene&, bool)> busy;  // switches the fight or screen on or off
};

class BusyInterstitialTest : public ::testing::TestWithParam<BusyInterCase> {};

TEST_P(BusyInterstitialTest, ADueInterstitialWaitsForTheEndOfAFightOrAScreen) {
  GameTestContext context;
  AdsScene scene(context);
  scene.StartWithVideo();
  Mediax& client = scene.Client();
  scene.sdk.interstitialReady = true;
  GetParam().busy(scene, true);
  // A hair below due, so the first frame takes the clock over the mark. With an advert ready and
  // the time reached, being busy is the one thing left to stop the show.
  client.interTime = client._interCooldownDuration - 0.001f;
  scene.Wait(20);
  EXPECT_EQ(scene.sdk.Count("ShowInterstitial"), 0) << "due, but the player is busy";
  // Running on through the 20 s would put the clock near 50. It stays at the cooldown instead, so
  // a long fight does not build up several adverts, and one free frame is enough to show this one.
  EXPECT_FLOAT_EQ(client.interTime, client._interCooldownDuration) << "the clock holds at due";
  GetParam().busy(scene, false);
  context.StepFrame();
  EXPECT_EQ(scene.sdk.Count("ShowInterstitial"), 1) << "shown as soon as the player is free";
}

// The two kinds of busy are separate conditions: a running attack on the field, and an open menu
// without any fight.
INSTANTIATE_TEST_SUITE_P(
    Cases, BusyInterstitialTest,
    ::testing::Values(BusyInterCase{"Fight", [](AdsScene& scene, bool on) { scene.creatures.game->attack = on; }},
                      BusyInterCase{"Screen", [](AdsScene& scene, bool on) { scene.critletMenu->GetGameObject().SetActive(on); }}),
    testing_support::CaseName);

TEST(MediaxTest, ARewardedShowRestartsTheInterstitialClock) {
  GameTestContext context;
  AdsScene scene(context);
  scene.StartWithVideo();
  scene.sdk.interstitialReady = true;
  scene.Wait(19);  // 20 s of play
  scene.ads->ShowRewardedVideo("heal_widget", nullptr);
  // The manager's delay of 0.2 s is 12 frames at 60 a second.
  ASSERT_EQ(context.UpdateUntil(60, [&] { return scene.sdk.Count("ShowRewardedAd") == 1; }), 12) << "0.2 s";
  EXPECT_GT(scene.Client().interTime, 19) << "asked for, not yet displayed";
  scene.sdk.Rewarded.Displayed.Raise(scene.sdk.rewardedUnit, {});
  EXPECT_EQ(scene.Client().interTime, 0);
  scene.sdk.Rewarded.Hidden.Raise(scene.sdk.rewardedUnit, {});
  // About 20 s of play had passed before the video. Without the restart the interstitial would
  // come some 10 s after the close; the full 30 s show that the display set the clock back to 0.
  EXPECT_EQ(context.UpdateUntil(4000, [&] { return scene.sdk.Count("ShowInterstitial") == 1; }), FramesToReach(30));
}

TEST(MediaxTest, TheInterstitialClockStandsStillWhileAnAdvertIsOnScreen) {
  GameTestContext context;
  AdsScene scene(context);
  scene.StartWithVideo();
  scene.sdk.interstitialReady = true;
  scene.Wait(10);
  scene.sdk.Rewarded.Displayed.Raise(scene.sdk.rewardedUnit, {});
  // Twice the cooldown. A clock that kept running under the video would fall due during this wait.
  scene.Wait(60);
  EXPECT_EQ(scene.Client().interTime, 0) << "restarted at the display, then frozen";
  EXPECT_EQ(scene.sdk.Count("ShowInterstitial"), 0);
  scene.sdk.Rewarded.Hidden.Raise(scene.sdk.rewardedUnit, {});
  // The exact length is covered by other tests. Here it matters that the clock moves again after
  // the close.
  EXPECT_GT(context.UpdateUntil(4000, [&] { return scene.sdk.Count("ShowInterstitial") == 1; }), 0);
}

// The advert flag and the field's pause follow what is displayed, whatever the order of the service's
// events: a payout while the video is up, a rewarded show failing over a displayed interstitial, two
// adverts closing in either order.
enum class Step { InterShown, InterFailed, InterClosed, VideoShown, VideoFailed, VideoPaid, VideoClosed };

// A row is played in one scene, so its steps build on each other: an advert shown in one step
// stays up until its own close event.
struct OrderCase {
  const char* name;
  std::vector<std::pair<Step, bool>> steps;  // each event, then whether the field is paused
};

class AdvertOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(AdvertOrderTest, TheFieldIsPausedExactlyWhileAnAdvertIsDisplayed) {
  GameTestContext context;
  AdsScene scene(context);
  // Puts species 0 in the first slot as a target for the hits below.
  scene.creatures.Slots({0, -1, -1});
  scene.StartWithVideo();
  Critlet& critlet = *scene.creatures.roster->CritletInSlot(0);
  services::ScriptedAdMediation& sdk = scene.sdk;
  const std::string& inter = sdk.interstitialUnit;
  const std::string& video = sdk.rewardedUnit;
  for (const auto& [step, paused] : GetParam().steps) {
    switch (step) {
      case Step::InterShown: sdk.Interstitial.Displayed.Raise(inter, {}); break;
      case Step::InterFailed: sdk.Interstitial.DisplayFailed.Raise(inter, {}, {}); break;
      case Step::InterClosed: sdk.Interstitial.Hidden.Raise(inter, {}); break;
      case Step::VideoShown: sdk.Rewarded.Displayed.Raise(video, {}); break;
      case Step::VideoFailed: sdk.Rewarded.DisplayFailed.Raise(video, {}, {}); break;
      case Step::VideoPaid: sdk.Rewarded.ReceivedReward.Raise(video, {}, {}); break;
      case Step::VideoClosed: sdk.Rewarded.Hidden.Raise(video, {}); break;
    }
    EXPECT_EQ(scene.ads->stopTimer, paused);
    // Read again at each step, because a hit that landed in an earlier one has already lowered it.
    // With 5 damage the value must stay the same while paused and drop by exactly 5 otherwise.
    const int hp = critlet.hp;
    critlet.GetDamage(5);
    EXPECT_EQ(critlet.hp, paused ? hp : hp - 5) << "a hit under an advert is lost, one outside lands";
  }
}

// A plain flag lowered by any failure or close would break these rows. In the second it would drop
// when the video fails although the interstitial is still up, and in the last two it would drop at
// the first of the two closes. The pause has to depend on whether either advert is still
// displayed.
INSTANTIATE_TEST_SUITE_P(
    Orders, AdvertOrderTest,
    ::testing::Values(
        OrderCase{"PayoutThenClose", {{Step::VideoShown, true}, {Step::VideoPaid, true}, {Step::VideoClosed, false}}},
        OrderCase{"RewardedFailsOverAnInterstitial",
                  {{Step::InterShown, true}, {Step::VideoFailed, true}, {Step::InterClosed, false}}},
        OrderCase{"InterstitialFailsOverAVideo",
                  {{Step::VideoShown, true}, {Step::InterFailed, true}, {Step::VideoPaid, true}, {Step::VideoClosed, false}}},
        OrderCase{"BothUpTheVideoClosesFirst",
                  {{Step::InterShown, true}, {Step::VideoShown, true}, {Step::VideoClosed, true}, {Step::InterClosed, false}}},
        OrderCase{"BothUpTheInterstitialClosesFirst",
                  {{Step::VideoShown, true}, {Step::InterShown, true}, {Step::InterClosed, true}, {Step::VideoClosed, false}}}),
    testing_support::CaseName);

// Due with none loaded: reported once, tried again after the pause (not every frame), and shown as
// soon as one is there at a try; the next is due 30 s after that one was displayed.
TEST(MediaxTest, ADueInterstitialWithNoneLoadedIsTriedAgainAfterAPause) {
  GameTestContext context;
  AdsScene scene(context);
  scene.StartWithVideo();
  const auto unavailable = [&] { return static_cast<int>(scene.Reports("video_ads_available").size()); };
  ASSERT_GE(context.UpdateUntil(4000, [&] { return unavailable() == 1; }), 0);
  // The first report marks a try that found nothing. The second must come one full pause later;
  // trying on every frame would give a wait of one frame.
  EXPECT_EQ(context.UpdateUntil(4000, [&] { return unavailable() == 2; }), FramesToReach(Mediax::kInterRetry));
  // Becomes ready right after a failed try. It is still not shown before the next one, so the wait
  // is a whole pause again.
  scene.sdk.interstitialReady = true;
  EXPECT_EQ(context.UpdateUntil(4000, [&] { return scene.sdk.Count("ShowInterstitial") == 1; }),
            FramesToReach(Mediax::kInterRetry));
  // No Displayed event has arrived yet. The request counts as pending during that time, and a
  // second one must not be sent on top of it.
  scene.Wait(3);
  EXPECT_EQ(scene.sdk.Count("ShowInterstitial"), 1) << "asked for, waiting for its display";
  scene.sdk.Interstitial.Displayed.Raise(scene.sdk.interstitialUnit, {});
  scene.sdk.Interstitial.Hidden.Raise(scene.sdk.interstitialUnit, {});
  scene.sdk.interstitialReady = true;
  // The clock counts from the display. The 3 s spent waiting for it do not shorten the next
  // interval.
  EXPECT_EQ(context.UpdateUntil(4000, [&] { return scene.sdk.Count("ShowInterstitial") == 2; }), FramesToReach(30));
}

// A heal asked for 0.1 s before the interstitial is due: the player's video shows, the interstitial
// waits for it, and the team is never hit while either is up.
TEST(MediaxTest, AVideoAskedForJustBeforeAnInterstitialShowsFirstAndTheInterstitialWaits) {
  GameTestContext context;
  AdsScene scene(context);
  scene.creatures.Slots({0, -1, -1});
  scene.StartWithVideo();
  scene.sdk.interstitialReady = true;
  Mediax& client = scene.Client();
  // Stops 0.1 s before due. The video needs 0.2 s to be shown, so the interstitial falls due
  // halfway through that delay and has to give way to a request that is still pending.
  ASSERT_GE(context.UpdateUntil(4000, [&] { return client.interTime >= client._interCooldownDuration - 0.1f; }), 0);
  scene.ads->ShowRewardedVideo("heal_widget", nullptr);
  ASSERT_EQ(context.UpdateUntil(60, [&] { return scene.sdk.Count("ShowRewardedAd") == 1; }), 12);
  EXPECT_EQ(scene.sdk.Count("ShowInterstitial"), 0) << "the chosen video is not pushed aside";
  scene.sdk.Rewarded.Displayed.Raise(scene.sdk.rewardedUnit, {});
  EXPECT_TRUE(scene.creatures.hud->UIActive());
  // An interstitial is ready during these 5 s, so it is the displayed video that holds it back.
  scene.Wait(5);
  EXPECT_EQ(scene.sdk.Count("ShowInterstitial"), 0) << "nothing is shown over a displayed video";
  scene.sdk.Rewarded.ReceivedReward.Raise(scene.sdk.rewardedUnit, {}, {});
  EXPECT_TRUE(scene.creatures.hud->UIActive()) << "paid out but still on screen";
  scene.sdk.Rewarded.Hidden.Raise(scene.sdk.rewardedUnit, {});
  EXPECT_FALSE(scene.creatures.hud->UIActive());
  // The clock went to 0 at the display and stood still until the close, so the whole cooldown is
  // still to come.
  EXPECT_EQ(context.UpdateUntil(4000, [&] { return scene.sdk.Count("ShowInterstitial") == 1; }), FramesToReach(30))
      << "the clock restarted when the video was displayed";
}

// A rewarded show that fails over a displayed interstitial: the interstitial keeps its own placement
// and outcome, the failed show restarts no clock.
TEST(MediaxTest, AFailedShowOverADisplayedAdvertChangesNeitherItsReportsNorTheClock) {
  GameTestContext context;
  AdsScene scene(context);
  scene.StartWithVideo();
  services::ScriptedAdMediation& sdk = scene.sdk;
  sdk.interstitialReady = true;
  ASSERT_GE(context.UpdateUntil(4000, [&] { return sdk.Count("ShowInterstitial") == 1; }), 0);
  EXPECT_EQ(sdk.calls.back(), "ShowInterstitial(inter-unit, on_level)");
  sdk.Interstitial.Displayed.Raise(sdk.interstitialUnit, {});
  scene.ads->ShowRewardedVideo("revive_losescreen", nullptr);
  scene.Wait(AdsManager::kShowDelay);
  // The full call text is counted here, which also checks that the request carried its own
  // placement.
  ASSERT_EQ(sdk.Count("ShowRewardedAd(rewarded-unit, revive_losescreen)"), 1);
  sdk.Rewarded.DisplayFailed.Raise(sdk.rewardedUnit, {}, {});
  EXPECT_TRUE(scene.ads->stopTimer) << "the interstitial is still up";
  sdk.Interstitial.Hidden.Raise(sdk.interstitialUnit, {});
  // The rewarded request came later and used another placement. The interstitial must still report
  // on_level and watched, so the details of a displayed advert cannot be overwritten by a newer
  // request.
  EXPECT_EQ(scene.Reports("video_ads_watch"), Strings{"interstitial on_level watched"});
  EXPECT_EQ(scene.Reports("video_ads_started"),
            (Strings{"interstitial on_level start", "rewarded revive_losescreen start", "rewarded revive_losescreen cancel"}));
  const float clock = scene.Client().interTime;
  // The first request used up the loaded video, so another is made ready for a second failing
  // show, this time with nothing on screen.
  sdk.rewardedReady = true;
  scene.ads->ShowRewardedVideo("heal_widget", nullptr);
  scene.Wait(AdsManager::kShowDelay);
  sdk.Rewarded.DisplayFailed.Raise(sdk.rewardedUnit, {}, {});
  // The clock has to be above the earlier reading after the 0.2 s delay. A restart on the failed
  // show would have put it back to 0.
  EXPECT_GT(scene.Client().interTime, clock) << "nothing was displayed: the clock goes on";
}

TEST(MediaxTest, AnInterstitialReportsItsWholeLife) {
  GameTestContext context;
  AdsScene scene(context);
  scene.StartWithVideo();
  int hidden = 0;
  Mediax::interHide.Add(scene.Client(), [&](const Mediax::Data&) { ++hidden; });
  std::vector<bool> heard;
  scene.sdk.interstitialReady = true;
  // Called directly, without waiting for the clock, so the test has its own callback to listen to.
  scene.Client().ShowInterstitial([&](bool shown) { heard.push_back(shown); }, {});
  services::ScriptedAdMediation& sdk = scene.sdk;
  sdk.Interstitial.Displayed.Raise(sdk.interstitialUnit, {});
  EXPECT_TRUE(scene.ads->stopTimer);
  // Taken after the display, so the extra load is the one made when the interstitial closes.
  const int loads = sdk.Count("LoadInterstitial");
  sdk.Interstitial.Hidden.Raise(sdk.interstitialUnit, {});
  EXPECT_FALSE(scene.ads->stopTimer);
  EXPECT_EQ(sdk.Count("LoadInterstitial"), loads + 1);
  EXPECT_EQ(heard, std::vector<bool>{false}) << "an interstitial callback always hears false";
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(scene.Reports("video_ads_watch"), Strings{"interstitial on_level watched"});
}

TEST(MediaxTest, AnInterstitialThatFailsToShowIsReportedAsCancelled) {
  GameTestContext context;
  AdsScene scene(context);
  scene.StartWithVideo();
  std::vector<bool> heard;
  scene.sdk.interstitialReady = true;
  scene.Client().ShowInterstitial([&](bool shown) { heard.push_back(shown); }, {});
  // Raised by hand, as there was no Displayed event, so that the failure has a pause to release.
  scene.ads->stopTimer = true;
  scene.sdk.Interstitial.DisplayFailed.Raise(scene.sdk.interstitialUnit, {}, {});
  EXPECT_EQ(heard, std::vector<bool>{false});
  EXPECT_FALSE(scene.ads->stopTimer);
  EXPECT_EQ(scene.Reports("video_ads_started"), (Strings{"interstitial on_level start", "interstitial on_level cancel"}));
}

struct SkipCase {
  const char* name;
  bool skip;
  bool ready;
  bool online;
  Strings reports;  // video_ads_available
  int shows;
};

class SkipInterstitialTest : public ::testing::TestWithParam<SkipCase> {};

TEST_P(SkipInterstitialTest, TheTimerDrivenShow) {
  GameTestContext context;
  AdsScene scene(context);
  scene.StartWithVideo();
  std::vector<bool> heard;
  Mediax& client = scene.Client();
  client.skipInterstital = GetParam().skip;
  // The clock starts this show, not a call from the test, so the callback goes into the field that
  // the client reads.
  client._interCallback = [&](bool shown) { heard.push_back(shown); };
  // One frame is enough to fall due, so exactly one attempt is made before the checks.
  client.interTime = client._interCooldownDuration - 0.001f;
  scene.sdk.interstitialReady = GetParam().ready;
  Application::SetInternetReachable(GetParam().online);
  context.StepFrame();
  EXPECT_EQ(scene.Reports("video_ads_available"), GetParam().reports);
  EXPECT_EQ(scene.sdk.Count("ShowInterstitial"), GetParam().shows);
  // When nothing is shown the callback hears false within the same frame. When the advert is
  // requested it has heard nothing yet, because its answer comes with the close or the failure.
  EXPECT_EQ(heard, GetParam().shows == 0 ? std::vector<bool>{false} : std::vector<bool>{});
}

// The first two rows differ just in the connection: a skipped interstitial is silent online, but
// offline it is still reported as not available. Availability is therefore settled before the skip
// takes effect.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkipInterstitialTest,
    ::testing::Values(SkipCase{"SkippedReportsNothing", true, true, true, {}, 0},
                      SkipCase{"SkippedOfflineIsUnavailable", true, true, false, {"interstitial on_level not_available"}, 0},
                      SkipCase{"NoneReady", false, false, true, {"interstitial on_level not_available"}, 0},
                      SkipCase{"Shown", false, true, true, {"interstitial on_level success"}, 1}),
    testing_support::CaseName);

struct RevenueCase {
  const char* name;
  double revenue;
  bool sent;
};

class RevenueTest : public ::testing::TestWithParam<RevenueCase> {};

TEST_P(RevenueTest, RevenueIsSentAsAPurchaseWithItsSixParameters) {
  GameTestContext context;
  AdsScene scene(context);
  scene.StartWithVideo();
  const services::AdInfo info{"rewarded-unit", "REWARDED", "Scripted", "menu", GetParam().revenue};
  scene.sdk.Rewarded.RevenuePaid.Raise("rewarded-unit", info);
  const auto purchases = context.Analytics().Names("purchase");
  ASSERT_EQ(purchases.size(), GetParam().sent ? 1u : 0u);
  // For refused figures the empty list above is the whole check.
  if (!GetParam().sent) return;
  const services::AnalyticsParams expected{{"adUnitIdentifier", std::string("rewarded-unit")},
                                           {"currency", std::string("USD")},
                                           {"networkName", std::string("Scripted")},
                                           {"value", GetParam().revenue},
                                           {"location", std::string("DE")},
                                           {"placement", std::string("menu")}};
  // The comparison covers names, values and order, so reordering the parameters fails the test as
  // much as a wrong value does. The advert's format, REWARDED, is not among those sent.
  for (const auto& event : context.Analytics().events) {
    if (event.kind == "purchase") {
      EXPECT_EQ(event.params, expected);
    }
  }
}

// Zero is a valid figure and is sent; a negative one is not. NaN compares false with any number,
// so a test for revenue < 0 would let it through, while requiring revenue >= 0 keeps it out.
INSTANTIATE_TEST_SUITE_P(Figures, RevenueTest,
                         ::testing::Values(RevenueCase{"Positive", 0.0125, true}, RevenueCase{"Zero", 0.0, true},
                                           RevenueCase{"Negative", -1.0, false},
                                           RevenueCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), false}),
                         testing_support::CaseName);

TEST(MediaxTest, BannerAndInterstitialRevenueIsSentToo) {
  GameTestContext context;
  AdsScene scene(context);
  scene.StartWithVideo();
  scene.sdk.Banner.RevenuePaid.Raise("banner-unit", services::AdInfo{"banner-unit", "BANNER", "Scripted", "", 0.001});
  scene.sdk.Interstitial.RevenuePaid.Raise("inter-unit", services::AdInfo{"inter-unit", "INTER", "Scripted", "", 0.01});
  // One purchase from each of the two formats, so both have to be wired to the same report as the
  // rewarded one.
  EXPECT_EQ(context.Analytics().Names("purchase").size(), 2u);
}

TEST(MediaxTest, TheAdBreakShowsASecondBeforeItsInterstitial) {
  GameTestContext context;
  AdsScene scene(context);
  scene.StartWithVideo();
  scene.sdk.interstitialReady = true;
  scene.Client().StartRoutine(scene.Client().StartInter());
  // No frame has passed since the routine was started, so it must open the panel before its first
  // wait. The interstitial follows after 60 frames, which is one second.
  EXPECT_TRUE(scene.breakPanel->ActiveSelf());
  EXPECT_EQ(scene.sdk.Count("ShowInterstitial"), 0);
  EXPECT_EQ(context.UpdateUntil(120, [&] { return scene.sdk.Count("ShowInterstitial") == 1; }), 60);
}

TEST(MediaxTest, TheDebuggerAndConsentGoToTheService) {
  GameTestContext context;
  AdsScene scene(context);
  scene.StartWithVideo();
  scene.Client().SetHasUserConsent(true);
  scene.Client().ShowMediationDebugger();
  EXPECT_EQ(scene.sdk.Count("SetHasUserConsent(true)"), 1);
  EXPECT_EQ(scene.sdk.Count("ShowMediationDebugger"), 1);
}

TEST(MediaxTest, TheOtherPlatformStartsAttributionTwoSecondsLater) {
  GameTestContext context;
  AdsScene scene(context);
  // The service's initialisation is not finished in this test, so the usual route to attribution
  // stays unused and the calls below come from the routine alone.
  context.Start();
  scene.Client().StartRoutine(scene.Client().WaitForInitIOS(true));
  // 1.9 s and then 0.2 s more lie on either side of the 2 s delay.
  scene.Wait(1.9);
  EXPECT_TRUE(scene.attribution.calls.empty());
  scene.Wait(0.2);
  EXPECT_EQ(scene.attribution.calls, (Strings{"Initialize", "Start"}));
  // The argument given to the routine is passed on as the tracking permission.
  EXPECT_EQ(scene.social.calls, Strings{"SetAdvertiserTrackingEnabled(true)"});
}

}  // namespace
