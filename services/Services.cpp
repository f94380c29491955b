/*
 * Holds one process-wide pointer per service, each starting at a do-nothing object. The getters
 * dereference these pointers without a test, which works because each setter turns null into the
 * matching null object. SetKeys stores the keys and also registers them with the log.
 */
#include "services/Services.h"

#include "engine/core/Log.h"

namespace services {

namespace {

// One object fills both analytics slots, though each slot can be replaced on its own.
class NullAnalytics final : public EventAnalytics, public DesignAnalytics {
 public:
  void ReportEvent(const std::string&, const AnalyticsParams&) override {}
  void ReportPurchase(const AnalyticsParams&) override {}
  void DesignEvent(const std::string&) override {}
  void SendNow() override {}
};

// InitializeSdk raises no event here, so code waiting for Initialized or for a load result hears
// nothing. The configuration it returns is the default one: consent state Unknown and an empty
// country code.
class NullAds final : public AdMediation {
 public:
  void SetSdkKey(const std::string&) override {}
  void InitializeSdk() override {}
  [[nodiscard]] bool IsInitialized() const override { return false; }
  [[nodiscard]] SdkConfiguration GetSdkConfiguration() const override { return {}; }
  void LoadInterstitial(const std::string&) override {}
  [[nodiscard]] bool IsInterstitialReady(const std::string&) const override { return false; }
  void ShowInterstitial(const std::string&, const std::string&) override {}
  void LoadRewardedAd(const std::string&) override {}
  [[nodiscard]] bool IsRewardedAdReady(const std::string&) const override { return false; }
  void ShowRewardedAd(const std::string&, const std::string&) override {}
  void CreateBanner(const std::string&, BannerPosition) override {}
  void SetBannerExtraParameter(const std::string&, const std::string&, const std::string&) override {}
  void SetBannerBackgroundColor(const std::string&, const engine::Color&) override {}
  void SetBannerPlacement(const std::string&, const std::string&) override {}
  void ShowBanner(const std::string&) override {}
  void HideBanner(const std::string&) override {}
  void SetIsAgeRestrictedUser(bool) override {}
  void SetHasUserConsent(bool) override {}
  void ShowMediationDebugger() override {}
};

class NullAttribution final : public Attribution {
 public:
  void Initialize(const std::string&, const std::string&) override {}
  void Start() override {}
};

class NullSocial final : public Social {
 public:
  void Initialize() override {}
  void SetAdvertiserTrackingEnabled(bool) override {}
};

class NullHaptics final : public Haptics {
 public:
  void Impact(HapticImpact) override {}
};

NullAnalytics nullAnalytics;
NullAds nullAds;
NullAttribution nullAttribution;
NullSocial nullSocial;
NullHaptics nullHaptics;
// These pointers must never be null. They do not own their targets, so an installed service has to
// outlive its use here or be replaced first.
EventAnalytics* events = &nullAnalytics;
DesignAnalytics* design = &nullAnalytics;
AdMediation* ads = &nullAds;
Attribution* attribution = &nullAttribution;
Social* social = &nullSocial;
Haptics* haptics = &nullHaptics;
ServiceKeys keys;

}  // namespace

EventAnalytics& Services::Events() { return *events; }
DesignAnalytics& Services::Design() { return *design; }
// The reference is to the service installed at the time of the call. Event handlers belong to that
// object, so those added before a SetAds call stay with the old service.
AdMediation& Services::Ads() { return *ads; }
Attribution& Services::Attribution() { return *attribution; }
Social& Services::Social() { return *social; }
Haptics& Services::Haptics() { return *haptics; }
const ServiceKeys& Services::Keys() { return keys; }
void Services::SetEvents(EventAnalytics* value) { events = value ? value : &nullAnalytics; }
void Services::SetDesign(DesignAnalytics* value) { design = value ? value : &nullAnalytics; }
void Services::SetAds(AdMediation* value) { ads = value ? value : &nullAds; }
// Inside the class the name Attribution means the getter, so the parameter type needs its
// namespace. Social and Haptics below need it for the same reason.
void Services::SetAttribution(services::Attribution* value) { attribution = value ? value : &nullAttribution; }
void Services::SetSocial(services::Social* value) { social = value ? value : &nullSocial; }
void Services::SetHaptics(services::Haptics* value) { haptics = value ? value : &nullHaptics; }

void Services::SetKeys(ServiceKeys value) {
  // The move comes first because the loop below points into the stored keys, not into the
  // parameter.
  keys = std::move(value);
  for (const std::string* secret : {&keys.adSdkKey, &keys.androidUnits.rvKey, &keys.androidUnits.interKey,
                                    &keys.androidUnits.bannerKey, &keys.iosUnits.rvKey, &keys.iosUnits.interKey,
                                    &keys.iosUnits.bannerKey, &keys.attributionKey, &keys.storeId}) {
    // Unset keys are skipped, as they hold no text to hide. A key field added later must be listed
    // above to be registered.
    if (!secret->empty()) engine::Log::RegisterSecret(*secret);
  }
}

}  // namespace services
