/*
 * Runs the local ad network on simulated time and compares the events it raises with what each
 * advert should go through. A test picks the fill rate, load delay, failure rate and advert
 * length, initialises the network, then loads, shows and closes adverts with frames stepped
 * between. Requests are answered by events raised in later ticks, so a test must step at least one
 * frame before it reads the record. Chance comes from a seed, which makes the rate tests
 * repeatable.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/ads/LocalAdNetwork.h"
#include "tests/fixtures/TableCases.h"

namespace {

using namespace services;
using Format = LocalAdNetwork::Format;
using Strings = std::vector<std::string>;

// One frame in seconds; the tests count time in whole frames of this length.
constexpr double kFrame = 1.0 / 60.0;

/// A network with every event it raises written down as "Format.Event".
class Network {
 public:
  // The network asks for the connection through a lambda that reads the online flag, so a test can
  // cut the connection midway by changing the flag. That lambda and the listeners hold this
  // object's address, so it must stay where it was built. The fixed default seed gives the same
  // draws on each run.
  explicit Network(LocalAdSettings settings, bool completesByItself = true, uint64_t seed = 7)
      : network(settings, seed, [this] { return online; }, completesByItself) {
    Listen("Inter", network.Interstitial);
    Listen("Rewarded", network.Rewarded);
    Listen("Banner", network.Banner);
    network.Initialized.Add([this](const SdkConfiguration&) { events.emplace_back("Initialized"); });
  }
  /// Steps whole frames for `seconds`.
  void Run(double seconds) {
    // Adding 0.5 rounds to the nearest frame. A product such as 1.5 s over kFrame may land just
    // under 90, and plain truncation would then lose a frame.
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < frames; ++i) network.Tick(kFrame);
  }
  // Time passes whether or not the start succeeds, so offline tests can call this too and then
  // check IsInitialized.
  void Initialize() {
    network.InitializeSdk();
    Run(LocalAdNetwork::kInitSeconds);
  }
  [[nodiscard]] int Count(const std::string& event) const {
    return static_cast<int>(std::count(events.begin(), events.end(), event));
  }

  // This flag and the records below are declared before network, so they exist when it is
  // constructed and outlive it when it is destroyed.
  bool online = true;
  Strings events;
  std::vector<int> errorCodes;  // of load and display failures, in order
  Strings paidPlacements;       // the placement of each revenue event, in order
  LocalAdNetwork network;

 private:
  // The name is captured by value because the parameter is gone by the time an event is raised.
  // Load and display failures put their codes in one shared list, so a test that reads it must
  // know which kind it provoked.
  void Listen(const std::string& name, AdFormatEvents& format) {
    format.Loaded.Add([this, name](const std::string&, const AdInfo&) { events.push_back(name + ".Loaded"); });
    format.LoadFailed.Add([this, name](const std::string&, const AdError& e) {
      events.push_back(name + ".LoadFailed");
      errorCodes.push_back(e.code);
    });
    format.Displayed.Add([this, name](const std::string&, const AdInfo&) { events.push_back(name + ".Displayed"); });
    format.DisplayFailed.Add([this, name](const std::string&, const AdError& e, const AdInfo&) {
      events.push_back(name + ".DisplayFailed");
      errorCodes.push_back(e.code);
    });
    format.Clicked.Add([this, name](const std::string&, const AdInfo&) { events.push_back(name + ".Clicked"); });
    format.Hidden.Add([this, name](const std::string&, const AdInfo&) { events.push_back(name + ".Hidden"); });
    format.RevenuePaid.Add([this, name](const std::string&, const AdInfo& info) {
      events.push_back(name + ".RevenuePaid");
      paidPlacements.push_back(info.placement);
      EXPECT_GE(info.revenue, 0.0);
    });
    format.ReceivedReward.Add([this, name](const std::string&, const AdReward&, const AdInfo&) {
      events.push_back(name + ".ReceivedReward");
    });
  }
};

// Fill and fail are shares from 0 to 1, while load and length are seconds. All four are doubles,
// so swapped arguments would still compile.
LocalAdSettings Settings(double fill, double load, double fail, double length) {
  LocalAdSettings settings;
  settings.fill = fill;
  settings.load = load;
  settings.fail = fail;
  settings.length = length;
  return settings;
}

struct ParseCase {
  const char* name;
  const char* text;
  bool ok;
  LocalAdSettings expected;  // when ok
  const char* errorPart;     // when not ok
};

class ParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTest, ReadsTheAdsOption) {
  LocalAdSettings settings;
  std::string error;
  ASSERT_EQ(LocalAdSettings::Parse(GetParam().text, settings, error), GetParam().ok) << error;
  if (GetParam().ok) {
    EXPECT_DOUBLE_EQ(settings.fill, GetParam().expected.fill);
    EXPECT_DOUBLE_EQ(settings.load, GetParam().expected.load);
    EXPECT_DOUBLE_EQ(settings.fail, GetParam().expected.fail);
    EXPECT_DOUBLE_EQ(settings.length, GetParam().expected.length);
  } else {
    EXPECT_NE(error.find(GetParam().errorPart), std::string::npos) << error;
    // The fill must still be the default even when a valid one came before the bad part, as in
    // fill=0.5,load=-1. Parse therefore may not store values in the caller's settings as it goes.
    EXPECT_DOUBLE_EQ(settings.fill, LocalAdSettings{}.fill) << "a rejected option changes nothing";
  }
}

// SomeInAnyOrder also shows that keys left out keep their defaults, here 1.5 for load and 0 for
// fail, and that a space after the comma is accepted.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseTest,
    ::testing::Values(ParseCase{"AllFour", "fill=0.9,load=1.5,fail=0.05,length=5", true, Settings(0.9, 1.5, 0.05, 5), ""},
                      ParseCase{"SomeInAnyOrder", "length=2, fill=0.5", true, Settings(0.5, 1.5, 0, 2), ""},
                      ParseCase{"ShareAboveOne", "fill=2", false, {}, "from 0 to 1"},
                      ParseCase{"NegativeSeconds", "fill=0.5,load=-1", false, {}, "load"},
                      ParseCase{"UnknownKey", "size=3", false, {}, "unknown key"},
                      ParseCase{"NoValue", "fill", false, {}, "key=value"},
                      ParseCase{"NotANumber", "fail=often", false, {}, "expected a number"},
                      ParseCase{"Empty", "", false, {}, "key=value"}),
    testing_support::CaseName);

TEST(LocalAdNetworkTest, AnAdvertLoadsAfterItsDelay) {
  Network n(Settings(1, 1.5, 0, 5));
  n.Initialize();
  EXPECT_EQ(n.events, Strings{"Initialized"});
  n.network.LoadRewardedAd("rv");
  // This is 89 frames, one short of the 1.5 s delay; the next single frame is the 90th and makes
  // the advert ready. Readiness belongs to the unit that was loaded, so another unit's name stays
  // unready.
  n.Run(1.5 - kFrame);
  EXPECT_FALSE(n.network.IsRewardedAdReady("rv"));
  n.Run(kFrame);
  EXPECT_TRUE(n.network.IsRewardedAdReady("rv"));
  EXPECT_FALSE(n.network.IsRewardedAdReady("another unit"));
  EXPECT_EQ(n.Count("Rewarded.Loaded"), 1);
}

struct FillCase {
  const char* name;
  double fill;
  int loadedLeast;  // of 400 loads
  int loadedMost;
};

class FillTest : public ::testing::TestWithParam<FillCase> {};

// Each round makes one load, and each load must end in exactly one Loaded or LoadFailed, hence the
// total of 400.
TEST_P(FillTest, LoadsAreFilledAtTheFillRate) {
  Network n(Settings(GetParam().fill, 0, 0, 5));
  n.Initialize();
  for (int i = 0; i < 400; ++i) {
    n.network.LoadInterstitial("inter");
    n.network.Tick(kFrame);  // the load ends
    n.network.Tick(kFrame);  // its event is raised
    // Showing uses up the advert so that the next round needs a fresh load. Close runs even after
    // an unfilled load, when nothing is on screen, and must not disturb the count.
    if (n.network.IsInterstitialReady("inter")) n.network.ShowInterstitial("inter", "on_level");
    n.network.Close();
  }
  const int loaded = n.Count("Inter.Loaded");
  EXPECT_EQ(loaded + n.Count("Inter.LoadFailed"), 400);
  EXPECT_GE(loaded, GetParam().loadedLeast);
  EXPECT_LE(loaded, GetParam().loadedMost);
  for (int code : n.errorCodes) EXPECT_EQ(code, 204) << "no fill";
}

// A fill of 0.25 over 400 loads gives 100 on average, and the bounds leave 30 either side. The
// rates 0 and 1 allow no exception at all.
INSTANTIATE_TEST_SUITE_P(Rates, FillTest,
                         ::testing::Values(FillCase{"Never", 0, 0, 0}, FillCase{"Always", 1, 400, 400},
                                           FillCase{"OneInFour", 0.25, 70, 130}),
                         testing_support::CaseName);

struct FailCase {
  const char* name;
  double fail;
  int failedLeast;  // of 300 shows
  int failedMost;
};

class FailTest : public ::testing::TestWithParam<FailCase> {};

// Fill is 1 and the delay is 0, so an advert is there for each show and only the failure rate can
// make it fail.
TEST_P(FailTest, ShowsFailAtTheFailureRate) {
  Network n(Settings(1, 0, GetParam().fail, 0));
  n.Initialize();
  for (int i = 0; i < 300; ++i) {
    n.network.LoadRewardedAd("rv");
    n.network.Tick(kFrame);
    n.network.Tick(kFrame);
    n.network.ShowRewardedAd("rv", "heal_widget");
    n.network.Tick(kFrame);  // a zero-length advert ends at once
    n.network.Tick(kFrame);
  }
  const int failed = n.Count("Rewarded.DisplayFailed");
  EXPECT_EQ(failed + n.Count("Rewarded.Displayed"), 300);
  // A failed show never opened, so it must not report being closed.
  EXPECT_EQ(n.Count("Rewarded.Hidden"), n.Count("Rewarded.Displayed"));
  EXPECT_GE(failed, GetParam().failedLeast);
  EXPECT_LE(failed, GetParam().failedMost);
}

// A rate of 0.2 over 300 shows gives 60 on average, with 20 allowed either side.
INSTANTIATE_TEST_SUITE_P(Rates, FailTest,
                         ::testing::Values(FailCase{"Never", 0, 0, 0}, FailCase{"Always", 1, 300, 300},
                                           FailCase{"OneInFive", 0.2, 40, 80}),
                         testing_support::CaseName);

TEST(LocalAdNetworkTest, HeadlessARewardedAdvertPaysAndClosesAtTheEndOfItsLength) {
  Network n(Settings(1, 0.5, 0, 2));
  n.Initialize();
  n.network.LoadRewardedAd("rv");
  n.Run(0.5);
  // Drops the Initialized and Loaded entries, so the comparisons below cover the show alone.
  n.events.clear();
  n.network.ShowRewardedAd("rv", "heal_widget");
  EXPECT_TRUE(n.events.empty()) << "events wait for the next tick";
  n.network.Tick(kFrame);
  EXPECT_EQ(n.events, (Strings{"Rewarded.Displayed", "Rewarded.RevenuePaid"}));
  ASSERT_NE(n.network.Showing(), nullptr);
  // One frame has passed since the show, and these 118 make 119 of the 120 in 2 s. The reward must
  // still be missing here and arrive with the next frame, ahead of Hidden. Revenue is paid at
  // display instead, without waiting for the end.
  n.Run(2 - 2 * kFrame);
  EXPECT_EQ(n.Count("Rewarded.ReceivedReward"), 0);
  n.Run(kFrame);
  EXPECT_EQ(n.events, (Strings{"Rewarded.Displayed", "Rewarded.RevenuePaid", "Rewarded.ReceivedReward", "Rewarded.Hidden"}));
  EXPECT_EQ(n.network.Showing(), nullptr);
  EXPECT_FALSE(n.network.IsRewardedAdReady("rv")) << "an advert is shown once";
  EXPECT_EQ(n.network.ShownCount(), 1);
}

// With completesByItself false, running 5 s past a 2 s advert leaves it open with its remaining
// time held at 0, not below. Click and Close then reach the listeners in that order on the next
// frame, and an interstitial gives no reward.
TEST(LocalAdNetworkTest, OnTheDesktopTheAdvertWaitsForItsCloseButton) {
  Network n(Settings(1, 0, 0, 2), false);
  n.Initialize();
  n.network.LoadInterstitial("inter");
  n.Run(2 * kFrame);
  n.network.ShowInterstitial("inter", "on_level");
  n.Run(5);
  ASSERT_NE(n.network.Showing(), nullptr);
  EXPECT_EQ(n.network.Showing()->Remaining(), 0);
  n.network.Click();
  n.network.Close();
  n.Run(kFrame);
  EXPECT_EQ(n.events, (Strings{"Initialized", "Inter.Loaded", "Inter.Displayed", "Inter.RevenuePaid", "Inter.Clicked", "Inter.Hidden"}));
}

struct CloseCase {
  const char* name;
  double watched;  // seconds before the close button
  int rewards;
};

class CloseRewardedTest : public ::testing::TestWithParam<CloseCase> {};

// The reward depends on the time watched when Close is called, while Hidden is raised either way.
TEST_P(CloseRewardedTest, ARewardedAdvertPaysOnlyWhenWatchedToTheEnd) {
  Network n(Settings(1, 0, 0, 3), false);
  n.Initialize();
  n.network.LoadRewardedAd("rv");
  n.Run(2 * kFrame);
  n.network.ShowRewardedAd("rv", "heal_widget");
  n.Run(GetParam().watched);
  n.network.Close();
  n.Run(kFrame);
  EXPECT_EQ(n.Count("Rewarded.ReceivedReward"), GetParam().rewards);
  EXPECT_EQ(n.Count("Rewarded.Hidden"), 1);
}

// The advert lasts 3 s. Closing at exactly 3 s already pays, and waiting until 10 s still pays
// only once.
INSTANTIATE_TEST_SUITE_P(Closes, CloseRewardedTest,
                         ::testing::Values(CloseCase{"Early", 2.5, 0}, CloseCase{"AtTheEnd", 3, 1}, CloseCase{"Later", 10, 1}),
                         testing_support::CaseName);

TEST(LocalAdNetworkTest, OfflineTheServiceDoesNotStartAndLoadsFail) {
  Network n(Settings(1, 0.5, 0, 5));
  n.online = false;
  n.Initialize();
  EXPECT_FALSE(n.network.IsInitialized());
  // A start asked for offline is not retried when time passes; InitializeSdk has to be called
  // again once the connection is back.
  n.Run(10);
  EXPECT_FALSE(n.network.IsInitialized()) << "it waits to be asked again";
  n.online = true;
  n.Initialize();
  EXPECT_TRUE(n.network.IsInitialized());
  n.network.LoadRewardedAd("rv");
  // The load was requested online and the connection drops before its 0.5 s delay has run. It must
  // still fail, so being online at the request is not enough.
  n.online = false;
  n.Run(0.6);
  EXPECT_EQ(n.Count("Rewarded.LoadFailed"), 1);
  EXPECT_EQ(n.errorCodes, std::vector<int>{-1009});
}

// The failure rate is 0, so both failures are refusals: the first show has nothing loaded, and the
// second comes while the interstitial is still open. That interstitial stays up because this
// network does not close adverts by itself.
TEST(LocalAdNetworkTest, AShowWithoutAnAdvertOrOverAnotherFails) {
  Network n(Settings(1, 0, 0, 5), false);
  n.Initialize();
  n.network.ShowRewardedAd("rv", "heal_widget");
  n.network.LoadInterstitial("inter");
  n.network.LoadRewardedAd("rv");
  n.Run(2 * kFrame);
  n.network.ShowInterstitial("inter", "on_level");
  n.network.ShowRewardedAd("rv", "heal_widget");
  n.Run(kFrame);
  EXPECT_EQ(n.Count("Rewarded.DisplayFailed"), 2);
  EXPECT_EQ(n.Count("Inter.Displayed"), 1);
  EXPECT_TRUE(n.network.IsRewardedAdReady("rv")) << "a refused show keeps the advert";
}

// The record must hold the failure and nothing else: a load does not start the service, nor is it
// kept until the service starts.
TEST(LocalAdNetworkTest, ALoadBeforeInitialisationFails) {
  Network n(Settings(1, 0, 0, 5));
  n.network.LoadInterstitial("inter");
  n.Run(kFrame);
  EXPECT_EQ(n.events, Strings{"Inter.LoadFailed"});
}

TEST(LocalAdNetworkTest, TheBannerShowsOnceCreatedAndPaysItsImpressionOnce) {
  Network n(Settings(1, 0, 0, 5));
  n.network.CreateBanner("banner", BannerPosition::BottomCenter);
  n.network.ShowBanner("banner");
  EXPECT_FALSE(n.network.IsBannerShown()) << "not before initialisation";
  n.Initialize();
  n.network.SetBannerBackgroundColor("banner", engine::Color{0.2f, 0.2f, 0.2f, 1});
  // The banner created before initialisation is still known, so it is shown without a second
  // CreateBanner.
  n.network.ShowBanner("banner");
  EXPECT_TRUE(n.network.IsBannerShown());
  EXPECT_EQ(n.network.BannerColor(), (engine::Color{0.2f, 0.2f, 0.2f, 1}));
  n.network.HideBanner("banner");
  EXPECT_FALSE(n.network.IsBannerShown());
  n.network.ShowBanner("banner");
  n.Run(kFrame);
  // The banner was shown, hidden and shown again, yet its impression is paid a single time.
  EXPECT_EQ(n.Count("Banner.RevenuePaid"), 1);
}

// Fill and failure are both left to chance, so the event list reflects both kinds of draw. A show
// is tried even when the load was not filled, which adds a failure to the list. Fifty rounds make
// it very unlikely that two different seeds give the same list.
TEST(LocalAdNetworkTest, TheSameSeedGivesTheSameAdverts) {
  const auto run = [](uint64_t seed) {
    Network n(Settings(0.5, 0, 0.3, 0), true, seed);
    n.Initialize();
    for (int i = 0; i < 50; ++i) {
      n.network.LoadRewardedAd("rv");
      n.Run(2 * kFrame);
      n.network.ShowRewardedAd("rv", "heal_widget");
      n.Run(2 * kFrame);
    }
    return n.events;
  };
  EXPECT_EQ(run(3), run(3));
  EXPECT_NE(run(3), run(4));
}

TEST(LocalAdNetworkTest, RevenueNamesThePlacementOfTheShowOrTheBanner) {
  Network n(Settings(1, 0, 0, 1));
  n.Initialize();
  n.network.CreateBanner("banner", BannerPosition::BottomCenter);
  // A banner's ShowBanner takes no placement, so it is set beforehand; the other formats name
  // theirs when shown.
  n.network.SetBannerPlacement("banner", "banner_bottom");
  n.network.ShowBanner("banner");
  n.network.LoadRewardedAd("rv");
  n.network.LoadInterstitial("inter");
  n.Run(2 * kFrame);
  n.network.ShowRewardedAd("rv", "revive_losescreen");
  // Two seconds outlast the 1 s advert, so it has closed by itself before the interstitial is
  // shown; an open one would make that show fail.
  n.Run(2);
  n.network.ShowInterstitial("inter", "on_level");
  n.Run(2);
  EXPECT_EQ(n.paidPlacements, (Strings{"banner_bottom", "revive_losescreen", "on_level"}));
}

}  // namespace
