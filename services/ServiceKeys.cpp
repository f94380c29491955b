/*
 * Collects the service keys from environment variables, tells whether there are any, and builds
 * the store address from a checked identifier.
 */
#include "services/ServiceKeys.h"

#include <cstdlib>

namespace services {

namespace {
constexpr const char* kStorePage = "https://apps.apple.com/app/id";  // followed by the numeric identifier
constexpr std::size_t kLongestStoreId = 20;

std::string Variable(const char* name) {
  // getenv gives null for an unset variable, and a std::string must not be built from null.
  const char* value = std::getenv(name);
  return value ? value : "";
}
}  // namespace

// One filled key is enough to make this false, so a new field has to join the chain.
bool ServiceKeys::Empty() const {
  return adSdkKey.empty() && androidUnits.rvKey.empty() && androidUnits.interKey.empty() &&
         androidUnits.bannerKey.empty() && iosUnits.rvKey.empty() && iosUnits.interKey.empty() &&
         iosUnits.bannerKey.empty() && attributionKey.empty() && storeId.empty();
}

std::optional<std::string> ServiceKeys::StorePageAddress() const {
  if (storeId.empty() || storeId.size() > kLongestStoreId) return std::nullopt;
  // The plain range test refuses signs, spaces and letters: "12a4" stops at 'a' and gives no
  // address.
  for (const char c : storeId) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  return std::string(kStorePage) + storeId;
}

ServiceKeys ServiceKeys::FromEnvironment() {
  ServiceKeys keys;
  keys.adSdkKey = Variable("CRITLETS_AD_SDK_KEY");
  // The braces fill AdUnitKeys by position, so this order must follow its fields.
  keys.androidUnits = {Variable("CRITLETS_AD_REWARDED_UNIT"), Variable("CRITLETS_AD_INTERSTITIAL_UNIT"),
                       Variable("CRITLETS_AD_BANNER_UNIT")};
  keys.iosUnits = {Variable("CRITLETS_AD_IOS_REWARDED_UNIT"), Variable("CRITLETS_AD_IOS_INTERSTITIAL_UNIT"),
                   Variable("CRITLETS_AD_IOS_BANNER_UNIT")};
  keys.attributionKey = Variable("CRITLETS_ATTRIBUTION_KEY");
  keys.storeId = Variable("CRITLETS_STORE_ID");
  return keys;
}

}  // namespace services
