/*
 * Drives one ad service through its events: Start subscribes and initialises it, the Initialized
 * event sets up interstitials, rewarded videos and the banner, and the handlers load the next
 * advert, answer the caller and report outcomes. Update fills interTime with play time and asks
 * for an interstitial when the clock is full. The show methods keep the caller's callback and data
 * in members until a close or a failed display empties them. SyncStopTimer passes the on-screen
 * state to AdsManager, whose stopTimer flag in turn holds the clock in Update.
 */
#include "game/ads/Mediax.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "game/ads/AdBreak.h"
#include "game/ads/AdsManager.h"
#include "game/battles/Arena.h"
#include "game/core/GameManager.h"
#include "game/analytics/StatlogEvents.h"
#include "game/ui/UIManager.h"
#include "services/Services.h"

namespace critlets {

namespace {

constexpr const char* kLog = "ADS";
constexpr const char* kInterstitial = "interstitial";
constexpr const char* kRewarded = "rewarded";
constexpr const char* kOnLevel = "on_level";
constexpr float kBreakBeforeInter = 1.0f;  // seconds the ad-break panel shows before the interstitial
constexpr float kIosInitWait = 2.0f;       // seconds

services::AdMediation& Sdk() { return services::Services::Ads(); }
void Write(const std::string& line) { Log::Debug(kLog, line); }

}  // namespace

void Mediax::Declare(Fields<Mediax>& f) {
  // The keys are deliberately not content fields: they come from the settings at start.
  f.Add("_interCooldownDuration", &Mediax::_interCooldownDuration);
  f.Add("_interFirstDelay", &Mediax::_interFirstDelay);
}

void Mediax::Start() {
  const services::ServiceKeys& keys = services::Services::Keys();
  _sdkKey = keys.adSdkKey;
  _androidKeys = keys.androidUnits;
  _iosKeys = keys.iosUnits;
  Write("Mediax.Start");
  services::AdMediation& sdk = Sdk();
  // A second Start on the same object must not subscribe again, or each payment would be sent
  // twice.
  if (!initSubscribed) {
    initSubscribed = true;
    const auto revenue = [this](const std::string& unit, const services::AdInfo& info) { OnAdRevenuePaidEvent(unit, info); };
    sdk.Interstitial.RevenuePaid.Add(*this, revenue);
    sdk.Rewarded.RevenuePaid.Add(*this, revenue);
    sdk.Banner.RevenuePaid.Add(*this, revenue);
    // Subscribed before InitializeSdk is called below, so the handler is in place however soon
    // initialisation finishes.
    sdk.Initialized.Add(*this, [this](const services::SdkConfiguration& configuration) { OnInitialized(configuration); });
  }
  sdk.SetSdkKey(_sdkKey);
  sdk.InitializeSdk();
  StartRoutine(WaitInternetConnection());
  sdk.SetIsAgeRestrictedUser(false);
}

void Mediax::Update() {
  const AdsManager& ads = AdsManager::Instance();
  if (ads.noAds || ads.stopTimer) return;  // the clock stands still
  const float due = InterDue();
  // The cap makes the clock land exactly on due and stay there while something blocks the show:
  // 29.99 s plus a 0.02 s frame gives 30, not 30.01. The test below then passes on each frame
  // until a display sets the clock back to zero.
  interTime = std::min(interTime + Time::DeltaTime(), due);
  if (interTime < due) return;
  // Due. It waits for a show already asked for, for a video the player chose (never pushed aside by
  // an interstitial), for the end of a fight or a screen and, after a try that showed nothing, a
  // pause; the clock restarts at a display.
  if (_interShowAsked || _isRvShowed || ads.IsShowPending() || Time::Now() < _nextInterTry || PlayBusy()) return;
  // Both arguments are copies of the members. After a close or a failed display these are empty,
  // so a show started by the clock then has no caller to answer.
  ShowInterstitial(_interCallback, _interData);
}

float Mediax::InterDue() const {
  // With a 30 s cooldown, a first delay of 90 makes the first interstitial wait 90 s and later
  // ones 30 s, while a first delay of 10 still gives 30 s. Only displays are counted, so a failed
  // try does not end the longer first wait.
  return _intersDisplayed == 0 ? std::max(_interCooldownDuration, _interFirstDelay) : _interCooldownDuration;
}

bool Mediax::PlayBusy() {
  const GameManager* game = GameManager::Find();
  const Arena* arena = Arena::Find();
  const UIManager* hud = UIManager::Find();
  // Each of the three may be absent from the current scene; an absent one counts as not busy.
  return (game && game->attack) || (arena && arena->IsArenaNow()) || (hud && hud->UIActive());
}

// Initialisation is tested first, here and in AdsReady, so an uninitialised service is never asked
// about an ad unit.
bool Mediax::IsRewardedVideoAvailable() const { return Sdk().IsInitialized() && Sdk().IsRewardedAdReady(rvKey()); }
bool Mediax::AdsReady() const { return Sdk().IsInitialized() && Sdk().IsInterstitialReady(interKey()); }
bool Mediax::GetConnectionIsAvailable() { return Application::InternetReachable(); }

Mediax::VideoState Mediax::RewardedVideoState() const {
  // Tested first, so a video that is already loaded still counts as Offline without a network.
  if (!GetConnectionIsAvailable()) return VideoState::Offline;
  if (IsRewardedVideoAvailable()) return VideoState::Ready;
  // A failed load retries with a growing pause; until one succeeds there is nothing to show.
  return _rewardedVideoLoadingRetries > 0 ? VideoState::NoFill : VideoState::Loading;
}

float Mediax::RetryDelay(int retries) {
  // The clamp keeps the shift defined for any count: 3 failures give 1 << 3 = 8 s, and 40 failures
  // give 1 << 6 = 64 s.
  return static_cast<float>(1 << std::clamp(retries, 0, kMostRetryExponent));
}

Routine Mediax::WaitInternetConnection() {
  while (!GetConnectionIsAvailable()) co_await Seconds(kReconnectWait);
  // Start has already asked once; this repeats the request after the network is reachable, unless
  // initialisation has finished by then. The routine then ends, so there is no third request from
  // here.
  if (!Sdk().IsInitialized()) Sdk().InitializeSdk();
}

void Mediax::OnInitialized(const services::SdkConfiguration& configuration) {
  // The format set-ups guard their own subscriptions, so a repeated Initialized event starts new
  // loads without adding handlers.
  InitInterstitials();
  InitRewardedVideos();
  InitializeBannerAds();
  services::Services::Social().Initialize();
  services::Services::Design().Initialize();
  StartAttribution();
  if (configuration.consentDialogState == services::ConsentDialogState::Applies) needShowGdrp = true;
  Write("Mediax.OnInitializedEvent");
}

void Mediax::StartAttribution() {
  const services::ServiceKeys& keys = services::Services::Keys();
  services::Services::Attribution().Initialize(keys.attributionKey, keys.storeId);
  services::Services::Attribution().Start();
}

Routine Mediax::WaitForInitIOS(bool trackingEnabled) {
  co_await Seconds(kIosInitWait);
  StartAttribution();
  services::Services::Social().SetAdvertiserTrackingEnabled(trackingEnabled);
}

void Mediax::SetHasUserConsent(bool hasUserConsent) { Sdk().SetHasUserConsent(hasUserConsent); }
void Mediax::ShowMediationDebugger() { Sdk().ShowMediationDebugger(); }

// Recomputed from both formats rather than set to a fixed value, so a rewarded video that fails
// while an interstitial is up leaves the flag true. Handlers must change their on-screen flag
// before calling this.
void Mediax::SyncStopTimer() const { AdsManager::Instance().stopTimer = FullScreenAdShown(); }

void Mediax::ReportAvailable(const std::string& adType, const std::string& placement, const std::string& result) {
  // The three report helpers read the network state when the report is sent, not when the advert
  // was asked for.
  StatlogEvents::Instance().VideoAdsAvailable(adType, placement, result, GetConnectionIsAvailable());
}
void Mediax::ReportStarted(const std::string& adType, const std::string& placement, const std::string& result) {
  StatlogEvents::Instance().VideoAdsStarted(adType, placement, result, GetConnectionIsAvailable());
}
void Mediax::ReportWatch(const std::string& adType, const std::string& placement, const std::string& result) {
  StatlogEvents::Instance().VideoAdsWatch(adType, placement, result, GetConnectionIsAvailable());
}

// Each format keeps its own outcome: a rewarded request while an interstitial is up must not
// change what the interstitial reports.
void Mediax::ReportInterWatchOnce(const std::string& result) {
  // The first outcome wins: after a tap has sent "clicked", the "watched" from the close is
  // dropped. ShowInterstitial clears the flag for the next advert.
  if (interWatchActivated) return;
  interWatchActivated = true;
  ReportWatch(kInterstitial, kOnLevel, result);
}

void Mediax::ReportRewardedWatchOnce(const std::string& result) {
  // The first of the three outcomes wins. A payout sends "watched" and silences the close; a close
  // with neither tap nor payout before it sends "canceled".
  if (watchActivated) return;
  watchActivated = true;
  ReportWatch(kRewarded, rewardedPlacement, result);
}

// Interstitials.

void Mediax::InitInterstitials() {
  services::AdMediation& sdk = Sdk();
  if (!interSubscribed) {
    // Subscribed once: a second initialisation must not double every report.
    interSubscribed = true;
    services::AdFormatEvents& events = sdk.Interstitial;
    events.Loaded.Add(*this, [this](const std::string& unit, const services::AdInfo& info) {
      Write("Mediax.OnInterstitialLoadedEvent(adUnitId=" + unit + ", adInfo=" + services::ToString(info) + ")");
      _interstitialLoadingRetries = 0;
    });
    events.LoadFailed.Add(*this, [this](const std::string& unit, const services::AdError& error) {
      Write("Mediax.OnInterstitialLoadFailedEvent(adUnitId=" + unit + ", errorInfo=" + services::ToString(error) + ")");
      // Counted before the delay is worked out, so the first failure waits 2 s rather than 1 s. A
      // successful load sets the count back to zero.
      ++_interstitialLoadingRetries;
      StartRoutine(LoadInterstitialAfter(RetryDelay(_interstitialLoadingRetries)));
    });
    events.Displayed.Add(*this, [this](const std::string&, const services::AdInfo&) {
      Write("Mediax.OnInterstitialDisplayedEvent");
      _interShowAsked = false;
      _interOnScreen = true;
      interTime = 0;
      ++_intersDisplayed;
      interDisplayed.Raise(_interData);
      // Runs after the listeners, so during interDisplayed the stopTimer flag has not been updated
      // yet.
      SyncStopTimer();
    });
    events.DisplayFailed.Add(*this, [this](const std::string& unit, const services::AdError& error,
                                           const services::AdInfo& info) {
      Write("Mediax.OnInterstitialAdFailedToDisplayEvent(adUnitId=" + unit + ", errorInfo=" + services::ToString(error) +
            ", adInfo=" + services::ToString(info) + ")");
      LoadInterstitial();
      InterNotShown();
      // Callback and data leave the members before the call, so an interstitial asked for inside
      // the callback keeps what it stores there.
      InterCallback callback = std::move(_interCallback);
      _interCallback = nullptr;
      _interData.reset();
      if (callback) callback(false);
      SyncStopTimer();
      ReportStarted(kInterstitial, kOnLevel, "cancel");
    });
    events.Clicked.Add(*this, [this](const std::string&, const services::AdInfo&) {
      Write("Mediax.OnInterstitialClickedEvent");
      ReportInterWatchOnce("clicked");
    });
    events.Hidden.Add(*this, [this](const std::string&, const services::AdInfo&) {
      Write("Mediax.OnInterstitialDismissedEvent");
      _interOnScreen = false;
      _prevShowAdsTime = Time::Now();
      LoadInterstitial();
      InterCallback callback = std::move(_interCallback);
      // A moved-from std::function is valid but its content is unspecified, so the member is
      // emptied explicitly; the same holds for the std::any below.
      _interCallback = nullptr;
      if (callback) callback(false);  // an interstitial never earns anything
      const Data data = std::move(_interData);
      _interData.reset();
      interHide.Raise(data);
      SyncStopTimer();
      ReportInterWatchOnce("watched");
    });
  }
  LoadInterstitial();
}

void Mediax::LoadInterstitial() {
  Sdk().LoadInterstitial(interKey());
  Write("Mediax.LoadInterstitial(adUnitId=" + interKey() + ")");
}

Routine Mediax::LoadInterstitialAfter(float seconds) {
  co_await Seconds(seconds);
  LoadInterstitial();
}

void Mediax::ShowInterstitial(InterCallback callback, Data data) {
  interWatchActivated = false;
  const bool ready = AdsReady();
  if (skipInterstital || !ready) {
    // An interstitial held back by skipInterstital alone, with an advert ready and the network up,
    // sends no report. The caller still hears false and the retry pause still starts.
    if (!ready || !GetConnectionIsAvailable()) ReportAvailable(kInterstitial, kOnLevel, "not_available");
    InterNotShown();
    if (callback) callback(false);
    return;
  }
  ReportAvailable(kInterstitial, kOnLevel, "success");
  ReportStarted(kInterstitial, kOnLevel, "start");
  // Keeps Update from asking again on the next frame, since the clock stays full until the
  // display. Displayed clears the flag, and so does InterNotShown after a failure.
  _interShowAsked = true;
  Sdk().ShowInterstitial(interKey(), kOnLevel);
  _interCallback = std::move(callback);
  _interData = std::move(data);
}

void Mediax::InterNotShown() {
  _interShowAsked = false;
  // The shorter time counts: a 30 s cooldown gives a 10 s pause, a 5 s cooldown gives 5 s. The
  // clock is not reset, so an interstitial that was due is tried again soon after the pause rather
  // than after a whole new cooldown.
  _nextInterTry = Time::Now() + static_cast<double>(std::min(kInterRetry, _interCooldownDuration));
}

Routine Mediax::StartInter() {
  // The panel is optional and the wait runs without it. Whether an advert is ready is tested only
  // after the wait, inside ShowInterstitial.
  if (AdBreak* panel = UIManager::Instance().adBreak.Get()) panel->Show();
  co_await Seconds(kBreakBeforeInter);
  ShowInterstitial(_interCallback, _interData);
}

// Rewarded videos.

void Mediax::InitRewardedVideos() {
  // A flag left true from an earlier show would hold back interstitials in Update.
  _isRvShowed = false;
  _isRvReceiveReward = false;
  services::AdMediation& sdk = Sdk();
  if (!rvSubscribed) {
    rvSubscribed = true;
    services::AdFormatEvents& events = sdk.Rewarded;
    events.Loaded.Add(*this, [this](const std::string&, const services::AdInfo&) {
      Write("Mediax.OnRewardedAdLoadedEvent");
      _rewardedVideoLoadingRetries = 0;
    });
    events.LoadFailed.Add(*this, [this](const std::string&, const services::AdError& error) {
      Write("Mediax.OnRewardedAdLoadFailedEvent(errorInfo=" + services::ToString(error) + ")");
      ++_rewardedVideoLoadingRetries;
      StartRoutine(LoadRewardedVideoAfter(RetryDelay(_rewardedVideoLoadingRetries)));
    });
    events.Displayed.Add(*this, [this](const std::string&, const services::AdInfo&) {
      Write("Mediax.OnRewardedAdDisplayedEvent");
      // _isRvShowed has been true since the request; this flag starts with the real display and is
      // the one FullScreenAdShown reads.
      _rvOnScreen = true;
      interTime = 0;  // a rewarded video on screen restarts the interstitial clock
      rvDisplayed.Raise(_rvData);
      SyncStopTimer();
    });
    events.DisplayFailed.Add(*this, [this](const std::string&, const services::AdError&, const services::AdInfo&) {
      LoadRewardedVideo();
      RvResetShowPrms();
      SyncStopTimer();  // an interstitial on screen keeps the field paused
      ReportStarted(kRewarded, rewardedPlacement, "cancel");
    });
    events.Clicked.Add(*this, [this](const std::string&, const services::AdInfo&) {
      Write("Mediax.OnRewardedAdClickedEvent");
      ReportRewardedWatchOnce("clicked");
    });
    events.ReceivedReward.Add(*this, [this](const std::string&, const services::AdReward& reward,
                                            const services::AdInfo& info) {
      Write("Mediax.OnRewardedAdReceivedRewardEvent(reward=" + services::ToString(reward) +
            ", adInfo=" + services::ToString(info) + ")");
      _isRvReceiveReward = true;
      rvReceivedReward.Raise(_rvData);
      // The video is still up until it closes: the field stays paused. Kept: the close that follows tells the caller that the show is over.
      if (RvCallback callback = _rvCallback) callback(true, true);
      ReportRewardedWatchOnce("watched");
    });
    events.Hidden.Add(*this, [this](const std::string&, const services::AdInfo&) {
      Write("Mediax.OnRewardedAdHiddenEvent");
      _rvOnScreen = false;
      _prevShowAdsTime = Time::Now();
      // The caller hears (false, false) here, before stopTimer is updated below.
      RvResetShowPrms();
      LoadRewardedVideo();
      SyncStopTimer();
      ReportRewardedWatchOnce("canceled");
    });
  }
  LoadRewardedVideo();
}

void Mediax::LoadRewardedVideo() { Sdk().LoadRewardedAd(rvKey()); }

Routine Mediax::LoadRewardedVideoAfter(float seconds) {
  co_await Seconds(seconds);
  LoadRewardedVideo();
}

void Mediax::ShowRewardedVideo(const std::string& placement, RvCallback callback, Data data) {
  rewardedPlacement = placement;
  watchActivated = false;
  if (IsRewardedVideoAvailable() && GetConnectionIsAvailable()) {
    // Forgetting the last refused placement lets it be reported again if videos run out later.
    notAvailablePlacement.clear();
    ReportAvailable(kRewarded, placement, "success");
    ReportStarted(kRewarded, placement, "start");
    // Callback, data and flags are set before the service is called, so its handlers find them
    // complete.
    _rvCallback = std::move(callback);
    _rvData = std::move(data);
    _isRvShowed = true;
    _isRvReceiveReward = false;
    Sdk().ShowRewardedAd(rvKey(), placement);
    return;
  }
  // Asking again for the same placement reports it once.
  if (notAvailablePlacement != placement) {
    notAvailablePlacement = placement;
    ReportAvailable(kRewarded, placement, "not_available");
  }
  // Nothing was stored for this request, so the caller is answered at once and a show in progress
  // keeps its own callback.
  if (callback) callback(false, false);
}

void Mediax::RvResetShowPrms() {
  _isRvShowed = false;
  // The members are emptied before the call, so a new video requested inside the callback keeps
  // its own callback, data and flag. After a payout the caller hears (true, true) and then (false,
  // false) from here; the second call must not be taken as a refusal of the reward.
  RvCallback callback = std::move(_rvCallback);
  _rvCallback = nullptr;
  _rvData.reset();
  if (callback) callback(false, false);
}

// Banner.

void Mediax::InitializeBannerAds() {
  _bannerAdUnitId = platformKeys().bannerKey;
  // ShowBanner returns early while this flag is true, so it must be cleared before a newly created
  // banner can be shown.
  _bannerIsShowed = false;
  if (!_bannerIsActive) return;
  services::AdMediation& sdk = Sdk();
  sdk.CreateBanner(_bannerAdUnitId, services::BannerPosition::BottomCenter);
  sdk.SetBannerExtraParameter(_bannerAdUnitId, "adaptive_banner", "false");
  sdk.SetBannerBackgroundColor(_bannerAdUnitId, kBlack);
  sdk.SetBannerPlacement(_bannerAdUnitId, kBannerPlacement);
  const AdsManager& ads = AdsManager::Instance();
  // With noAds or stopTimer set, the banner is created but waits for a later ShowBanner call.
  if (!ads.noAds && !ads.stopTimer) ShowBanner();
}

void Mediax::ShowBanner() {
  // A call before initialisation is not remembered; InitializeBannerAds makes its own choice once
  // the service is up.
  if (!_bannerIsActive || _bannerIsShowed || !Sdk().IsInitialized()) return;
  Sdk().ShowBanner(_bannerAdUnitId);
  _bannerIsShowed = true;
}

void Mediax::HideBanner() {
  if (!_bannerIsActive || !_bannerIsShowed) return;
  Sdk().HideBanner(_bannerAdUnitId);
  _bannerIsShowed = false;
}

// Revenue.

void Mediax::OnAdRevenuePaidEvent(const std::string& adUnitId, const services::AdInfo& adInfo) {
  (void)adUnitId;
  // Negative or not a number: nothing is sent.
  if (!(adInfo.revenue >= 0)) return;
  // A revenue of exactly 0 passes the test above and is sent. The value goes out unconverted,
  // labelled as USD.
  services::Services::Events().ReportPurchase({{"adUnitIdentifier", adInfo.adUnitIdentifier},
                                              {"currency", std::string("USD")},
                                              {"networkName", adInfo.networkName},
                                              {"value", adInfo.revenue},
                                              {"location", Sdk().GetSdkConfiguration().countryCode},
                                              {"placement", adInfo.placement}});
}

}  // namespace critlets
