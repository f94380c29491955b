// The game's one ad client: starts the ad service and the marketing services, keeps an interstitial
// and a rewarded video loaded, shows the banner, paces interstitials by play time, shows rewarded
// videos on request and reports every step of every advert to the analytics sender.
#pragma once

#include <any>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/core/GameNamespace.h"
#include "services/ServiceKeys.h"
#include "services/ads/AdMediation.h"

namespace critlets {

/// Created once per run by AdsManager and kept through scene loads. The service's events arrive on
/// the main loop.
class Mediax final : public Component {
 public:
  static constexpr const char* TypeName = "Mediax";
  static void Declare(Fields<Mediax>& f);

  using Keys = services::AdUnitKeys;
  using InterCallback = std::function<void(bool isShow)>;
  using RvCallback = std::function<void(bool isShowed, bool isEarnedReward)>;
  using Data = std::any;  // the caller's data, handed back through the notification lists

  static constexpr float kDefaultInterCooldown = 30;  // seconds of play between interstitials
  static constexpr float kReconnectWait = 10;         // seconds between two reachability tests
  static constexpr int kMostRetryExponent = 6;        // load retries wait at most 2^6 = 64 s
  static constexpr float kInterRetry = 10;            // seconds (at most the cooldown) before a due interstitial
                                                      // that could not show is tried again
  static constexpr const char* kBannerPlacement = "banner";

  /// Whether a rewarded video could be shown now, and if not, why.
  enum class VideoState { Ready, Offline, Loading, NoFill };

  /// Takes the keys from the settings and starts the service.
  void Start() override;
  /// Counts play time toward the next interstitial and shows it when due.
  void Update() override;

  [[nodiscard]] const Keys& platformKeys() const { return _androidKeys; }
  [[nodiscard]] const std::string& rvKey() const { return platformKeys().rvKey; }
  [[nodiscard]] const std::string& interKey() const { return platformKeys().interKey; }
  /// The service is initialised and a rewarded video is ready.
  [[nodiscard]] bool IsRewardedVideoAvailable() const;
  /// The service is initialised and an interstitial is ready.
  [[nodiscard]] bool AdsReady() const;
  [[nodiscard]] VideoState RewardedVideoState() const;
  /// An interstitial or a rewarded video is displayed: from its display until it closes, whatever
  /// the order of payout, failures of other shows and the close.
  [[nodiscard]] bool FullScreenAdShown() const { return _interOnScreen || _rvOnScreen; }
  [[nodiscard]] static bool GetConnectionIsAvailable();
  [[nodiscard]] bool isBannerShowed() const { return _bannerIsShowed; }
  [[nodiscard]] bool isBannerActive() const { return _bannerIsActive; }
  /// Seconds to wait before the next load after this many failures in a row: 2, 4, ... 64.
  [[nodiscard]] static float RetryDelay(int retries);

  /// Shows a rewarded video for a placement; `callback` hears (false, false) when none can be shown
  /// or it closes, and (true, true) when it pays out.
  void ShowRewardedVideo(const std::string& placement, RvCallback callback, Data data);
  /// Shows an interstitial now, if one is ready; the callback always hears false.
  void ShowInterstitial(InterCallback callback, Data data);
  void LoadInterstitial();
  void LoadRewardedVideo();
  void ShowBanner();
  void HideBanner();
  void SetHasUserConsent(bool hasUserConsent);
  void ShowMediationDebugger();
  /// For the other mobile platform: waits 2 s, then starts attribution and sets advertiser tracking.
  Routine WaitForInitIOS(bool trackingEnabled);
  /// Shows the ad-break panel, waits a second, then shows the interstitial.
  Routine StartInter();
  void EndBreak() {}

  // Class-wide notifications, each with the caller's data.
  static inline Event<const Data&> rvDisplayed;
  static inline Event<const Data&> rvReceivedReward;
  static inline Event<const Data&> interDisplayed;
  static inline Event<const Data&> interHide;

  // Settings: filled from the service keys at start, never from content.
  std::string _sdkKey;                                // the ad service key
  Keys _androidKeys;                                  // ad units of the phone build
  Keys _iosKeys;                                      // ad units of the other platform (not read here)
  float _interCooldownDuration = kDefaultInterCooldown;  // seconds of play between interstitials
  float _interFirstDelay = 0;  // seconds of play in a run before its first interstitial (if longer than the cooldown)

  bool skipInterstital = false;          // interstitials are not shown
  bool needShowGdrp = false;             // the service reports that a consent dialog applies
  float interTime = 0;                   // seconds of play toward the next interstitial; restarts at a display
  std::string rewardedPlacement;         // placement of the rewarded video asked for last
  bool watchActivated = false;           // the rewarded video's watch outcome has been reported
  bool interWatchActivated = false;      // the interstitial's watch outcome has been reported
  std::string notAvailablePlacement;     // last placement reported as not available
  InterCallback _interCallback;          // of the interstitial in progress
  Data _interData;
  int _interstitialLoadingRetries = 0;   // load failures in a row
  double _prevShowAdsTime = 0;           // game seconds at which the last full-screen advert closed
  RvCallback _rvCallback;                // of the rewarded video in progress
  Data _rvData;
  bool _isRvShowed = false;              // a rewarded video is on screen
  bool _isRvReceiveReward = false;       // the current rewarded video has paid out
  bool _interOnScreen = false;           // an interstitial is displayed (display event to close or failure)
  bool _rvOnScreen = false;              // a rewarded video is displayed
  bool _interShowAsked = false;          // an interstitial show waits for its display or failure
  double _nextInterTry = 0;              // game seconds before which a due interstitial is not tried again
  int _intersDisplayed = 0;              // interstitials displayed in this run
  int _rewardedVideoLoadingRetries = 0;  // load failures in a row
  bool _bannerIsActive = true;           // banners are used at all
  std::string _bannerAdUnitId;           // banner unit in use
  bool _bannerIsShowed = false;          // the banner is shown

 private:
  Routine WaitInternetConnection();
  Routine LoadInterstitialAfter(float seconds);
  Routine LoadRewardedVideoAfter(float seconds);
  void OnInitialized(const services::SdkConfiguration& configuration);
  void InitInterstitials();
  void InitRewardedVideos();
  void InitializeBannerAds();
  void StartAttribution();
  void RvResetShowPrms();
  void OnAdRevenuePaidEvent(const std::string& adUnitId, const services::AdInfo& adInfo);
  /// Play time the next interstitial waits for: the first of a run waits the longer first delay.
  [[nodiscard]] float InterDue() const;
  /// A fight, a duel or a screen is on: a due interstitial waits for its end rather than break in.
  [[nodiscard]] static bool PlayBusy();
  /// The coordinator's "advert on screen" flag follows the two display states.
  void SyncStopTimer() const;
  void InterNotShown();
  static void ReportAvailable(const std::string& adType, const std::string& placement, const std::string& result);
  static void ReportStarted(const std::string& adType, const std::string& placement, const std::string& result);
  static void ReportWatch(const std::string& adType, const std::string& placement, const std::string& result);
  void ReportInterWatchOnce(const std::string& result);
  void ReportRewardedWatchOnce(const std::string& result);

  bool initSubscribed = false;           // the start-up subscriptions are made once
  bool interSubscribed = false;          // the interstitial handlers are subscribed
  bool rvSubscribed = false;             // the rewarded handlers are subscribed
};

}  // namespace critlets
