// The ad-mediation service the game's ad client talks to: one SDK key, interstitial, rewarded and
// banner units, and the events it raises about each advert's life. Events arrive on the main loop,
// never from inside one of the calls below.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/math/Color.h"

namespace services {

/// Whether a consent dialog applies to the player, as the service reports it at initialisation.
enum class ConsentDialogState { Unknown = 0, Applies = 1, DoesNotApply = 2 };

enum class BannerPosition { TopCenter, BottomCenter };

struct SdkConfiguration {
  ConsentDialogState consentDialogState = ConsentDialogState::Unknown;
  std::string countryCode;  // two letters, "ZZ" when unknown
};

/// What the service tells about one advert.
struct AdInfo {
  std::string adUnitIdentifier;  // the unit it was loaded for
  std::string format;            // "INTER", "REWARDED" or "BANNER"
  std::string networkName;       // the network that served it
  std::string placement;         // placement named at show time; empty when none was
  double revenue = -1;           // USD earned by this impression; negative when unknown
};

struct AdError {
  int code = 0;         // the service's error number
  std::string message;  // for people
};

struct AdReward {
  std::string label;  // reward name the network reports
  int amount = 0;
};

/// The events of one ad format. Every event names the ad unit first.
struct AdFormatEvents {
  engine::Event<const std::string&, const AdInfo&> Loaded;
  engine::Event<const std::string&, const AdError&> LoadFailed;
  engine::Event<const std::string&, const AdInfo&> Displayed;
  engine::Event<const std::string&, const AdError&, const AdInfo&> DisplayFailed;
  engine::Event<const std::string&, const AdInfo&> Clicked;
  engine::Event<const std::string&, const AdInfo&> Hidden;
  engine::Event<const std::string&, const AdInfo&> RevenuePaid;
  engine::Event<const std::string&, const AdReward&, const AdInfo&> ReceivedReward;  // rewarded ads only
};

class AdMediation {
 public:
  virtual ~AdMediation() = default;

  virtual void SetSdkKey(const std::string& sdkKey) = 0;
  /// Starts initialisation; Initialized is raised once it is done.
  virtual void InitializeSdk() = 0;
  [[nodiscard]] virtual bool IsInitialized() const = 0;
  [[nodiscard]] virtual SdkConfiguration GetSdkConfiguration() const = 0;

  virtual void LoadInterstitial(const std::string& adUnitId) = 0;
  [[nodiscard]] virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
  /// `placement` names where in the game the advert shows; the service reports it back in AdInfo.
  virtual void ShowInterstitial(const std::string& adUnitId, const std::string& placement) = 0;

  virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
  [[nodiscard]] virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
  virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) = 0;

  virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
  virtual void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value) = 0;
  virtual void SetBannerBackgroundColor(const std::string& adUnitId, const engine::Color& color) = 0;
  virtual void SetBannerPlacement(const std::string& adUnitId, const std::string& placement) = 0;
  virtual void ShowBanner(const std::string& adUnitId) = 0;
  virtual void HideBanner(const std::string& adUnitId) = 0;

  virtual void SetIsAgeRestrictedUser(bool ageRestricted) = 0;
  virtual void SetHasUserConsent(bool hasUserConsent) = 0;
  /// The service's own diagnostics screen, for developers.
  virtual void ShowMediationDebugger() = 0;

  engine::Event<const SdkConfiguration&> Initialized;
  AdFormatEvents Interstitial;
  AdFormatEvents Rewarded;
  AdFormatEvents Banner;
};

/// One-line descriptions for log lines ("[AdInfo adUnitIdentifier: ..., ...]").
[[nodiscard]] std::string ToString(const AdInfo& info);
[[nodiscard]] std::string ToString(const AdError& error);
[[nodiscard]] std::string ToString(const AdReward& reward);

}  // namespace services
