// The treasure chest: when one is placed after a won fight, where and with what, the popup's video
// and its delayed decline, the payout once, and the shrink that waits for an advert.
#include "game/rewards/Chest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "engine/ui/Text.h"
#include "game/creatures/EnemySpawn.h"
#include "game/rewards/ChestMenu.h"
#include "game/ui/AdsTimer.h"
#include "game/world/CoinsSpawner.h"
#include "tests/game/ads/AdsScene.h"

namespace {

using namespace critlets;
using ads_test::AdsScene;
using ads_test::FramesToReach;
using testing_support::GameTestContext;

// The height of 0.3 differs from 0, so the placement test can tell the spawn's height from the
// ground's.
const glm::vec3 kSpawnAt{6, 0.3f, 9};

/// The advert scene with the chest's tuning, a chest template whose burst flies coins at once, a wild
/// spawn the fights happen at, and a player with a body that can walk into a chest.
class ChestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AdsConfig& tuning = *scene.creatures.adsConfig;
    // Equal limits make the cooldown exactly 10 seconds, so the tests can work out the frames to
    // wait.
    tuning.chestMinCooldown = 10;
    tuning.chestMaxCooldown = 10;
    tuning.chestMinCoins = 50;
    tuning.chestMaxCoins = 100;
    tuning.plusCoinsForLevel = 10;
    timer = &context.Add<AdsTimer>("AdsTimer");
    // Difficulty 3 adds 3 x 10 = 30 coins to a chest's amount, given the 10 set above.
    game().difficult = 3;
    spawn = &context.Add<EnemySpawn>("Wild group");
    spawn->GetTransform().SetPosition(kSpawnAt);

    GameObject& coin = context.CreateTemplate("Coin");
    GameObject& chestTemplate = context.CreateTemplate("Chest");
    chestTemplate.AddComponent<BoxCollider>().isTrigger = true;
    Chest& chest = chestTemplate.AddComponent<Chest>();
    // The burst is a child of the chest template, so it comes along with each chest placed from
    // it. The chest refers to the spawner on this child.
    GameObject& burst = context.CreateTemplate("Coins", &chestTemplate.GetTransform());
    CoinsSpawner& spawner = burst.AddComponent<CoinsSpawner>();
    spawner.coinTemplate = Template{Ref<GameObject>(&coin)};
    spawner.speed = 1000;
    spawner.limit = 20;
    chest.coinsSpawner = &spawner;
    game().chestTemplate = Template{Ref<GameObject>(&chestTemplate)};

    ChestMenu& menu = *scene.chest;
    menu.coinsText = &context.Add<Text>("Coins", &menu.GetTransform());
    menu.button = &context.Create("Decline", &menu.GetTransform());

    Character& player = *scene.creatures.character;
    player.GetGameObject().AddComponent<CapsuleCollider>().radius = 0.45f;
    player.GetGameObject().AddComponent<Rigidbody>().isKinematic = true;
    // The player starts far from the spawn, so a placed chest stays closed until Open moves the
    // player onto it.
    player.GetTransform().SetPosition({-20, 0, -20});
    scene.creatures.Slots({0, -1, -1});
    scene.StartWithVideo();
    game().enemySpawn = spawn;
  }
  static GameManager& game() { return GameManager::Instance(); }
  static UIManager& Hud() { return UIManager::Instance(); }
  /// What the last enemy of a won wild fight sets off.
  Chest* WinAFight() {
    // Returns whatever chest the game holds afterwards: null when none is placed, or the earlier
    // chest when that one was already opened.
    game().CreateChest();
    return game().GetChest();
  }
  /// The cooldown runs out and the chest is placed.
  Chest& ADueChest() {
    // Counts the full cooldown from the moment of the call, plus one frame of margin. A test that
    // wants a second chest can therefore call it again.
    context.StepFrames(FramesToReach(10) + 1);
    Chest* chest = WinAFight();
    EXPECT_NE(chest, nullptr) << "no chest though one was due";
    return *chest;
  }
  /// The player walks into the chest: it opens and its popup follows a second later.
  void Open(Chest& chest) {
    // Placing the player on the chest makes their colliders overlap, which sets off the trigger in
    // the frames that follow. The wait covers the popup's delay and two frames for that contact.
    // The assertions below can end a function early only if it returns void, as this one does.
    scene.creatures.character->GetTransform().SetPosition(chest.GetTransform().GetPosition());
    context.StepFrames(FramesToReach(Chest::kPopupDelay) + 2);
    ASSERT_TRUE(chest.Activated());
    ASSERT_TRUE(scene.chest->GetGameObject().ActiveSelf()) << "no popup";
  }
  [[nodiscard]] bool DeclineShown() const { return scene.chest->button->ActiveSelf(); }

  GameTestContext context;
  AdsScene scene{context};
  AdsTimer* timer = nullptr;
  EnemySpawn* spawn = nullptr;
};

TEST_F(ChestTest, NoChestBeforeTheCooldownRunsOutAndNeverTwoWithinOne) {
  // 300 frames are 5 of the 10 seconds, so the first win comes too early for a chest.
  context.StepFrames(5 * 60);
  EXPECT_EQ(WinAFight(), nullptr) << "a chest before the first cooldown ran out";
  EXPECT_FALSE(game().IsChestOpened());
  Chest& first = ADueChest();
  EXPECT_FALSE(game().IsChestOpened()) << "the placed chest used up the due state";
  EXPECT_NEAR(timer->ChestTime(), 10, 0.001) << "the next cooldown starts with the chest";
  // The reference reads null once the chest is destroyed, while a plain pointer would be left
  // dangling. The frame stepped after the second win gives the removal time to happen.
  const Ref<Chest> waiting(&first);
  EXPECT_EQ(WinAFight(), nullptr) << "a second chest within one cooldown";
  context.StepFrame();
  EXPECT_EQ(waiting.Get(), nullptr) << "the next win removes the unopened chest";
  EXPECT_NE(&ADueChest(), nullptr);
}

TEST_F(ChestTest, TheAmountLiesFromTheLeastToTheMostLessOnePlusTheDifficultysShare) {
  int least = 1000;
  int most = 0;
  for (int i = 0; i < 500; ++i) {
    // Setting the due flag by hand skips the cooldown for each draw. If the 50 amounts from 50 to
    // 99 are equally likely, 500 draws miss a given end with a chance of 0.98 to the power of 500,
    // about 1 in 24,000.
    game().chestOpen = true;
    WinAFight();
    least = std::min(least, game().GetChestCoins());
    most = std::max(most, game().GetChestCoins());
  }
  EXPECT_EQ(least, 80);   // 50 + 10 x 3
  EXPECT_EQ(most, 129);   // 99 + 10 x 3
}

TEST_F(ChestTest, TheChestStandsAtTheSpawnsHeightWithinTheTeamsRadiusOfIt) {
  for (int i = 0; i < 200; ++i) {
    game().chestOpen = true;
    const Chest* chest = WinAFight();
    ASSERT_NE(chest, nullptr);
    const glm::vec3 at = chest->GetTransform().GetPosition();
    EXPECT_FLOAT_EQ(at.y, kSpawnAt.y);
    // Only x and z count towards the radius, because the height is checked on its own above.
    EXPECT_LE(glm::length(glm::vec2(at.x - kSpawnAt.x, at.z - kSpawnAt.z)), scene.creatures.config->critletRadius);
    EXPECT_EQ(at, game().chestSpawnPos);
  }
}

TEST_F(ChestTest, OfflineADueChestIsSkippedAndTheNextCooldownStarts) {
  context.StepFrames(FramesToReach(10) + 1);
  ASSERT_TRUE(game().IsChestOpened());
  // The connection goes only after the chest has come due. The win must then use up the due state
  // without placing anything, and the timer must be counting again.
  Application::SetInternetReachable(false);
  EXPECT_EQ(WinAFight(), nullptr);
  EXPECT_FALSE(game().IsChestOpened());
  EXPECT_TRUE(timer->chest);
}

TEST_F(ChestTest, ItGrowsInHalfASecondAndOpensWhenThePlayerWalksIn) {
  Chest& chest = ADueChest();
  EXPECT_EQ(chest.GetTransform().GetLocalScale().x, 0);
  // 30 frames at 60 a second are the half second of growth, from scale 0 to 1.
  context.StepFrames(30);
  EXPECT_FLOAT_EQ(chest.GetTransform().GetLocalScale().x, 1);
  EXPECT_FALSE(chest.Activated());
  Open(chest);
  EXPECT_EQ(scene.chest->coinsText->GetText(), "+" + std::to_string(game().GetChestCoins()) + " Coins");
  EXPECT_FALSE(scene.creatures.character->move) << "the popup holds the player";
  EXPECT_TRUE(Hud().UIActive());
}

TEST_F(ChestTest, TheDeclineButtonWaitsItsTimeAfterThePopupOpens) {
  Chest& chest = ADueChest();
  Open(chest);
  EXPECT_FALSE(DeclineShown());
  const int frames = context.UpdateUntil(5 * 60, [&] { return DeclineShown(); });
  // Open has already run past the popup's appearance by a frame or two, so the count may differ
  // slightly from a full 3 seconds; the tolerance of 3 frames covers that.
  EXPECT_NEAR(frames, FramesToReach(3), 3);
}

TEST_F(ChestTest, TheVideoPaysTheChestsCoinsOnceAndTheChestGoes) {
  Chest& chest = ADueChest();
  const Ref<Chest> placed(&chest);
  Open(chest);
  const int before = Hud().GetCoins();
  const int amount = game().GetChestCoins();
  scene.WatchFor(ChestMenu::kPlacement, &scene.chest->GetGameObject());
  EXPECT_FALSE(scene.chest->GetGameObject().ActiveSelf()) << "the payout closes the popup";
  game().SpawnChestCoins();  // a second payout, as a repeated reward would ask
  // UpdateUntil gives the number of frames it took, or a negative value when the limit runs out,
  // here 20 seconds. Waiting until the chest is gone leaves time for the coins to land before the
  // balance is compared.
  ASSERT_GE(context.UpdateUntil(20 * 60, [&] { return placed.Get() == nullptr; }), 0) << "the chest never went";
  EXPECT_EQ(Hud().GetCoins(), before + amount);
  EXPECT_FALSE(scene.ads->openedChest);
}

TEST_F(ChestTest, ADeclinedChestShrinksOnceNoAdvertCoversTheFieldAndPausesItUntilItIsGone) {
  Chest& chest = ADueChest();
  const Ref<Chest> placed(&chest);
  Open(chest);
  context.StepFrames(FramesToReach(3) + 1);
  const int before = Hud().GetCoins();
  // The flag is set before the decline, so the chest finds the field covered from the start. It
  // must hold its full size for 120 frames, 2 seconds, and begin to shrink only after the flag is
  // cleared.
  scene.ads->stopTimer = true;  // an interstitial comes on as the player declines
  scene.chest->LoseCoins();
  EXPECT_FALSE(scene.chest->GetGameObject().ActiveSelf());
  EXPECT_TRUE(scene.creatures.character->move) << "closing the popup lets the player go";
  context.StepFrames(120);
  EXPECT_FLOAT_EQ(chest.GetTransform().GetLocalScale().x, 1) << "it shrank under the advert";
  EXPECT_FALSE(scene.ads->openedChest);
  scene.ads->stopTimer = false;
  context.StepFrames(2);
  EXPECT_TRUE(scene.ads->openedChest);
  EXPECT_TRUE(Hud().UIActive()) << "the field is paused while the chest goes";
  EXPECT_LT(chest.GetTransform().GetLocalScale().x, 1);
  ASSERT_GE(context.UpdateUntil(3 * 60, [&] { return placed.Get() == nullptr; }), 0);
  EXPECT_FALSE(scene.ads->openedChest);
  EXPECT_EQ(Hud().GetCoins(), before) << "a declined chest pays nothing";
}

TEST_F(ChestTest, AnOpenedChestIsNeverReplaced) {
  Chest& chest = ADueChest();
  const Ref<Chest> opened(&chest);
  Open(chest);
  // Makes another chest due while the opened one still stands. The win has to return the same
  // chest and leave the due flag set, since clearing it would lose a chest.
  game().chestOpen = true;
  EXPECT_EQ(WinAFight(), &chest);
  context.StepFrame();
  EXPECT_NE(opened.Get(), nullptr);
  EXPECT_TRUE(game().IsChestOpened()) << "the due chest waits for the next win";
}

}  // namespace
