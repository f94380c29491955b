/*
 * Checks the path of an advert from request to reward: AdsManager waits out a short delay, its
 * Mediax client asks the scripted service for a video, and the service's events decide whether the
 * placement is granted. Most tests start the scene with a video loaded, make a request, wait for
 * kShowDelay and then raise the events by hand or through WatchRewarded. The client lives in the
 * persistent scene and outlasts the coordinator, so several tests look at what happens when one of
 * them goes or is absent. Rewards are read from stored settings and from the scene.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/core/StoredKeys.h"
#include "tests/game/ads/AdsScene.h"
#include "tests/fixtures/TableCases.h"

namespace {

using namespace critlets;
using ads_test::AdsScene;
using testing_support::GameTestContext;

using Strings = std::vector<std::string>;

TEST(AdsManagerTest, OneClientServesTheWholeRunAndOutlivesTheScene) {
  GameTestContext context;
  AdsScene scene(context);
  scene.StartWithVideo();
  Mediax* client = AdsManager::GetMediax();
  ASSERT_NE(client, nullptr);
  // The client has to sit in the persistent scene, since loading the next scene would otherwise
  // take it away.
  EXPECT_EQ(&client->GetGameObject().GetScene(), &context.GetEngine().GetPersistentScene());
  // The next scene brings its own coordinator, which keeps the client it finds.
  const Template clientTemplate = scene.ads->_mediaxTemplate;
  // Filled by the load callback below, so it stays null until the requested scene has really been
  // built.
  Ref<AdsManager> next;
  context.GetEngine().RequestSceneLoad("Next", 1, [&](Scene& loaded) {
    AdsManager& ads = loaded.CreateObject("AdsManager").AddComponent<AdsManager>();
    ads._mediaxTemplate = clientTemplate;
    next = &ads;
  });
  context.StepFrames(2);
  ASSERT_NE(next.Get(), nullptr);
  EXPECT_EQ(AdsManager::GetMediax(), client);
  EXPECT_EQ(FindObjectsOfType<Mediax>().size(), 1u);
  EXPECT_EQ(scene.sdk.Count("InitializeSdk"), 2) << "the start and the reachability check, once per run";
  // Set on the new coordinator only. If the client still read the old one's flag, interTime would
  // go on counting during the ten frames.
  next->stopTimer = true;
  const float counted = client->interTime;
  context.StepFrames(10);
  EXPECT_EQ(client->interTime, counted) << "the client reads the flags of the scene it is in";
}

// The delay is 0.2 s and runs from the first request. The second one, at 0.1 s, replaces the
// placement without restarting the clock, so at 0.2 s a single video is shown, for bonusX2_widget.
TEST(AdsManagerTest, TwoRequestsWithinTheDelayShowOneVideoForTheSecondPlacement) {
  GameTestContext context;
  AdsScene scene(context);
  scene.creatures.Slots({0, 1, -1});
  scene.StartWithVideo();
  Critlet* wounded = scene.creatures.roster->CritletInSlot(0);
  // Low health makes a heal granted by mistake visible.
  wounded->hp = 10;
  scene.ads->ShowRewardedVideo("heal_widget", nullptr);
  scene.Wait(0.1);
  scene.ads->ShowRewardedVideo("bonusX2_widget", nullptr);
  EXPECT_TRUE(scene.ads->IsShowPending());
  scene.Wait(0.1);
  EXPECT_FALSE(scene.ads->IsShowPending());
  EXPECT_EQ(scene.sdk.Count("ShowRewardedAd"), 1);
  // With a video ready again, a show left over from the second request would go through and raise
  // the count to 2.
  scene.sdk.rewardedReady = true;  // the service has the next video at once
  scene.Wait(0.5);
  EXPECT_EQ(scene.sdk.Count("ShowRewardedAd"), 1) << "the second request made no show of its own";
  scene.sdk.WatchRewarded();
  EXPECT_TRUE(scene.creatures.game->coinsX2);
  EXPECT_EQ(wounded->hp, 10) << "the first placement grants nothing";
  EXPECT_EQ(scene.Reports("video_ads_started"), Strings{"rewarded bonusX2_widget start"});
}

// The screen closes at 0.1 s, halfway through the delay. The wait then runs to 0.6 s, long past
// the moment of the show, and the pending flag must have been cleared although no video was shown.
TEST(AdsManagerTest, AScreenClosedDuringTheDelayShowsNothing) {
  GameTestContext context;
  AdsScene scene(context);
  scene.StartWithVideo();
  scene.creatures.hud->ReviveScreenActive(true);
  scene.revive->ReviveButton();
  scene.Wait(0.1);
  scene.creatures.hud->ReviveScreenActive(false);
  scene.Wait(0.5);
  EXPECT_EQ(scene.sdk.Count("ShowRewardedAd"), 0);
  EXPECT_TRUE(scene.Reports("video_ads_available").empty());
  EXPECT_FALSE(scene.ads->IsShowPending()) << "a later request starts a new show";
}

struct PayoutCase {
  const char* name;
  int rewardEvents;  // payouts the service reports for one video
};

class PayoutOnceTest : public ::testing::TestWithParam<PayoutCase> {};

// The client reports a payout as (true, true) and the close as (false, false). A second grant
// would open cell 4 after cell 3, which is why both cells are read.
TEST_P(PayoutOnceTest, APaidOutVideoGrantsOnce) {
  GameTestContext context;
  AdsScene scene(context);
  scene.StartWithVideo();
  std::vector<std::pair<bool, bool>> heard;
  scene.ads->ShowRewardedVideo("slots_collection", nullptr);
  scene.Wait(AdsManager::kShowDelay);
  // Listens beside the coordinator: the client's callback sees what GetReward sees.
  Mediax::RvCallback granting = scene.Client()._rvCallback;
  // Wraps the client's callback and passes each call on through the copy taken above, so the
  // coordinator still grants while the test listens.
  scene.Client()._rvCallback = [&, granting](bool shown, bool earned) {
    heard.emplace_back(shown, earned);
    granting(shown, earned);
  };
  services::ScriptedAdMediation& sdk = scene.sdk;
  sdk.Rewarded.Displayed.Raise(sdk.rewardedUnit, {});
  // The payout events fall between Displayed and Hidden. Displayed alone must not reach the
  // callback, since the first call heard is already the payout.
  for (int i = 0; i < GetParam().rewardEvents; ++i) sdk.Rewarded.ReceivedReward.Raise(sdk.rewardedUnit, {}, {});
  sdk.Rewarded.Hidden.Raise(sdk.rewardedUnit, {});
  EXPECT_EQ(heard.front(), std::make_pair(true, true));
  EXPECT_EQ(heard.back(), std::make_pair(false, false)) << "the close ends the show";
  EXPECT_EQ(context.Settings().GetInt(keys::CritletCell(3)), 1);
  EXPECT_EQ(context.Settings().GetInt(keys::CritletCell(4)), 0) << "one slot for one video";
}

INSTANTIATE_TEST_SUITE_P(Payouts, PayoutOnceTest,
                         ::testing::Values(PayoutCase{"OnePayout", 1}, PayoutCase{"RepeatedPayout", 2}),
                         testing_support::CaseName);

// Displayed is followed by Hidden without a ReceivedReward between them, which counts as a
// canceled video.
TEST(AdsManagerTest, AVideoClosedEarlyGrantsNothing) {
  GameTestContext context;
  AdsScene scene(context);
  scene.StartWithVideo();
  scene.ads->ShowRewardedVideo("slots_collection", nullptr);
  scene.Wait(AdsManager::kShowDelay);
  scene.sdk.Rewarded.Displayed.Raise(scene.sdk.rewardedUnit, {});
  scene.sdk.Rewarded.Hidden.Raise(scene.sdk.rewardedUnit, {});
  EXPECT_EQ(context.Settings().GetInt(keys::CritletCell(3)), 0);
  EXPECT_EQ(scene.Reports("video_ads_watch"), Strings{"rewarded slots_collection canceled"});
}

TEST(AdsManagerTest, APayoutAfterItsCoordinatorWentGrantsNothing) {
  GameTestContext context;
  AdsScene scene(context);
  scene.StartWithVideo();
  scene.ads->ShowRewardedVideo("slots_collection", nullptr);
  scene.Wait(AdsManager::kShowDelay);
  Destroy(scene.ads->GetGameObject());  // its scene was left while the video played
  // Lets the destruction take effect before the payout arrives. The client is in the persistent
  // scene and still hears the service, but its coordinator is gone.
  context.StepFrame();
  scene.sdk.WatchRewarded();
  EXPECT_EQ(context.Settings().GetInt(keys::CritletCell(3)), 0);
}

// Each video opens the first cell still closed from 3 to 5. The fourth video finds them all open
// and changes nothing; cell 6 must not even get a stored key.
TEST(AdsManagerTest, SlotVideosOpenSlotsThreeFourAndFiveThenNothing) {
  GameTestContext context;
  AdsScene scene(context);
  scene.StartWithVideo();
  std::vector<std::vector<int>> opened;
  for (int video = 0; video < 4; ++video) {
    scene.WatchFor("slots_collection");
    opened.push_back({context.Settings().GetInt(keys::CritletCell(3)), context.Settings().GetInt(keys::CritletCell(4)),
                      context.Settings().GetInt(keys::CritletCell(5))});
  }
  EXPECT_EQ(opened, (std::vector<std::vector<int>>{{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 1, 1}}));
  EXPECT_FALSE(context.Settings().HasKey(keys::CritletCell(6)));
}

struct NoAdsCase {
  const char* name;
  int storedNoAds;
  int interstitials;  // shown in 31 s of play with one always ready
  int banners;        // banner shows
};

class NoAdsTest : public ::testing::TestWithParam<NoAdsCase> {};

TEST_P(NoAdsTest, NoAdsStopsInterstitialsAndTheBannerButNotRewardedVideos) {
  GameTestContext context;
  AdsScene scene(context);
  // Stored before Start, so the coordinator meets the setting on its way up. StartWithVideo is not
  // used here because the test loads an interstitial as well.
  context.Settings().SetInt(keys::kNoAds, GetParam().storedNoAds);
  context.Start();
  scene.sdk.FinishInitialization();
  scene.sdk.LoadRewarded();
  scene.sdk.LoadInterstitialAd();
  scene.Wait(31);
  EXPECT_EQ(scene.sdk.Count("ShowInterstitial"), GetParam().interstitials);
  EXPECT_EQ(scene.sdk.Count("ShowBanner"), GetParam().banners);
  EXPECT_EQ(scene.ads->CheckNoAds(), GetParam().storedNoAds == 1);
  // Runs in both cases: the purchase setting must leave the rewarded path untouched.
  scene.WatchFor("slots_collection");
  EXPECT_EQ(context.Settings().GetInt(keys::CritletCell(3)), 1) << "rewarded videos stay on";
}

INSTANTIATE_TEST_SUITE_P(Stored, NoAdsTest,
                         ::testing::Values(NoAdsCase{"AdvertsOn", 0, 1, 1}, NoAdsCase{"NoAds", 1, 0, 0}),
                         testing_support::CaseName);

// Unlike the stored setting above, this calls NoAds in a running scene. The banner must go at
// once, with no frame stepped, and the client's own flag must agree with the service.
TEST(AdsManagerTest, NoAdsHidesABannerAlreadyShown) {
  GameTestContext context;
  AdsScene scene(context);
  scene.StartWithVideo();
  ASSERT_TRUE(scene.sdk.bannerShown);
  scene.ads->NoAds();
  EXPECT_FALSE(scene.sdk.bannerShown);
  EXPECT_FALSE(scene.Client().isBannerShowed());
}

// What each paid-out placement grants, seen in the scene.
struct RewardCase {
  // Also used as the test name, so it must be unique and contain no spaces or hyphens.
  const char* placement;
  // Must be false before the video and true after it; the test checks both.
  std::function<bool(AdsScene&)> granted;
  std::function<void(AdsScene&)> prepare = [](AdsScene&) {};  // what the asking screen does first
};

// A new placement gets a row with a condition that its reward alone makes true. The boost row
// needs its menu open first, and with AdsScene's boostLevel of 5 the stored level must come to 6.
const RewardCase kRewardCases[] = {
    {"heal_widget", [](AdsScene& s) { return s.creatures.roster->CritletInSlot(0)->hp == s.creatures.roster->CritletInSlot(0)->fullHp; }},
    {"bonusX2_widget", [](AdsScene& s) { return s.creatures.game->coinsX2; }},
    {"boost_widget", [](AdsScene& s) { return s.ctx.Settings().GetInt(keys::CritletLevel(0)) == 6; },
     [](AdsScene& s) { s.creatures.hud->BoostMenuActive(true); }},
    {"revive_losescreen", [](AdsScene& s) { return s.creatures.game->continueTimesInStage == 1; }},
    {"upgrade_monster", [](AdsScene& s) { return s.critletMenu->GetGameObject().ActiveSelf(); }},
    {"evolve2_monster", [](AdsScene& s) { return s.critletMenu->GetGameObject().ActiveSelf(); }},
    {"chest_popup", [](AdsScene& s) { return !s.chest->GetGameObject().ActiveSelf(); }},
    {"slots_collection", [](AdsScene& s) { return s.ctx.Settings().GetInt(keys::CritletCell(3)) == 1; }},
};

class RewardTableTest : public ::testing::TestWithParam<RewardCase> {};

TEST_P(RewardTableTest, APaidOutVideoGrantsItsPlacementsReward) {
  GameTestContext context;
  AdsScene scene(context);
  scene.creatures.Slots({0, -1, -1});
  scene.StartWithVideo();
  // Low health and an open chest make the heal and chest conditions false at the start; otherwise
  // they would hold without any reward.
  scene.creatures.roster->CritletInSlot(0)->hp = 10;
  scene.chest->GetGameObject().SetActive(true);
  GetParam().prepare(scene);
  // Ends the case if the condition already holds, since the check after the video would then prove
  // nothing.
  ASSERT_FALSE(GetParam().granted(scene)) << "granted before the video";
  scene.WatchFor(GetParam().placement);
  EXPECT_TRUE(GetParam().granted(scene));
}

INSTANTIATE_TEST_SUITE_P(Placements, RewardTableTest, ::testing::ValuesIn(kRewardCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.placement); });

// The video is watched to the end, yet a name without a reward must leave health and the coin
// bonus alone.
TEST(AdsManagerTest, AnUnknownPlacementGrantsNothing) {
  GameTestContext context;
  AdsScene scene(context);
  scene.creatures.Slots({0, -1, -1});
  scene.StartWithVideo();
  scene.creatures.roster->CritletInSlot(0)->hp = 10;
  scene.WatchFor("daily_gift");
  EXPECT_EQ(scene.creatures.roster->CritletInSlot(0)->hp, 10);
  EXPECT_FALSE(scene.creatures.game->coinsX2);
  EXPECT_EQ(scene.ads->placement, std::optional<std::string>("daily_gift")) << "the last request is still named";
}

// The first four taps are only counted. The fifth opens the debugger and so does the sixth, so the
// count is not reset after opening.
TEST(AdsManagerTest, TheDebuggerOpensFromTheFifthTap) {
  GameTestContext context;
  AdsScene scene(context);
  scene.StartWithVideo();
  std::vector<int> opened;
  for (int tap = 1; tap <= 6; ++tap) {
    scene.ads->ShowDebugger();
    opened.push_back(scene.sdk.Count("ShowMediationDebugger"));
  }
  EXPECT_EQ(opened, (std::vector<int>{0, 0, 0, 0, 1, 2}));
}

TEST(AdsManagerTest, WithoutAClientTemplateRequestsDoNothing) {
  GameTestContext context;
  AdsScene scene(context);
  // Cleared before Start, so no client is created.
  scene.ads->_mediaxTemplate = Template{};
  context.Start();
  scene.ads->ShowRewardedVideo("heal_widget", nullptr);
  // One second is well past the 0.2 s delay, so a delayed show would have reached the service by
  // now. The empty call list shows that not even the SDK was initialized.
  scene.Wait(1);
  EXPECT_EQ(AdsManager::GetMediax(), nullptr);
  EXPECT_FALSE(scene.ads->RVReady());
  EXPECT_TRUE(scene.sdk.calls.empty());
}

}  // namespace
