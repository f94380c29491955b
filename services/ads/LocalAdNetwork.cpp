/*
 * Simulates an ad service with timers and seeded random draws. Calls change the state at once but
 * put their events in a queue, and Tick advances the timers and then empties that queue. A
 * full-screen advert goes from Load through FinishLoad to Show and Hide, with one unit slot per
 * format and one advert on screen at a time. Banners skip loading and need only CreateBanner and a
 * finished initialisation before ShowBanner.
 */
#include "services/ads/LocalAdNetwork.h"

#include <charconv>
#include <cmath>

#include "engine/core/Log.h"

namespace services {

namespace {

// Subtracting 0.1 from 0.5 five times leaves a tiny positive remainder; without this margin the
// timer would need one more tick.
constexpr double kEpsilon = 1e-9;          // frame times summed up to a length
constexpr double kLongestSeconds = 3600;   // a load or an advert longer than this is a typo
constexpr double kLeastRevenue = 0.002;    // USD of a full-screen impression
constexpr double kRevenueSpread = 0.018;   // USD above the least
constexpr double kBannerRevenue = 0.0005;  // USD of a banner impression

constexpr int kNotReady = -1;
constexpr int kAlreadyShowing = -2;
constexpr int kDisplayFailed = -3;
constexpr int kNoFill = 204;
constexpr int kNoConnection = -1009;

std::string_view Trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

bool ParseNumber(std::string_view text, double& value) {
  const char* end = text.data() + text.size();
  const auto [at, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be used up, so "5s" fails. from_chars also accepts "inf" and "nan", and a
  // NaN would slip through the range tests in Parse because its comparisons are false.
  return ec == std::errc() && at == end && std::isfinite(value);
}

}  // namespace

bool LocalAdSettings::Parse(std::string_view text, LocalAdSettings& settings, std::string& error) {
  // Work goes into a copy, so an error in a later pair leaves the caller's settings untouched.
  // Keys not named keep the values they came in with.
  LocalAdSettings parsed = settings;
  if (Trim(text).empty()) {
    error = "expected key=value pairs such as fill=0.9,load=1.5,fail=0.05,length=5";
    return false;
  }
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view pair = Trim(text.substr(0, comma));
    // With "fill=0.9, load=2" the first round takes "fill=0.9" and leaves " load=2", whose space
    // Trim removes. Without a comma the rest becomes empty and the loop ends.
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    const std::size_t equals = pair.find('=');
    if (equals == std::string_view::npos) {
      error = "\"" + std::string(pair) + "\" is not key=value (keys: fill, load, fail, length)";
      return false;
    }
    const std::string_view key = Trim(pair.substr(0, equals));
    const std::string_view number = Trim(pair.substr(equals + 1));
    double value = 0;
    if (!ParseNumber(number, value)) {
      error = std::string(key) + ": expected a number, got \"" + std::string(number) + "\"";
      return false;
    }
    const bool share = key == "fill" || key == "fail";
    const bool seconds = key == "load" || key == "length";
    if (!share && !seconds) {
      error = "unknown key \"" + std::string(key) + "\" (keys: fill, load, fail, length)";
      return false;
    }
    if (share && (value < 0 || value > 1)) {
      error = std::string(key) + ": expected a share from 0 to 1, got " + std::string(number);
      return false;
    }
    if (seconds && (value < 0 || value > kLongestSeconds)) {
      error = std::string(key) + ": expected seconds from 0 to 3600, got " + std::string(number);
      return false;
    }
    // A key given twice keeps its last value.
    if (key == "fill") parsed.fill = value;
    if (key == "fail") parsed.fail = value;
    if (key == "load") parsed.load = value;
    if (key == "length") parsed.length = value;
  }
  settings = parsed;
  return true;
}

LocalAdNetwork::LocalAdNetwork(LocalAdSettings networkSettings, uint64_t seed, std::function<bool()> isReachable,
                               bool completes)
    : settings(networkSettings), random(seed), reachable(std::move(isReachable)), completesByItself(completes) {
  // Calling an empty std::function throws, so a missing check counts as online.
  if (!reachable) reachable = [] { return true; };
}

// The draw is at least 0 and below 1, so a "less than" test against a share of 1 always passes and
// against 0 never does.
double LocalAdNetwork::Roll() { return std::uniform_real_distribution<double>(0.0, 1.0)(random); }

AdInfo LocalAdNetwork::Info(Format format, const std::string& adUnitId, const std::string& placement, double revenue) {
  return AdInfo{adUnitId, format == Format::Rewarded ? "REWARDED" : "INTER", kNetworkName, placement, revenue};
}

// Timers run before the queue is emptied, so an event that falls due in this tick is also raised
// in it. Time beyond the end of a timer is not carried over: a 2 second tick ends a 1.5 second
// load and the extra half second is dropped.
void LocalAdNetwork::Tick(double seconds) {
  if (initTimeLeft) {
    *initTimeLeft -= seconds;
    if (*initTimeLeft <= kEpsilon) {
      initTimeLeft.reset();
      initialized = true;
      Later([this, configuration = GetSdkConfiguration()] { Initialized.Raise(configuration); });
    }
  }
  for (Format format : {Format::Interstitial, Format::Rewarded}) {
    Unit& unit = UnitOf(format);
    if (unit.state != UnitState::Loading) continue;
    unit.timeLeft -= seconds;
    if (unit.timeLeft <= kEpsilon) FinishLoad(format);
  }
  if (shown) {
    shown->elapsed += seconds;
    if (shown->elapsed + kEpsilon >= shown->length) {
      // An advert waiting for Close stays here tick after tick; the flag keeps the reward from
      // being paid again.
      if (shown->format == Format::Rewarded && !shown->rewardPaid) {
        shown->rewardPaid = true;
        Later([this, unit = shown->adUnitId, info = Info(*shown)] {
          Rewarded.ReceivedReward.Raise(unit, AdReward{"Reward", 1}, info);
        });
      }
      // Hide comes after the reward is queued, so handlers get ReceivedReward before Hidden.
      if (completesByItself) Hide();
    }
  }
  // What the handlers ask for now waits for the next tick.
  std::vector<std::function<void()>> due = std::move(pending);
  pending.clear();
  for (const auto& raise : due) raise();
}

void LocalAdNetwork::SetSdkKey(const std::string& sdkKey) {
  // The stand-in serves any key; it is neither kept nor shown.
  (void)sdkKey;
}

void LocalAdNetwork::InitializeSdk() {
  // Offline the service cannot start; the client asks again once the device is online.
  if (initialized || initTimeLeft || !reachable()) return;
  initTimeLeft = kInitSeconds;
}

SdkConfiguration LocalAdNetwork::GetSdkConfiguration() const {
  return SdkConfiguration{ConsentDialogState::DoesNotApply, "ZZ"};
}

void LocalAdNetwork::Load(Format format, const std::string& adUnitId) {
  if (!initialized) {
    // The identifier is captured by value, since the caller's string may be gone when the event is
    // raised.
    Later([this, format, adUnitId] { EventsOf(format).LoadFailed.Raise(adUnitId, AdError{kNotReady, "not initialised"}); });
    return;
  }
  Unit& unit = UnitOf(format);
  // A repeated request raises no event of its own. A request for another unit takes over the slot,
  // discarding what was loading or ready there, and starts the full delay again.
  if (unit.state != UnitState::Empty && unit.adUnitId == adUnitId) return;  // already loading or loaded
  unit.state = UnitState::Loading;
  unit.adUnitId = adUnitId;
  unit.timeLeft = settings.load;
}

void LocalAdNetwork::FinishLoad(Format format) {
  Unit& unit = UnitOf(format);
  const std::string adUnitId = unit.adUnitId;
  // The connection counts at the end of the load, not at its start. Going offline fails the load
  // before a random number is drawn.
  if (!reachable()) {
    unit.state = UnitState::Empty;
    Later([this, format, adUnitId] {
      EventsOf(format).LoadFailed.Raise(adUnitId, AdError{kNoConnection, "no internet connection"});
    });
    return;
  }
  // With fill 0.9 a draw of 0.85 brings an advert and 0.95 reports no fill.
  if (Roll() < settings.fill) {
    unit.state = UnitState::Ready;
    Later([this, format, adUnitId, info = Info(format, adUnitId, "")] { EventsOf(format).Loaded.Raise(adUnitId, info); });
  } else {
    unit.state = UnitState::Empty;
    Later([this, format, adUnitId] { EventsOf(format).LoadFailed.Raise(adUnitId, AdError{kNoFill, "no fill"}); });
  }
}

bool LocalAdNetwork::IsInterstitialReady(const std::string& adUnitId) const {
  return initialized && interstitial.state == UnitState::Ready && interstitial.adUnitId == adUnitId;
}

bool LocalAdNetwork::IsRewardedAdReady(const std::string& adUnitId) const {
  return initialized && rewarded.state == UnitState::Ready && rewarded.adUnitId == adUnitId;
}

// Refusals are reported through DisplayFailed on a later tick, so the caller learns nothing from
// the call itself.
void LocalAdNetwork::Show(Format format, const std::string& adUnitId, const std::string& placement) {
  const auto failed = [this, format, adUnitId, placement](int code, const char* message) {
    Later([this, format, adUnitId, code, message, info = Info(format, adUnitId, placement)] {
      EventsOf(format).DisplayFailed.Raise(adUnitId, AdError{code, message}, info);
    });
  };
  // This test comes before the slot is touched, so a loaded advert survives being refused because
  // another is showing.
  if (shown) {
    failed(kAlreadyShowing, "another advert is on screen");
    return;
  }
  Unit& unit = UnitOf(format);
  if (!initialized || unit.state != UnitState::Ready || unit.adUnitId != adUnitId) {
    failed(kNotReady, "no advert loaded");
    return;
  }
  // Emptied before the failure draw, so an advert that fails to display is used up too and must be
  // loaded again. It also lets the next load begin while this advert is on screen.
  unit.state = UnitState::Empty;  // an advert is shown once
  if (Roll() < settings.fail) {
    failed(kDisplayFailed, "the advert failed to display");
    return;
  }
  shown = ShownAd{format, adUnitId, placement, 0, settings.length, false};
  ++shownCount;
  // A draw of 0.5 gives 0.002 + 0.5 * 0.018 = 0.011 USD. Displayed and RevenuePaid share this
  // figure, while the click, reward and hide events carry the unknown value -1.
  const AdInfo info = Info(*shown, kLeastRevenue + Roll() * kRevenueSpread);
  Later([this, format, adUnitId, info] {
    EventsOf(format).Displayed.Raise(adUnitId, info);
    EventsOf(format).RevenuePaid.Raise(adUnitId, info);
  });
}

void LocalAdNetwork::Hide() {
  if (!shown) return;
  // Copied before the reset, which destroys the advert the event still has to describe. The screen
  // is free at once, even though Hidden is raised later.
  const ShownAd ad = *shown;
  shown.reset();
  Later([this, ad, info = Info(ad)] { EventsOf(ad.format).Hidden.Raise(ad.adUnitId, info); });
}

void LocalAdNetwork::Close() { Hide(); }

void LocalAdNetwork::Click() {
  if (!shown) return;
  // The details are captured now because the advert may be closed before the event is raised.
  Later([this, format = shown->format, adUnitId = shown->adUnitId, info = Info(*shown)] {
    EventsOf(format).Clicked.Raise(adUnitId, info);
  });
}

void LocalAdNetwork::CreateBanner(const std::string& adUnitId, BannerPosition position) {
  (void)position;  // the desktop draws it along the bottom edge
  // There is a single banner, so a second call replaces its unit and hides it until ShowBanner.
  // This works before initialisation.
  banner.created = true;
  banner.shown = false;
  banner.adUnitId = adUnitId;
}

void LocalAdNetwork::SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value) {
  // The stand-in has no adaptive sizes; the parameter changes nothing.
  (void)adUnitId;
  (void)key;
  (void)value;
}

void LocalAdNetwork::SetBannerBackgroundColor(const std::string& adUnitId, const engine::Color& color) {
  // A colour set before CreateBanner, or for another unit, is ignored.
  if (banner.created && banner.adUnitId == adUnitId) banner.color = color;
}

void LocalAdNetwork::SetBannerPlacement(const std::string& adUnitId, const std::string& placement) {
  if (banner.created && banner.adUnitId == adUnitId) banner.placement = placement;
}

void LocalAdNetwork::ShowBanner(const std::string& adUnitId) {
  if (!initialized || !banner.created || banner.adUnitId != adUnitId) return;
  banner.shown = true;
  // Hiding and showing the banner again earns nothing more. The placement is copied into the event
  // at the first show, so it must be set before then to be reported.
  if (banner.revenuePaid) return;
  banner.revenuePaid = true;
  AdInfo info{adUnitId, "BANNER", kNetworkName, banner.placement, kBannerRevenue};
  Later([this, adUnitId, info] { Banner.RevenuePaid.Raise(adUnitId, info); });
}

void LocalAdNetwork::HideBanner(const std::string& adUnitId) {
  if (banner.adUnitId == adUnitId) banner.shown = false;
}

void LocalAdNetwork::ShowMediationDebugger() {
  // Reads the state only; unlike the advert calls, it writes its line immediately and queues no
  // event.
  const auto state = [](const Unit& unit) {
    return unit.state == UnitState::Ready ? "ready" : unit.state == UnitState::Loading ? "loading" : "empty";
  };
  engine::Log::Info("ADS", std::string("[LocalAdNetwork] initialised: ") + (initialized ? "yes" : "no") +
                               ", interstitial: " + state(interstitial) + ", rewarded: " + state(rewarded) +
                               ", banner: " + (IsBannerShown() ? "shown" : "hidden") + ", on screen: " +
                               (shown ? (shown->format == Format::Rewarded ? "rewarded" : "interstitial") : "none") +
                               ", consent: " + (hasUserConsent ? "given" : "not given") +
                               ", age restricted: " + (ageRestricted ? "yes" : "no"));
}

}  // namespace services
