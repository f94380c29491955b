// A fake ad-mediation service for tests: records every call in order and raises only the events a
// test scripts, when it scripts them.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "services/ads/AdMediation.h"

namespace services {

class ScriptedAdMediation final : public AdMediation {
 public:
  void SetSdkKey(const std::string& sdkKey) override { Record("SetSdkKey(" + sdkKey + ")"); }
  void InitializeSdk() override { Record("InitializeSdk"); }
  [[nodiscard]] bool IsInitialized() const override { return initialized; }
  [[nodiscard]] SdkConfiguration GetSdkConfiguration() const override { return configuration; }

  void LoadInterstitial(const std::string& adUnitId) override { Record("LoadInterstitial(" + adUnitId + ")"); }
  [[nodiscard]] bool IsInterstitialReady(const std::string& adUnitId) const override {
    (void)adUnitId;
    return interstitialReady;
  }
  void ShowInterstitial(const std::string& adUnitId, const std::string& placement) override {
    Record("ShowInterstitial(" + adUnitId + ", " + placement + ")");
    shownPlacement = placement;
    interstitialReady = false;
  }

  void LoadRewardedAd(const std::string& adUnitId) override { Record("LoadRewardedAd(" + adUnitId + ")"); }
  [[nodiscard]] bool IsRewardedAdReady(const std::string& adUnitId) const override {
    (void)adUnitId;
    return rewardedReady;
  }
  void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) override {
    Record("ShowRewardedAd(" + adUnitId + ", " + placement + ")");
    shownPlacement = placement;
    rewardedReady = false;
  }

  void CreateBanner(const std::string& adUnitId, BannerPosition position) override {
    Record("CreateBanner(" + adUnitId + (position == BannerPosition::BottomCenter ? ", bottom)" : ", top)"));
  }
  void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value) override {
    Record("SetBannerExtraParameter(" + adUnitId + ", " + key + ", " + value + ")");
  }
  void SetBannerBackgroundColor(const std::string& adUnitId, const engine::Color& color) override {
    Record("SetBannerBackgroundColor(" + adUnitId + (color == engine::kBlack ? ", black)" : ", colour)"));
  }
  void SetBannerPlacement(const std::string& adUnitId, const std::string& placement) override {
    Record("SetBannerPlacement(" + adUnitId + ", " + placement + ")");
  }
  void ShowBanner(const std::string& adUnitId) override {
    Record("ShowBanner(" + adUnitId + ")");
    bannerShown = true;
  }
  void HideBanner(const std::string& adUnitId) override {
    Record("HideBanner(" + adUnitId + ")");
    bannerShown = false;
  }
  void SetIsAgeRestrictedUser(bool ageRestricted) override {
    Record(std::string("SetIsAgeRestrictedUser(") + (ageRestricted ? "true" : "false") + ")");
  }
  void SetHasUserConsent(bool hasUserConsent) override {
    Record(std::string("SetHasUserConsent(") + (hasUserConsent ? "true" : "false") + ")");
  }
  void ShowMediationDebugger() override { Record("ShowMediationDebugger"); }

  // Scripting: what the real service would do, when the test says so.
  void FinishInitialization() {
    initialized = true;
    Initialized.Raise(configuration);
  }
  void LoadRewarded() {
    rewardedReady = true;
    Rewarded.Loaded.Raise(rewardedUnit, Info("REWARDED"));
  }
  void LoadInterstitialAd() {
    interstitialReady = true;
    Interstitial.Loaded.Raise(interstitialUnit, Info("INTER"));
  }
  /// A rewarded advert on screen, watched to the end, then closed.
  void WatchRewarded() {
    Rewarded.Displayed.Raise(rewardedUnit, Info("REWARDED"));
    Rewarded.ReceivedReward.Raise(rewardedUnit, AdReward{"Reward", 1}, Info("REWARDED"));
    Rewarded.Hidden.Raise(rewardedUnit, Info("REWARDED"));
  }

  /// Calls that start with `prefix`.
  [[nodiscard]] int Count(const std::string& prefix) const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const std::string& call) {
      return call.rfind(prefix, 0) == 0;
    }));
  }

  std::vector<std::string> calls;               // every call, oldest first, with its arguments
  bool initialized = false;                     // what IsInitialized answers
  bool interstitialReady = false;               // what IsInterstitialReady answers; a show uses it up
  bool rewardedReady = false;                   // what IsRewardedAdReady answers; a show uses it up
  bool bannerShown = false;                     // ShowBanner came after the last HideBanner
  SdkConfiguration configuration{ConsentDialogState::DoesNotApply, "DE"};  // what initialisation reports
  std::string rewardedUnit = "rewarded-unit";   // unit named by the scripted events
  std::string interstitialUnit = "inter-unit";
  std::string shownPlacement;                   // placement of the last show; the scripted events carry it

 private:
  void Record(std::string call) { calls.push_back(std::move(call)); }
  [[nodiscard]] AdInfo Info(const char* format) const {
    const std::string& unit = std::string(format) == "REWARDED" ? rewardedUnit : interstitialUnit;
    return AdInfo{unit, format, "Scripted", shownPlacement, 0.01};
  }
};

}  // namespace services
