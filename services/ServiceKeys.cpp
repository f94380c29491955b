#include "services/ServiceKeys.h"

#include <cstdlib>

namespace services {

namespace {
std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}
}  // namespace

bool ServiceKeys::Empty() const {
  return adSdkKey.empty() && androidUnits.rvKey.empty() && androidUnits.interKey.empty() &&
         androidUnits.bannerKey.empty() && iosUnits.rvKey.empty() && iosUnits.interKey.empty() &&
         iosUnits.bannerKey.empty() && attributionKey.empty() && storeId.empty();
}

ServiceKeys ServiceKeys::FromEnvironment() {
  ServiceKeys keys;
  keys.adSdkKey = Variable("CRITLETS_AD_SDK_KEY");
  keys.androidUnits = {Variable("CRITLETS_AD_REWARDED_UNIT"), Variable("CRITLETS_AD_INTERSTITIAL_UNIT"),
                       Variable("CRITLETS_AD_BANNER_UNIT")};
  keys.iosUnits = {Variable("CRITLETS_AD_IOS_REWARDED_UNIT"), Variable("CRITLETS_AD_IOS_INTERSTITIAL_UNIT"),
                   Variable("CRITLETS_AD_IOS_BANNER_UNIT")};
  keys.attributionKey = Variable("CRITLETS_ATTRIBUTION_KEY");
  keys.storeId = Variable("CRITLETS_STORE_ID");
  return keys;
}

}  // namespace services
