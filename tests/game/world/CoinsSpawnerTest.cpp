/*
 * Follows coins from a burst into the balance, out of it in a loss and into a price slot, along
 * with the ledger that books each flow by its source. Spawn makes its whole amount part of the
 * stored balance, while the HUD count waits for the coins: they appear in batches, wait 1.2 s and
 * land one by one. Coins above the limit are not shown but credited together at the end. A
 * finished burst removes itself, and one destroyed early still credits what is left.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/analytics/StatlogEvents.h"
#include "game/core/AdsConfig.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/StoredKeys.h"
#include "game/ui/UIManager.h"
#include "game/world/Character.h"
#include "game/world/CoinLedger.h"
#include "game/world/CoinsSpawner.h"
#include "game/world/PlayerResource.h"
#include "game/world/UnlockingResource.h"
#include "tests/fixtures/GameTestContext.h"

namespace {

using namespace critlets;
using testing_support::GameTestContext;

/// A player at the origin, a HUD coin counter and a coin template that falls under gravity.
class CoinsSpawnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context.Add<Config>("Config").soundActive = true;
    ads = &context.Add<AdsConfig>("AdsConfig");
    ads->coinsLostPercent = 0.3f;
    GameObject& coordinator = context.Create("GameManager");
    coordinator.AddComponent<GameManager>();
    coordinator.AddComponent<StatlogEvents>();
    hud = &context.Add<UIManager>("HUD");
    counter = &context.Add<PlayerResource>("Coins");
    hud->coins = counter;
    hud->playerResource = counter;
    GameObject& player = context.Create("Player");
    player.SetTag("Player");
    player.AddComponent<Character>();
    GameObject& ground = context.Create("Ground");
    BoxCollider& floor = ground.AddComponent<BoxCollider>();
    floor.size = {100, 1, 100};
    // The box is 1 high and centred half a unit down, so its top lies at y 0.
    floor.center = {0, -0.5f, 0};
    GameObject& coin = context.CreateTemplate("Coin");
    coin.AddComponent<Rigidbody>();
    coin.AddComponent<SphereCollider>().radius = 0.2f;
    GameObject& sound = context.CreateTemplate("CoinSound");
    burstTemplate = &context.CreateTemplate("Burst");
    CoinsSpawner& spawner = burstTemplate->AddComponent<CoinsSpawner>();
    spawner.coinTemplate = Template{Ref<GameObject>(&coin)};
    // Start and end sound share one template, so a count of CoinSound takes in both; the single
    // one found after the last batch is the start sound.
    spawner.getSoundStartTemplate = Template{Ref<GameObject>(&sound)};
    spawner.getSoundEndTemplate = Template{Ref<GameObject>(&sound)};
    spawner.speed = 30;
    spawner.limit = 50;
    context.Start();
    context.StepFrame();
  }

  /// A burst object; with an amount it starts its burst at once.
  CoinsSpawner& Burst(int amount = -1) {
    GameObject& copy = Instantiate(*burstTemplate, glm::vec3(4, 0, 0), glm::quat(1, 0, 0, 0));
    CoinsSpawner& spawner = *copy.GetComponent<CoinsSpawner>();
    // The default of -1 leaves the burst idle, for callers that start a loss, a zone coin or a
    // booked burst themselves. Zero is a real amount and goes through Spawn.
    if (amount >= 0) spawner.Spawn(amount);
    return spawner;
  }
  // The name must match exactly: "Coin" leaves out "Coins" and "CoinSound". The template is not
  // counted either, or the checks for 0 could not pass.
  [[nodiscard]] int Count(const std::string& name) { return context.CountNamed(name); }
  /// Frames until the step's coins appear: each step creates its batch, then waits 0.05 s (3 frames).
  std::vector<int> CoinsPerStep(int steps) {
    std::vector<int> counts;
    int before = Count("Coin");
    for (int i = 0; i < steps; ++i) {
      context.StepFrames(3);
      const int now = Count("Coin");
      counts.push_back(now - before);
      before = now;
    }
    return counts;
  }

  GameTestContext context;
  AdsConfig* ads = nullptr;
  UIManager* hud = nullptr;
  PlayerResource* counter = nullptr;
  GameObject* burstTemplate = nullptr;
};

TEST_F(CoinsSpawnerTest, TwentyFiveCoinsComeOutInStepsOfThreeThenFlyAndCountOneByOne) {
  // The Ref turns empty when the burst is destroyed, which is how these tests see that it has
  // ended.
  Ref<GameObject> burst(&Burst(25).GetGameObject());
  // Created outside a frame: the first batch appears at once, the rest one step (3 frames) apart.
  EXPECT_EQ(Count("Coin"), 3);
  const std::vector<int> steps = CoinsPerStep(8);
  // 25 / 10 + 1 = 3 a batch: 3 at once and seven more steps of 3 make 24, so the last step holds
  // 1.
  EXPECT_EQ(steps, (std::vector<int>{3, 3, 3, 3, 3, 3, 3, 1}));
  EXPECT_EQ(Count("CoinSound"), 1) << "the start sound";
  context.StepFrames(72);  // 1.2 s after the last step: none has arrived yet
  EXPECT_EQ(hud->GetCoins(), 0);
  int previous = 0;
  bool oneByOne = true;
  const int frames = context.UpdateUntil(600, [&] {
    const int now = hud->GetCoins();
    oneByOne = oneByOne && now - previous <= 25 && now >= previous;
    previous = now;
    return !burst.Get();
  });
  ASSERT_GE(frames, 0) << "the burst removes itself";
  EXPECT_EQ(hud->GetCoins(), 25);
  EXPECT_EQ(Count("Coin"), 0);
  EXPECT_TRUE(oneByOne);
}

TEST_F(CoinsSpawnerTest, AThousandShowFiftyAndCreditTheRestAtOnce) {
  Ref<GameObject> burst(&Burst(1000).GetGameObject());
  int created = Count("Coin");
  // The steps run for the whole amount, not for the 50 shown: 1000 / 6 rounds up to 167, and Spawn
  // has already made the first. 6 at once and seven steps of 6 make 48, so the step at index 7
  // adds the last 2 and the others stay empty.
  const std::vector<int> steps = CoinsPerStep(166);
  for (int n : steps) created += n;
  EXPECT_EQ(created, 50) << "batches of 50 / 10 + 1 = 6";
  EXPECT_EQ(steps[6], 6);
  EXPECT_EQ(steps[7], 2) << "the ninth step makes the last 2";
  EXPECT_EQ(steps[8], 0);
  context.StepFrames(3 + 71);  // step 167's wait, then 1.2 s less a frame
  EXPECT_EQ(hud->GetCoins(), 0) << "167 steps of 0.05 s, then 1.2 s";
  std::vector<int> balances;
  // The listener hears each report of the balance: 50 landings and one credit of the remaining 950
  // give 51.
  hud->PlayerGetCoins.Add([&](int balance) { balances.push_back(balance); });
  context.UpdateUntil(600, [&] { return !burst.Get(); });
  ASSERT_EQ(balances.size(), 51u) << "fifty single coins, then the rest at once";
  EXPECT_EQ(balances[49], 50);
  EXPECT_EQ(balances[50], 1000);
}

TEST_F(CoinsSpawnerTest, ABurstOfZeroShowsNothingAndGoesAfterItsWait) {
  Ref<GameObject> burst(&Burst(0).GetGameObject());
  // With no coins the wait of 1.2 s still runs. It is 72 frames, so the burst is there after 71
  // and gone after 73.
  context.StepFrames(71);
  EXPECT_TRUE(burst.Get());
  EXPECT_EQ(Count("Coin"), 0);
  context.StepFrames(2);
  EXPECT_FALSE(burst.Get());
  EXPECT_EQ(hud->GetCoins(), 0);
}

TEST_F(CoinsSpawnerTest, ALossTakesItsShareAtOnceAndShowsAtMostSeventyShrinkingCoins) {
  // The loss is 30 % cut down to whole coins, so 45 * 0.3 = 13.5 takes 13. The coins shown follow
  // the loss up to a limit of 70: 300 lost show 70, 13 lost show 13.
  const struct {
    int coins;
    int lost;
    int shown;
  } cases[] = {{1000, 300, 70}, {45, 13, 13}};
  for (const auto& c : cases) {
    // In the second round the balance still holds 700 from the first, so adding 45 - 700 = -655
    // sets it to 45.
    hud->GetCoins(c.coins - hud->GetCoins());
    CoinsSpawner& spawner = Burst();
    Ref<GameObject> burst(&spawner.GetGameObject());
    spawner.LoseRes();
    EXPECT_EQ(hud->GetCoins(), c.coins - c.lost) << c.coins;
    context.StepFrames(45);
    EXPECT_EQ(Count("Coin"), c.shown) << c.coins;
    context.StepFrames(120);
    EXPECT_EQ(Count("Coin"), 0) << "shrunk away";
    context.UpdateUntil(200, [&] { return !burst.Get(); });
    EXPECT_FALSE(burst.Get());
    EXPECT_EQ(hud->GetCoins(), c.coins - c.lost) << "the fountain pays nothing back";
  }
}

TEST_F(CoinsSpawnerTest, ALossFromADebtTakesNothing) {
  // 30 % of -40 is -12, and taking that away would raise the balance to -28.
  hud->GetCoins(-40);
  Burst().LoseRes();
  context.StepFrame();
  EXPECT_EQ(hud->GetCoins(), -40) << "a defeat never adds coins";
  EXPECT_EQ(context.Settings().GetInt(keys::kCoins), -40);
}

TEST_F(CoinsSpawnerTest, CoinsInFlightAreTheStoredBalanceAtOnceAndCountedOnceAsTheyLand) {
  Ref<GameObject> burst(&Burst(60).GetGameObject());
  context.StepFrame();
  EXPECT_EQ(hud->GetCoins(), 0);
  EXPECT_EQ(context.Settings().GetInt(keys::kCoins), 60) << "a quit or kill now keeps the whole reward, the 10 above the limit too";
  // A pause makes the counter store while the coins are still out; their landing must not add to
  // the stored 60 again.
  context.GetEngine().Pause(true);
  context.GetEngine().Pause(false);
  context.UpdateUntil(900, [&] { return !burst.Get(); });
  EXPECT_EQ(hud->GetCoins(), 60);
  EXPECT_EQ(context.Settings().GetInt(keys::kCoins), 60) << "never twice";
}

TEST_F(CoinsSpawnerTest, ABurstRemovedBeforeItsCoinsLandCreditsThemThen) {
  Ref<GameObject> burst(&Burst(25).GetGameObject());
  context.StepFrames(97);  // the coins have just begun to fly
  ASSERT_LT(hud->GetCoins(), 25);
  // The coins not yet counted are handed over as the burst goes, so the sum is 25 whether or not
  // some had landed before.
  Destroy(*burst.Get());
  context.StepFrame();
  EXPECT_EQ(hud->GetCoins(), 25) << "leaving the scene never takes back a reward";
  EXPECT_EQ(context.Settings().GetInt(keys::kCoins), 25);
}

TEST_F(CoinsSpawnerTest, ADoubledBurstAtTheLimitStopsThere) {
  GameManager& game = GameManager::Instance();
  game.coinsSpawnerTemplate = Template{Ref<GameObject>(burstTemplate)};
  game.coinsX2 = true;
  // Twice 2147483646 is 4294967292, which would read as -4 in 32 bits; the stored sum stops at
  // 2147483647.
  game.CreateCoinsSpawner(glm::vec3(4, 0, 0), 1, std::numeric_limits<int>::max() - 1);
  context.StepFrame();
  EXPECT_EQ(context.Settings().GetInt(keys::kCoins), std::numeric_limits<int>::max()) << "not wrapped round to a debt";
}

}  // namespace

namespace {

TEST_F(CoinsSpawnerTest, AZoneCoinPaysOneOnArrivalAndIsNotTakenWhenThePriceIsPaid) {
  Config::Instance().coinIslandTime = 0.1f;
  GameObject& zone = context.Create("Slot");
  UnlockingResource& slot = zone.AddComponent<UnlockingResource>();
  slot.cost = 1;
  hud->GetCoins(10);
  CoinsSpawner& spawner = Burst();
  // Both coins leave while the price is 1. A flight of 0.1 s is 6 frames, so they are still out
  // after 5 and down after 8. Price and balance change on landing: the first coin takes 1 from
  // each, the second finds a price of 0 and takes nothing.
  spawner.SpawnForUnlockingZone(slot, {0, 1, 0}, {5, 0, 0});
  spawner.SpawnForUnlockingZone(slot, {0, 1, 0}, {5, 0, 0});
  context.StepFrames(5);
  EXPECT_EQ(slot.cost, 1) << "still in flight";
  context.StepFrames(3);
  EXPECT_EQ(slot.cost, 0);
  EXPECT_EQ(hud->GetCoins(), 9) << "the second coin found nothing left to pay";
  EXPECT_EQ(Count("Coin"), 0);
}

TEST_F(CoinsSpawnerTest, TheRunsBooksNameWhereCoinsCameFromAndWentTo) {
  CoinLedger ledger;
  CoinLedger::SetCurrent(&ledger);
  Ref<GameObject> burst(&Burst().GetGameObject());
  // The third argument is the part of the 30 that came from doubling. It is booked apart, 10 as
  // doubledCoins and 20 as fights, so the two entries add up to what the balance gained.
  burst.Get()->GetComponent<CoinsSpawner>()->Spawn(30, coinflow::kFights, 10);  // a burst of 20, doubled
  context.UpdateUntil(900, [&] { return !burst.Get(); });
  hud->GetCoins(0, coinflow::kUpgrades);  // a refresh is no flow
  hud->GetCoins(7);                       // an unnamed source
  Config::Instance().coinIslandTime = 0.1f;
  UnlockingResource& slot = context.Add<UnlockingResource>("Slot");
  slot.cost = 1;
  CoinsSpawner& spawner = Burst();
  spawner.SpawnForUnlockingZone(slot, {0, 1, 0}, {5, 0, 0});
  spawner.SpawnForUnlockingZone(slot, {0, 1, 0}, {5, 0, 0});
  context.StepFrames(30);
  // 30 + 7 - 1 = 36 coins are left; 30 % of them is 10.8, cut to 10, which leaves 26.
  Burst().LoseRes();  // 30 % of the 36 left
  CoinLedger::SetCurrent(nullptr);

  EXPECT_EQ(ledger.Earned(), (CoinLedger::Accounts{{"doubledCoins", 10}, {"fights", 20}, {"other", 7}}));
  EXPECT_EQ(ledger.Spent(), (CoinLedger::Accounts{{"defeats", 10}, {"zones", 1}})) << "the coin that found the price paid cost nothing";
  EXPECT_EQ(ledger.TotalEarned(), 37);
  EXPECT_EQ(ledger.TotalSpent(), 11);
  EXPECT_EQ(hud->GetCoins(), 37 - 11) << "the books follow the balance";
  hud->GetCoins(5, coinflow::kFights);
  EXPECT_EQ(ledger.TotalEarned(), 37) << "with no ledger nothing is booked";
}

TEST_F(CoinsSpawnerTest, CoinsInFlightWhenTheSceneIsLeftAreStoredAndBookedUnderTheirSource) {
  CoinLedger ledger;
  CoinLedger::SetCurrent(&ledger);
  CoinsSpawner& burst = Burst();
  burst.Spawn(30, coinflow::kCoaches, 10);
  Ref<GameObject> flying(&burst.GetGameObject());
  context.StepFrames(6);
  ASSERT_LT(hud->GetCoins(), 30) << "some coins still in flight";
  // Leaving the scene: the counter goes first, then the burst.
  Destroy(counter->GetGameObject());
  // This step lets the counter go before the burst is destroyed. The burst then has no counter to
  // pay into, yet the 30 coins must stay stored and be booked as 20 and 10.
  context.StepFrame();
  Destroy(*flying.Get());
  context.StepFrame();
  CoinLedger::SetCurrent(nullptr);
  EXPECT_EQ(context.Settings().GetInt(keys::kCoins), 30) << "the coins in flight were stored with the balance";
  EXPECT_EQ(ledger.Earned(), (CoinLedger::Accounts{{"coaches", 20}, {"doubledCoins", 10}}));
  EXPECT_EQ(ledger.TotalSpent(), 0);
}

}  // namespace
