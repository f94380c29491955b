/*
 * Checks how service keys are read, kept out of the log and turned into a store page address, and
 * how adverts behave when no ad service is present. Services and the log hold state shared by the
 * whole process, so the test that installs keys also removes them again. The environment test
 * likewise unsets the variables it set. The store page cases work on a local ServiceKeys and touch
 * none of that state.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "services/Services.h"

namespace {

using namespace services;

// Four keys of different kinds are installed, then one line containing all of them is logged. A
// listener captures the line as it leaves the log, and each key must have become the same [secret]
// mark while the words around it stay.
TEST(ServicesTest, InstalledKeysNeverReachTheLog) {
  ServiceKeys keys;
  keys.adSdkKey = "sdk-key-0123456789";
  keys.androidUnits.rvKey = "rewarded-unit-42";
  keys.attributionKey = "AbCdEfGhIjKlMnOpQrStUv";
  keys.storeId = "1234567890";
  Services::SetKeys(keys);
  std::string heard;
  const int id = engine::Log::AddListener([&](const std::string& line, const std::string&, engine::LogType) { heard = line; });
  engine::Log::Info("ADS", "key sdk-key-0123456789 unit rewarded-unit-42 store 1234567890 dev AbCdEfGhIjKlMnOpQrStUv");
  // The listener writes to a local string by reference, so it must be gone before the test
  // returns.
  engine::Log::RemoveListener(id);
  // Empty keys replace the installed ones and the log's list of secrets is cleared, so that later
  // tests start without them.
  Services::SetKeys({});
  engine::Log::ClearSecrets();
  EXPECT_EQ(heard, "ADS: key [secret] unit [secret] store [secret] dev [secret]");
  EXPECT_EQ(Services::Keys().adSdkKey, "");
}

TEST(ServicesTest, KeysComeFromTheEnvironment) {
  ::setenv("CRITLETS_AD_SDK_KEY", "from-the-environment", 1);
  ::setenv("CRITLETS_AD_BANNER_UNIT", "banner-from-env", 1);
  ::unsetenv("CRITLETS_STORE_ID");
  // The keys are read while the variables are set and checked after they are unset, so the result
  // has to hold its own values. The unset store id reads as empty text, and two filled keys are
  // enough to make Empty false.
  const ServiceKeys keys = ServiceKeys::FromEnvironment();
  ::unsetenv("CRITLETS_AD_SDK_KEY");
  ::unsetenv("CRITLETS_AD_BANNER_UNIT");
  EXPECT_EQ(keys.adSdkKey, "from-the-environment");
  EXPECT_EQ(keys.androidUnits.bannerKey, "banner-from-env");
  EXPECT_EQ(keys.storeId, "");
  EXPECT_FALSE(keys.Empty());
  EXPECT_TRUE(ServiceKeys{}.Empty());
}

// Starting and loading are accepted without a service but change nothing: the state stays
// uninitialised and the unit is not ready.
TEST(ServicesTest, WithoutAnAdServiceNoAdvertIsEverReady) {
  AdMediation& ads = Services::Ads();
  ads.InitializeSdk();
  ads.LoadRewardedAd("rv");
  EXPECT_FALSE(ads.IsInitialized());
  EXPECT_FALSE(ads.IsRewardedAdReady("rv"));
}

}  // namespace

namespace {

struct StoreIdCase {
  const char* name;
  const char* storeId;
  const char* page;  // empty: none
};

class StorePageTest : public ::testing::TestWithParam<StoreIdCase> {};

TEST_P(StorePageTest, TheStorePageIsBuiltFromDigitsOnly) {
  services::ServiceKeys keys;
  keys.storeId = GetParam().storeId;
  // A missing address is turned into empty text, which is how the table writes "none".
  const std::optional<std::string> page = keys.StorePageAddress();
  EXPECT_EQ(page.value_or(""), GetParam().page);
}

// One character that is not a digit rejects the whole id; nothing is trimmed, so 12ab does not
// become 12. The last two cases fix the length limit: 20 digits give a page, 21 do not.
INSTANTIATE_TEST_SUITE_P(
    Ids, StorePageTest,
    ::testing::Values(StoreIdCase{"Digits", "1234567890", "https://apps.apple.com/app/id1234567890"},
                      StoreIdCase{"OneDigit", "7", "https://apps.apple.com/app/id7"},
                      StoreIdCase{"Unset", "", ""}, StoreIdCase{"Letters", "12ab", ""},
                      StoreIdCase{"AnAddress", "https://elsewhere.example/?id=1", ""},
                      StoreIdCase{"Spaces", "12 34", ""}, StoreIdCase{"APathAfterDigits", "123/../x", ""},
                      StoreIdCase{"TwentyDigits", "12345678901234567890", "https://apps.apple.com/app/id12345678901234567890"},
                      StoreIdCase{"TwentyOneDigits", "123456789012345678901", ""}),
    [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
