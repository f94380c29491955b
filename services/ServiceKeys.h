// The keys and identifiers the marketing services need. They are settings of the build's owner,
// supplied at start in the environment, never written in code or content, and never logged.
#pragma once

#include <optional>
#include <string>

namespace services {

/// The three ad units of one platform.
struct AdUnitKeys {
  std::string rvKey;      // rewarded video unit
  std::string interKey;   // interstitial unit
  std::string bannerKey;  // banner unit
};

struct ServiceKeys {
  std::string adSdkKey;        // the ad-mediation service key
  AdUnitKeys androidUnits;     // ad units of the phone build
  AdUnitKeys iosUnits;         // ad units of the other mobile platform
  std::string attributionKey;  // the attribution service's developer key
  std::string storeId;         // the game's numeric store identifier

  /// No key at all is set (a developer's build).
  [[nodiscard]] bool Empty() const;
  /// The game's page in the application store, built from `storeId` only when it is 1 to 20 digits:
  /// anything else (unset, letters, a whole address) gives none, so no outside text reaches the opener.
  [[nodiscard]] std::optional<std::string> StorePageAddress() const;

  /// Reads CRITLETS_AD_SDK_KEY, CRITLETS_AD_REWARDED_UNIT, CRITLETS_AD_INTERSTITIAL_UNIT,
  /// CRITLETS_AD_BANNER_UNIT, CRITLETS_AD_IOS_REWARDED_UNIT, CRITLETS_AD_IOS_INTERSTITIAL_UNIT,
  /// CRITLETS_AD_IOS_BANNER_UNIT, CRITLETS_ATTRIBUTION_KEY and CRITLETS_STORE_ID; a missing one is empty.
  [[nodiscard]] static ServiceKeys FromEnvironment();
};

}  // namespace services
