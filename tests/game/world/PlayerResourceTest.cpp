/*
 * Tests the coin counter: how it writes a number, when it stores the balance and how it keeps
 * within the 32-bit range. GetCoins with a number changes the count and the label at once, while
 * the settings follow at the end of the frame, on a pause or when the counter is hidden. Coins
 * announced with CoinsOnTheWay belong to the stored balance but not to the count until they land.
 * The last tests spend on a price slot and read resource data from the content folder.
 */
#include <gtest/gtest.h>

#include <limits>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/content/ContentLibrary.h"
#include "engine/ui/Text.h"
#include "game/core/StoredKeys.h"
#include "game/world/PlayerResource.h"
#include "game/world/Resource.h"
#include "game/world/ResourcesTypes.h"
#include "game/world/UnlockingResource.h"
#include "tests/fixtures/GameTestContext.h"

namespace {

using namespace critlets;
using testing_support::GameTestContext;

struct CompactCase {
  int value;
  const char* shown;
};

class CompactNumberTest : public ::testing::TestWithParam<CompactCase> {};

TEST_P(CompactNumberTest, UnderACommaDecimalLanguage) {
  // The player's device may write decimal commas; the counter must not.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  // The earlier locale name was copied into a string because a later setlocale call may overwrite
  // the buffer it returned. It is put back before the result is compared, so a wrong result does
  // not leave the comma setting to later tests.
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "scripts/setup generates de_DE.UTF-8";
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  EXPECT_STREQ(probe, "1,5") << "the language really writes commas";
  const std::string shown = PlayerResource::Reduction(GetParam().value);
  std::setlocale(LC_ALL, previous.c_str());
  EXPECT_EQ(shown, GetParam().shown);
}

// Negative values and those below 1000 are written whole. The value before rounding picks the
// decimals: two under 10000, one under 100000, then none, so 9999 becomes 10.00k and 99999 becomes
// 100.0k. 1125 is 1.125, an exact tie, and goes up to 1.13, where rounding to even would give
// 1.12.
INSTANTIATE_TEST_SUITE_P(Values, CompactNumberTest,
                         ::testing::Values(CompactCase{999, "999"}, CompactCase{-5000, "-5000"}, CompactCase{1000, "1.00k"},
                                           CompactCase{1500, "1.50k"}, CompactCase{1125, "1.13k"},
                                           CompactCase{9999, "10.00k"}, CompactCase{10000, "10.0k"},
                                           CompactCase{12345, "12.3k"}, CompactCase{99999, "100.0k"},
                                           CompactCase{123456, "123k"}, CompactCase{2000000, "2000k"}),
                         [](const auto& testInfo) {
                           // GoogleTest takes only letters, digits and underscores in these names,
                           // so the minus sign is spelled out.
                           return (testInfo.param.value < 0 ? "minus" : "") + std::to_string(std::abs(testInfo.param.value));
                         });

class PlayerResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    text = &context.Add<Text>("Label");
    counter = &context.Add<PlayerResource>("Coins");
    counter->countText = text;
    // Set before Start, which shows the count as it stands and not in the compact form.
    counter->count = 12345;
    slot = &context.Add<UnlockingResource>("Slot");
    context.Start();
  }
  GameTestContext context;
  Text* text = nullptr;
  PlayerResource* counter = nullptr;
  UnlockingResource* slot = nullptr;
};

TEST_F(PlayerResourceTest, StartShowsTheRawNumberAndAChangeTheCompactOneAndStoresIt) {
  EXPECT_EQ(text->text, "12345");
  counter->GetCoins(-345);
  EXPECT_EQ(counter->GetCoins(), 12000);
  EXPECT_EQ(text->text, "12.0k");
  context.StepFrame();
  EXPECT_EQ(context.Settings().GetInt(keys::kCoins), 12000);
  counter->GetCoins(-20000);
  EXPECT_EQ(counter->GetCoins(), -8000) << "no clamp";
}

TEST_F(PlayerResourceTest, AFramesChangesAreStoredOnceAtItsEndAndAPauseStoresAtOnce) {
  // 7 is a marker that no balance here reaches: as long as it is read back, nothing has been
  // written. Put back after the store at 12345 + 50 = 12395, it shows that a frame without a
  // change leaves the settings alone.
  context.Settings().SetInt(keys::kCoins, 7);
  for (int i = 0; i < 50; ++i) counter->GetCoins(1);
  EXPECT_EQ(context.Settings().GetInt(keys::kCoins), 7) << "not yet: the frame is not over";
  context.StepFrame();
  EXPECT_EQ(context.Settings().GetInt(keys::kCoins), 12395);
  context.Settings().SetInt(keys::kCoins, 7);
  context.StepFrame();
  EXPECT_EQ(context.Settings().GetInt(keys::kCoins), 7) << "an unchanged balance is not written again";
  counter->GetCoins(5);
  context.GetEngine().Pause(true);
  EXPECT_EQ(context.Settings().GetInt(keys::kCoins), 12400) << "a pause may be the last the game hears";
  counter->GetCoins(1);
  counter->GetGameObject().SetActive(false);
  EXPECT_EQ(context.Settings().GetInt(keys::kCoins), 12401) << "a hidden counter stores before it stops";
}

struct LimitCase {
  const char* name;
  int start;
  int change;
  int balance;
};

class PlayerResourceLimitTest : public PlayerResourceTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(PlayerResourceLimitTest, TheBalanceStopsAtThe32BitLimits) {
  counter->count = GetParam().start;
  counter->GetCoins(GetParam().change);
  EXPECT_EQ(counter->GetCoins(), GetParam().balance);
  context.StepFrame();
  EXPECT_EQ(context.Settings().GetInt(keys::kCoins), GetParam().balance);
}

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();
// The first case would end at kMax + 3 and the third at kMin - 3, and in plain int such a sum
// overflows, which C++ leaves undefined. The last case shows that a balance at the top can still
// be spent down to 0.
INSTANTIATE_TEST_SUITE_P(Limits, PlayerResourceLimitTest,
                         ::testing::Values(LimitCase{"PastTheTop", kMax - 2, 5, kMax}, LimitCase{"ToTheTop", kMax - 5, 5, kMax},
                                           LimitCase{"PastTheBottom", kMin + 2, -5, kMin},
                                           LimitCase{"DownFromTheTop", kMax, -kMax, 0}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(PlayerResourceTest, CoinsOnTheWayAreStoredBeforeTheyLandAndCountedOnceWhenTheyDo) {
  counter->CoinsOnTheWay(15);
  context.StepFrame();
  EXPECT_EQ(counter->GetCoins(), 12345) << "the shown count waits for the coins";
  EXPECT_EQ(context.Settings().GetInt(keys::kCoins), 12360) << "a kill now keeps the reward";
  // Landing takes two calls, one taking the coins off the way and one adding them to the count.
  // Both fall within one frame, so the sum of 12345 between them is not stored.
  counter->CoinsOnTheWay(-15);
  counter->GetCoins(15);
  context.StepFrame();
  EXPECT_EQ(counter->GetCoins(), 12360);
  EXPECT_EQ(context.Settings().GetInt(keys::kCoins), 12360) << "landing counts them once";
  counter->count = kMax;
  counter->CoinsOnTheWay(10);
  EXPECT_EQ(counter->StoredBalance(), kMax);
}

TEST_F(PlayerResourceTest, SpendingLowersAZoneCostOnlyWithCoinsAndAPrice) {
  slot->cost = 3;
  // SpendResource lowers the price by one and leaves the balance alone, so a payment has to take
  // the coin from the count separately. It does nothing when the count or the price is 0.
  counter->SpendResource(*slot);
  EXPECT_EQ(slot->cost, 2);
  EXPECT_EQ(counter->GetCoins(), 12345) << "the counter itself is not changed";
  counter->count = 0;
  counter->SpendResource(*slot);
  EXPECT_EQ(slot->cost, 2);
  counter->count = 10;
  slot->cost = 0;
  counter->SpendResource(*slot);
  EXPECT_EQ(slot->cost, 0);
}

TEST_F(PlayerResourceTest, ResourceDataComesFromTheUnlockingResourcesFolder) {
  ContentLibrary library(context.GetEngine());
  ASSERT_TRUE(library.Load(std::filesystem::path(CRITLETS_SOURCE_DIR) / "content"))
      << library.Errors().front().ToString();
  ContentLibrary::SetCurrent(&library);
  // Each kind from 0 to kCount - 1 needs an entry whose own type matches its number. 9 lies
  // outside that range and gives nullptr.
  for (int kind = 0; kind < ResourcesTypes::kCount; ++kind) {
    const Resource* data = ResourcesTypes::GetResourceData(kind);
    ASSERT_NE(data, nullptr) << "kind " << kind;
    EXPECT_EQ(static_cast<int>(data->resourceType), kind);
    EXPECT_TRUE(data->resourceImage.IsSet());
  }
  EXPECT_EQ(ResourcesTypes::GetResourceData(9), nullptr);
  // The library is a local object held by address, so it is taken out before it goes out of scope.
  ContentLibrary::SetCurrent(nullptr);
}

}  // namespace
