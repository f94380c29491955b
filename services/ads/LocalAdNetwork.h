// An ad network on the device, standing in for the mediation service: adverts load after a delay,
// come with a fill rate, fail to show at a failure rate and stay on screen for their length. It
// moves only when ticked, so it follows the game's clock and stops while the game is paused.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "services/ads/AdMediation.h"

namespace services {

struct LocalAdSettings {
  double fill = 1.0;    // share of loads that bring an advert, 0..1
  double load = 1.5;    // seconds a load takes
  double fail = 0.0;    // share of shows that fail to display, 0..1
  double length = 5.0;  // seconds an advert lasts on screen

  /// Reads "fill=0.9,load=1.5,fail=0.05,length=5": any of the four, in any order; the others keep
  /// their value. False, with the reason in `error`, on anything else.
  static bool Parse(std::string_view text, LocalAdSettings& settings, std::string& error);
};

class LocalAdNetwork final : public AdMediation {
 public:
  enum class Format { Interstitial, Rewarded };

  /// A full-screen advert on screen.
  struct ShownAd {
    Format format = Format::Interstitial;
    std::string adUnitId;
    std::string placement;   // named at show time
    double elapsed = 0;      // seconds on screen so far
    double length = 0;       // seconds it lasts
    bool rewardPaid = false; // a rewarded advert was watched to the end
    [[nodiscard]] double Remaining() const { return length > elapsed ? length - elapsed : 0; }
  };

  static constexpr double kInitSeconds = 0.5;  // initialisation takes this long once online
  static constexpr const char* kNetworkName = "Local";

  /// `reachable` tells whether the device is online. An advert that completes by itself closes at
  /// the end of its length (headless); otherwise it waits for Close (the desktop's close button).
  LocalAdNetwork(LocalAdSettings settings, uint64_t seed, std::function<bool()> reachable, bool completesByItself);

  /// Advances the network's clock and raises the events that became due, in order.
  void Tick(double seconds);

  [[nodiscard]] const LocalAdSettings& Settings() const { return settings; }
  [[nodiscard]] const ShownAd* Showing() const { return shown ? &*shown : nullptr; }
  [[nodiscard]] bool IsBannerShown() const { return banner.created && banner.shown; }
  [[nodiscard]] const engine::Color& BannerColor() const { return banner.color; }
  [[nodiscard]] int ShownCount() const { return shownCount; }

  /// The player closes the advert on screen; a rewarded one closed early pays nothing.
  void Close();
  /// The player taps the advert.
  void Click();

  void SetSdkKey(const std::string& sdkKey) override;
  void InitializeSdk() override;
  [[nodiscard]] bool IsInitialized() const override { return initialized; }
  [[nodiscard]] SdkConfiguration GetSdkConfiguration() const override;
  void LoadInterstitial(const std::string& adUnitId) override { Load(Format::Interstitial, adUnitId); }
  [[nodiscard]] bool IsInterstitialReady(const std::string& adUnitId) const override;
  void ShowInterstitial(const std::string& adUnitId, const std::string& placement) override {
    Show(Format::Interstitial, adUnitId, placement);
  }
  void LoadRewardedAd(const std::string& adUnitId) override { Load(Format::Rewarded, adUnitId); }
  [[nodiscard]] bool IsRewardedAdReady(const std::string& adUnitId) const override;
  void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) override {
    Show(Format::Rewarded, adUnitId, placement);
  }
  void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
  void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value) override;
  void SetBannerBackgroundColor(const std::string& adUnitId, const engine::Color& color) override;
  void SetBannerPlacement(const std::string& adUnitId, const std::string& placement) override;
  void ShowBanner(const std::string& adUnitId) override;
  void HideBanner(const std::string& adUnitId) override;
  void SetIsAgeRestrictedUser(bool restricted) override { ageRestricted = restricted; }
  void SetHasUserConsent(bool consent) override { hasUserConsent = consent; }
  void ShowMediationDebugger() override;

 private:
  enum class UnitState { Empty, Loading, Ready };
  struct Unit {
    UnitState state = UnitState::Empty;
    std::string adUnitId;  // what the last load asked for
    double timeLeft = 0;   // seconds until a load ends
  };
  struct BannerState {
    bool created = false;
    bool shown = false;
    bool revenuePaid = false;  // a banner impression is paid once
    std::string adUnitId;
    std::string placement;
    engine::Color color = engine::kBlack;
  };

  void Load(Format format, const std::string& adUnitId);
  void Show(Format format, const std::string& adUnitId, const std::string& placement);
  void FinishLoad(Format format);
  void Hide();
  [[nodiscard]] Unit& UnitOf(Format format) { return format == Format::Rewarded ? rewarded : interstitial; }
  [[nodiscard]] AdFormatEvents& EventsOf(Format format) { return format == Format::Rewarded ? Rewarded : Interstitial; }
  [[nodiscard]] static AdInfo Info(Format format, const std::string& adUnitId, const std::string& placement,
                                   double revenue = -1);
  [[nodiscard]] static AdInfo Info(const ShownAd& ad, double revenue = -1) {
    return Info(ad.format, ad.adUnitId, ad.placement, revenue);
  }
  [[nodiscard]] double Roll();
  /// Events never fire inside a call: they wait for the next tick.
  void Later(std::function<void()> raise) { pending.push_back(std::move(raise)); }

  LocalAdSettings settings;
  std::mt19937_64 random;                 // its own stream: adverts do not shift the game's draws
  std::function<bool()> reachable;        // the device is online
  bool completesByItself;                 // headless: an advert closes at the end of its length
  bool initialized = false;
  std::optional<double> initTimeLeft;     // seconds until initialisation ends, while it runs
  bool ageRestricted = false;
  bool hasUserConsent = false;
  Unit interstitial;
  Unit rewarded;
  BannerState banner;
  std::optional<ShownAd> shown;           // the full-screen advert on screen
  int shownCount = 0;                     // full-screen adverts displayed in this run
  std::vector<std::function<void()>> pending;  // events waiting for the next tick
};

}  // namespace services
