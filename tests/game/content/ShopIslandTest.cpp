// The shop island of a real loop scene: the move-to-island button and the way back, the buildings'
// standing-still activation, the skins and hats shops with their stored choices, the farm and the
// hat arena.
#include <gtest/gtest.h>

#include <functional>

#include "engine/animation/Animator.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/battles/Arena.h"
#include "game/battles/HatArena.h"
#include "game/core/AdsConfig.h"
#include "game/core/Config.h"
#include "game/core/ShopIslandConfig.h"
#include "game/shopisland/Farm.h"
#include "game/shopisland/FarmUI.h"
#include "game/shopisland/HatCell.h"
#include "game/shopisland/RideManager.h"
#include "game/shopisland/RideTrigger.h"
#include "game/shopisland/ShopIslandManager.h"
#include "game/shopisland/ShopIslandTrigger.h"
#include "game/shopisland/SkinCell.h"
#include "game/shopisland/Skins.h"
#include "tests/game/content/LoopScene.h"

namespace {

using namespace critlets;
using content_test::LoopSceneTest;

// Must match the content: the first test compares it with the loaded config, so a changed tuning
// value shows up there first.
constexpr int kIslandLevel = 4;  // ShopIslandConfig.needLevel in the content

// Fixture for the island. Tests reach the buildings in two ways: through the player's body, with
// `PutPlayer`, `StandIn` or a held key, where the activation itself is under test, and through
// direct calls such as `Triggered`, `Show`, `Choose` and `Buy`, where only the rules behind it
// matter. The ride and arena fixtures build on it.
class ShopIslandTest : public LoopSceneTest {
 protected:
  // Stores the level and then loads the scene; other settings a test needs must be stored before
  // this call.
  void Load(int level = kIslandLevel) {
    context.Settings().SetInt(keys::kLevel, level);
    LoadScene();
  }
  static ShopIslandManager& Island() { return ShopIslandManager::Instance(); }
  static ShopIslandTrigger& Building(BuildType type) {
    for (ShopIslandTrigger* trigger : FindObjectsOfType<ShopIslandTrigger>(false)) {
      if (trigger->buildType == type) return *trigger;
    }
    // The method returns a reference and has nothing to refer to here, so it records the failure
    // and then ends the whole test program.
    ADD_FAILURE() << "no building of type " << static_cast<int>(type);
    std::abort();
  }
  /// The player put down at `position` as the island's own move does.
  static void PutPlayer(const glm::vec3& position) {
    NavMeshAgent& agent = *Player().navMesh.Get();
    // The agent is off while the transform jumps and comes back on at the new place, so it is not
    // steering the player during the move.
    agent.SetEnabled(false);
    agent.GetTransform().SetPosition(position);
    agent.SetEnabled(true);
  }
  // Needs a scene at `kIslandLevel` or above, since `Press` fails while the move button is hidden.
  void GoToIsland() {
    Press("ScreenInfo/MoveIslandButton");
    context.StepFrame();
    ASSERT_TRUE(Island().IsOnIsland());
  }
  /// Stands the player still in the middle of a building's volume; frames until `opened`.
  int StandIn(BuildType type, const std::function<bool()>& opened) {
    PutPlayer(Building(type).GetTransform().GetPosition());
    // Gives the number of frames waited, or a negative number if `opened` did not come true within
    // 60 frames; callers check for at least 0.
    return context.UpdateUntil(60, opened);
  }
  static Skins& SkinsShop() { return *Island().skins.Get(); }
  static Skins& HatsShop() { return *Island().hats.Get(); }
  // Cell numbers are skin numbers too: cell 1 puts on skin 1 and keeps its progress under
  // `keys::Skin(1)`.
  static SkinCell& SkinCellAt(int i) { return *SkinsShop().skinCells[static_cast<std::size_t>(i)].Get(); }
  static HatCell& HatCellAt(int i) { return *HatsShop().hatCells[static_cast<std::size_t>(i)].Get(); }
};

TEST_F(ShopIslandTest, TheMoveButtonShowsFromTheNeededLevelOnly) {
  Load(kIslandLevel - 1);
  EXPECT_EQ(Island().GetConfig()->needLevel, kIslandLevel);
  EXPECT_FALSE(Showing("ScreenInfo/MoveIslandButton"));
}

TEST_F(ShopIslandTest, TheButtonTakesThePlayerToTheIslandEndsTheArrowHintAndTheMapBuildingBringsThemBack) {
  Load();
  EXPECT_TRUE(Showing("ScreenInfo/MoveIslandButton"));
  EXPECT_TRUE(Showing("ScreenInfo/MoveIslandButton/Arrow")) << "the hint shows until the button is used";
  // Kept for the way back: the map building must return the player to within half a unit of this
  // place, not to the level's start.
  const glm::vec3 before = Player().GetTransform().GetPosition();
  GoToIsland();
  EXPECT_EQ(context.Settings().GetInt(keys::kMoveToIsland), 1);
  EXPECT_FALSE(Showing("ScreenInfo/MoveIslandButton")) << "already there";
  EXPECT_TRUE(Island().canvas.Get()->ActiveSelf());
  const glm::vec3 arrival = Island().spawnPos.Get()->GetPosition();
  EXPECT_LT(glm::distance(Player().GetTransform().GetPosition(), arrival), 0.5f);
  ASSERT_GE(StandIn(BuildType::Map, [] { return !Island().IsOnIsland(); }), 0) << "the map building takes the player back";
  EXPECT_LT(glm::distance(Player().GetTransform().GetPosition(), before), 0.5f);
  EXPECT_FALSE(Island().canvas.Get()->ActiveSelf());
  EXPECT_TRUE(Showing("ScreenInfo/MoveIslandButton"));
  EXPECT_FALSE(Showing("ScreenInfo/MoveIslandButton/Arrow")) << "the hint is over for good";
}

TEST_F(ShopIslandTest, StandingStillInTheSkinsShopOpensItAtOnceWalkingThroughOpensNothing) {
  Load();
  GoToIsland();
  // Walking right through the skins shop's volume from its left.
  const glm::vec3 shop = Building(BuildType::Skins).GetTransform().GetPosition();
  // Starts 3.2 units left of the centre and, with D held, must pass 2.6 units right of it within
  // 120 frames, so the player crosses the volume without stopping.
  PutPlayer(shop + glm::vec3(-3.2f, 0, 0));
  Input::SetKey(Key::D, true);
  const int through = context.UpdateUntil(120, [&] { return Player().GetTransform().GetPosition().x > shop.x + 2.6f; });
  Input::SetKey(Key::D, false);
  ASSERT_GE(through, 0) << "the player did not get through";
  // 40 frames are longer than the half second an activation may take, so one left pending by the
  // walk would have opened the shop by now.
  context.StepFrames(40);
  EXPECT_FALSE(SkinsShop().IsShown()) << "a player walking on activates nothing";
  // Half a second is 30 frames; the limit leaves one frame more.
  EXPECT_LE(StandIn(BuildType::Skins, [] { return SkinsShop().IsShown(); }), 31) << "at most half a second";
  EXPECT_FALSE(Player().move) << "the player is held while choosing";
}

TEST_F(ShopIslandTest, LeavingTheFarmBeforeItsActivationDropsItAndLeavingItClosesThePanel) {
  // A known store makes a payout visible: it must still read 40 after the dropped activation.
  context.Settings().SetInt(keys::kMine, 40);
  Load();
  GoToIsland();
  const glm::vec3 farm = Building(BuildType::Farm).GetTransform().GetPosition();
  // The key goes down before the player is put in the farm, so the player counts as walking there
  // and the activation is still waiting when the test looks two frames later.
  Input::SetKey(Key::D, true);
  PutPlayer(farm);
  context.StepFrames(2);
  EXPECT_TRUE(Building(BuildType::Farm).IsWaiting());
  PutPlayer(farm + glm::vec3(6, 0, 0));
  context.StepFrames(2);
  Input::SetKey(Key::D, false);
  EXPECT_FALSE(Building(BuildType::Farm).IsWaiting()) << "the pending activation is dropped";
  // Again longer than the half second of an activation, so a dropped one that still fired would
  // show.
  context.StepFrames(40);
  EXPECT_FALSE(Island().farmUI.Get()->ActiveSelf());
  EXPECT_EQ(Island().GetFarm()->StoredCoins(), 40) << "nothing paid out";
  ASSERT_GE(StandIn(BuildType::Farm, [] { return Island().farmUI.Get()->ActiveSelf(); }), 0);
  EXPECT_FALSE(Showing("ScreenInfo")) << "the HUD makes way for the panel";
  // No button is pressed here: stepping out of the volume alone must close the panel and bring the
  // HUD back.
  PutPlayer(farm + glm::vec3(6, 0, 0));
  context.StepFrames(2);
  EXPECT_FALSE(Island().farmUI.Get()->ActiveSelf());
  EXPECT_TRUE(Showing("ScreenInfo"));
}

TEST_F(ShopIslandTest, TheFarmStoreIsCutToItsCapacityAndPaysOnceOnAQuickInAndOut) {
  context.Settings().SetInt(keys::kMine, 95);
  Load();
  Farm& farm = *Island().GetFarm();
  EXPECT_EQ(farm.Capacity(), 100);
  EXPECT_EQ(farm.StoredCoins(), 95);
  // On the farm `GetCoins(10)` puts coins into the store, whereas `Hud().GetCoins()` without an
  // argument reads the player's balance.
  farm.GetCoins(10);
  EXPECT_EQ(farm.StoredCoins(), 100) << "95 + 10 fills a store of 100";
  EXPECT_EQ(context.Settings().GetInt(keys::kMine), 100);
  GoToIsland();
  const int coins = Hud().GetCoins();
  // Two entries with no frame between them. The first empties the store, so the second has nothing
  // left to pay, even though the first coins are still on their way.
  Island().Triggered(BuildType::Farm);
  Island().Triggered(BuildType::Farm);
  EXPECT_EQ(farm.StoredCoins(), 0);
  ASSERT_GE(context.UpdateUntil(600, [&] { return Hud().GetCoins() >= coins + 100; }), 0) << "the store never arrived";
  // A second payment would arrive late as well, so another 4 seconds pass before the balance is
  // compared exactly.
  context.StepFrames(240);
  EXPECT_EQ(Hud().GetCoins(), coins + 100) << "paid once";
}

TEST_F(ShopIslandTest, AStoreAboveTheCapacityIsCutAtStartAnEmptyFarmOpensWithoutABurst) {
  context.Settings().SetInt(keys::kMine, 500);
  Load();
  EXPECT_EQ(Island().GetFarm()->StoredCoins(), 100);
  // Empties the farm through its own payout. The wait for 1000 + 100 coins keeps that payout from
  // landing later and passing for one from the empty farm.
  Island().GetFarm()->GetReward();
  ASSERT_GE(context.UpdateUntil(600, [] { return Hud().GetCoins() == kStartCoins + 100; }), 0);
  GoToIsland();
  const int coins = Hud().GetCoins();
  Island().Triggered(BuildType::Farm);
  EXPECT_TRUE(Island().farmUI.Get()->ActiveSelf());
  context.StepFrames(180);
  EXPECT_EQ(Hud().GetCoins(), coins) << "nothing to pay";
}

TEST_F(ShopIslandTest, ACapacityUpgradeRaisesTheFarmAtOnceAndThePriceByItsStep) {
  Load();
  // Expected values come from the loaded config, so the test checks the steps and not the tuned
  // numbers.
  const ShopIslandConfig& tuning = *Island().GetConfig();
  FarmUI& capacity = *Island().capacity.Get();
  EXPECT_EQ(capacity.price, tuning.startPrice);
  Island().Triggered(BuildType::Farm);
  capacity.Upgrade();
  EXPECT_EQ(Hud().GetCoins(), kStartCoins - tuning.startPrice);
  EXPECT_EQ(context.Settings().GetInt(keys::Farm(0)), 1);
  // Read with no reload since the upgrade: one step adds `plusCapacity` to the farm, and the price
  // of the next upgrade rises by `plusPrice`.
  EXPECT_EQ(Island().GetFarm()->Capacity(), tuning.startCapacity + tuning.plusCapacity);
  EXPECT_EQ(capacity.price, tuning.startPrice + tuning.plusPrice);
  EXPECT_EQ(capacity.priceText.Get()->GetText(), std::to_string(capacity.price));
}

TEST_F(ShopIslandTest, AVideoSkinCountsItsVideosAndIsWornAtTheLast) {
  Load();
  SkinsShop().Show();
  SkinCell& diver = SkinCellAt(1);
  ASSERT_EQ(diver.cellType, SkinCellType::RV);
  ASSERT_EQ(diver.count, 3);
  EXPECT_EQ(diver.rvText.Get()->GetText(), "0/3");
  diver.Choose();
  EXPECT_EQ(Player().skinID, 0) << "locked: not worn";
  // Payouts are booked directly, without the ad service. Two of three change only the counter; the
  // third unlocks the skin, hides the button, puts the skin on and stores the choice.
  diver.RVWatched();
  diver.RVWatched();
  EXPECT_EQ(diver.rvText.Get()->GetText(), "2/3");
  EXPECT_EQ(Player().skinID, 0);
  diver.RVWatched();
  EXPECT_EQ(diver.rvText.Get()->GetText(), "3/3");
  EXPECT_FALSE(diver.rvButton.Get()->ActiveSelf());
  EXPECT_EQ(Player().skinID, 1);
  EXPECT_EQ(context.Settings().GetInt(keys::kChosenSkin), 1);
  diver.RVWatched();
  EXPECT_EQ(context.Settings().GetInt(keys::Skin(1)), 3) << "a payout after the last counts no further";
}

TEST_F(ShopIslandTest, ACoinSkinNeedsItsWholePriceIsPaidOnceAndIsMarkedOnReopening) {
  // One coin short of the price of 500, so the first `Buy` must take nothing.
  context.Settings().SetInt(keys::kCoins, 499);
  Load();
  SkinsShop().Show();
  SkinCell& ranger = SkinCellAt(2);
  ASSERT_EQ(ranger.count, 500);
  ranger.Buy();
  EXPECT_EQ(Hud().GetCoins(), 499);
  EXPECT_FALSE(ranger.IsUnlocked());
  // With an argument the HUD's `GetCoins` adds to the balance: 499 + 1 is exactly the price, and
  // the purchase leaves 0.
  Hud().GetCoins(1);
  ranger.Buy();
  EXPECT_EQ(Hud().GetCoins(), 0);
  EXPECT_TRUE(ranger.IsUnlocked());
  EXPECT_EQ(Player().skinID, 2);
  // Enough to pay the price again, so a second charge would show as 100 instead of 600.
  Hud().GetCoins(600);
  ranger.Buy();
  EXPECT_EQ(Hud().GetCoins(), 600) << "bought once";
  SkinCellAt(0).Choose();
  EXPECT_EQ(Player().skinID, 0) << "the first skin can always be worn again";
  // Makes the ranger the stored choice again after skin 0 was worn; closing and reopening the shop
  // then shows whether the checkmark and the preview follow it.
  ranger.Choose();
  SkinsShop().Hide();
  SkinsShop().Show();
  EXPECT_TRUE(ranger.checkmark.Get()->ActiveSelf());
  EXPECT_FALSE(SkinCellAt(0).checkmark.Get()->ActiveSelf());
  EXPECT_TRUE(SkinsShop().skins[2].Get()->ActiveSelf()) << "the preview wears the stored choice";
}

TEST_F(ShopIslandTest, HatZeroIsNeverLockedAndAHatIsWornOnlyOnceWon) {
  Load();
  HatsShop().Show();
  EXPECT_FALSE(HatCellAt(0).lockIcon.Get()->ActiveSelf());
  EXPECT_TRUE(HatCellAt(1).lockIcon.Get()->ActiveSelf());
  HatCellAt(1).Choose();
  EXPECT_EQ(Player().hatID, 0);
  // Stands in for a win in the arena. The shop is closed and opened again before the lock is read,
  // so the cells are shown with the new setting.
  context.Settings().SetInt(keys::Hat(1), 1);
  HatsShop().Hide();
  HatsShop().Show();
  EXPECT_FALSE(HatCellAt(1).lockIcon.Get()->ActiveSelf());
  HatCellAt(1).Choose();
  EXPECT_EQ(Player().hatID, 1);
  EXPECT_EQ(context.Settings().GetInt(keys::kChosenHat), 1);
}

TEST_F(ShopIslandTest, TheStoredChoicesAreWornAtSceneStartAndALockedOneIsNot) {
  context.Settings().SetInt(keys::kChosenSkin, 3);
  context.Settings().SetInt(keys::Skin(3), 1);
  context.Settings().SetInt(keys::kChosenHat, 2);
  Load();
  EXPECT_EQ(Player().skinID, 3);
  // The number alone is not enough: the chosen skin's model must be on and the first one's off.
  EXPECT_TRUE(Player().skins[3].Get()->GetGameObject().ActiveSelf());
  EXPECT_FALSE(Player().skins[0].Get()->GetGameObject().ActiveSelf());
  EXPECT_EQ(Player().hatID, 2);
}

TEST_F(ShopIslandTest, TheDeveloperKeyWearsOnlyWhatThePlayerOwns) {
  context.Settings().SetInt(keys::Skin(2), 1);
  Load();
  // Down for one frame and up for the next makes one press, and so one step through the skins.
  Input::SetKey(Key::F3, true);
  context.StepFrame();
  Input::SetKey(Key::F3, false);
  context.StepFrame();
  EXPECT_EQ(Player().skinID, 2) << "the next owned skin, past the locked video skin";
  EXPECT_EQ(context.Settings().GetInt(keys::kChosenSkin), 2);
  Input::SetKey(Key::F4, true);
  context.StepFrame();
  Input::SetKey(Key::F4, false);
  context.StepFrame();
  EXPECT_EQ(Player().hatID, 0) << "no hat won yet";
}

// ---- rides ----

TEST(RideManagerText, TheRideLengthReadsWithoutTrailingZerosAndAPoint) {
  // A fraction keeps its decimal, a whole number loses the point and the zero, and exactly one
  // takes the singular.
  EXPECT_EQ(RideManager::MinutesText(1.5f), "1.5 minutes");
  EXPECT_EQ(RideManager::MinutesText(2.0f), "2 minutes");
  EXPECT_EQ(RideManager::MinutesText(1.0f), "1 minute");
}

// Adds the HUD's ride manager and the parking place, whose trigger opens the ride screen when the
// player stands on it.
class RideTest : public ShopIslandTest {
 protected:
  static RideManager& Rides() { return *Hud().rideManager.Get(); }
  static RideTrigger& Point() { return *Rides().GetRideTrigger(); }
  void WalkIntoThePoint() {
    PutPlayer(Point().GetTransform().GetPosition());
    ASSERT_GE(context.UpdateUntil(30, [] { return Rides().IsShown(); }), 0) << "the ride screen did not open";
  }
};

TEST_F(RideTest, AVideoStartsARideOfTheTunedLengthThenTheParkingPlaceClosesForTheCooldown) {
  Load();
  EXPECT_EQ(TextOf("Rides/Screen/Card/Minutes"), "2 minutes");
  WalkIntoThePoint();
  EXPECT_FALSE(Player().move) << "held while the screen is open";
  EXPECT_TRUE(Hud().UIActive()) << "an open screen: the team takes no damage";
  Press("Rides/Screen/Card/WatchButton");
  WatchTheVideo();
  ASSERT_TRUE(Rides().IsRiding());
  EXPECT_FALSE(Rides().IsShown());
  EXPECT_TRUE(Player().move);
  EXPECT_FLOAT_EQ(Player().speed, AdsConfig::Instance().rideSpeed);
  EXPECT_TRUE(Showing("ScreenInfo/RideTimer"));
  EXPECT_FALSE(Point().IsOpen());
  // A 1.5-minute ride lasts 90 s, whatever screen is open meanwhile.
  Rides().maxTimer = 90;
  // Restarts the countdown from the 90 set above, in place of the tuned two minutes. The
  // collection is opened next to show that an open screen does not stop the ride.
  Rides().SpawnTimer();
  Hud().ShowCollection(true);
  // 90 * 60 = 5400 frames exactly. The 5 spare frames let a late end show up as a wrong count and
  // not as a timeout.
  EXPECT_EQ(context.UpdateUntil(90 * 60 + 5, [] { return !Rides().IsRiding(); }), 90 * 60);
  EXPECT_FLOAT_EQ(Player().speed, Config::Instance().characterMovementSpeed);
  EXPECT_FALSE(Showing("ScreenInfo/RideTimer"));
  EXPECT_FALSE(Point().IsOpen()) << "the cooldown";
  // Set as the ride ended; the point may have counted down this frame already.
  EXPECT_NEAR(Point().timer, AdsConfig::Instance().rideCooldown, 1.0 / 60 + 1e-4);
  // Closed before the walk, so that an open screen cannot be the reason why the point opens
  // nothing.
  Hud().ShowCollection(false);
  // Walking over the empty place during the cooldown opens nothing.
  PutPlayer(Point().GetTransform().GetPosition() + glm::vec3(0, 0, 4));
  // The player has stood on the point since the ride began; two frames 4 units away make the next
  // step a fresh entry.
  context.StepFrames(2);
  PutPlayer(Point().GetTransform().GetPosition());
  context.StepFrames(30);
  EXPECT_FALSE(Rides().IsShown());
}

TEST_F(RideTest, ARideLeavesNothingBehind) {
  Load();
  context.StepFrames(600);  // the scene's start-up effects are gone
  const std::size_t before = context.GetEngine().ObjectCount();
  WalkIntoThePoint();
  // Started and stopped directly, with no video and no countdown, so the object count can differ
  // only by what the ride itself creates. The 4 seconds after it outlast the 3-second burst.
  Rides().StartRide();
  Rides().StopRide();
  context.StepFrames(60 * 4);  // the burst where the bike stopped lives 3 s
  EXPECT_EQ(context.GetEngine().ObjectCount(), before);
}

TEST_F(RideTest, NoThanksLeavesThePointOpenAndThePlayerFree) {
  Load();
  WalkIntoThePoint();
  Press("Rides/Screen/Card/CloseButton");
  EXPECT_FALSE(Rides().IsShown());
  EXPECT_FALSE(Rides().IsRiding());
  EXPECT_TRUE(Player().move);
  // Unlike the end of a ride, declining starts no cooldown, so the player can come back at once.
  EXPECT_TRUE(Point().IsOpen());
}

// ---- the hat arena ----

class HatArenaTest : public ShopIslandTest {
 protected:
  // Inside the fixtures this name hides the class `critlets::Arena`, which is why the duel's own
  // arena is written with its namespace below. It looks the arena up on each call, so it follows a
  // reloaded scene.
  static HatArena& Arena() { return *Island().GetArena(); }
};

TEST_F(HatArenaTest, HatsNeedThreeFiveAndSevenWinsThenAWinPaysCoins) {
  const std::vector<int> wins{3, 5, 7};
  int level = 10;
  for (std::size_t hat = 0; hat < wins.size(); ++hat) {
    for (int win = 0; win < wins[hat]; ++win) {
      // Each win closes its level, so each duel gets a new one: the 3 + 5 + 7 = 15 wins use levels
      // 11 to 25, and the last check runs at 26.
      context.Settings().SetInt(keys::kLevel, ++level);
      LoadScene();
      ASSERT_TRUE(Arena().CanFight()) << "level " << level;
      EXPECT_EQ(Arena().NeedWin(), wins[hat]);
      // The count starts again for each hat: the first duel for the second hat is back at
      // `startLevel`.
      EXPECT_EQ(Arena().EnemyLevel(), Arena().startLevel + win) << "the level rises with the wins toward the hat";
      Arena().GetReward();
      Arena().GetReward();  // a second booking of the same duel
      // Despite the second call each duel counts once: for three wins the stored value goes 1, 2
      // and then 0, as the hat is won.
      EXPECT_EQ(context.Settings().GetInt(keys::kHatWin), win + 1 == wins[hat] ? 0 : win + 1);
    }
    // The loop counts from 0 but won hats are stored from 1, because hat 0 is never locked.
    EXPECT_EQ(context.Settings().GetInt(keys::Hat(static_cast<int>(hat) + 1)), 1);
    EXPECT_EQ(context.Settings().GetInt(keys::kActiveHat), static_cast<int>(hat) + 1);
  }
  context.Settings().SetInt(keys::kLevel, ++level);
  LoadScene();
  EXPECT_TRUE(Arena().AllHatsWon());
  const int coins = Hud().GetCoins();
  Arena().GetReward();
  ASSERT_GE(context.UpdateUntil(600, [&] { return Hud().GetCoins() >= coins + Arena().coins; }), 0);
  EXPECT_EQ(context.Settings().GetInt(keys::kActiveHat), 3) << "no hat progress once all are won";
}

TEST_F(HatArenaTest, AWonLevelStaysClosedOnRestartAndTheNextLevelOpensIt) {
  Load(8);
  ASSERT_NE(Arena().GetEnemy(), nullptr);
  Arena().GetReward();
  EXPECT_EQ(context.Settings().GetInt(keys::kCompleteLevel), 8);
  // Loading again at the unchanged level 8 is a restart; the stored completed level must keep the
  // arena closed.
  LoadScene();
  EXPECT_FALSE(Arena().CanFight());
  EXPECT_EQ(Arena().GetEnemy(), nullptr);
  EXPECT_TRUE(Arena().bubbles[HatArena::kDoneBubble].Get()->ActiveSelf());
  // Called directly, past the building's trigger, so the refusal has to come from the arena
  // itself.
  Arena().StartFight();
  EXPECT_FALSE(Arena().IsFighting()) << "refused";
  context.Settings().SetInt(keys::kLevel, 9);
  LoadScene();
  EXPECT_TRUE(Arena().CanFight());
  EXPECT_NE(Arena().GetEnemy(), nullptr);
}

TEST_F(HatArenaTest, ALostDuelChangesNothingStoredAndTheCritletWaitsForTheNext) {
  Load(8);
  GoToIsland();
  ASSERT_GE(StandIn(BuildType::Arena, [] { return Arena().IsFighting(); }), 0);
  // The fight is flagged before the duel is under way, so the test waits for both states before it
  // raises the result.
  ASSERT_GE(context.UpdateUntil(120, [] { return critlets::Arena::Instance().IsArenaNow(); }), 0) << "no duel";
  // Reports a lost duel without playing it out; `false` means the player did not win.
  critlets::Arena::Instance().HatArenaEnd.Raise(false);
  ASSERT_GE(context.UpdateUntil(120, [] { return !Arena().IsFighting(); }), 0);
  EXPECT_EQ(context.Settings().GetInt(keys::kHatWin), 0);
  // The key must not exist at all: a loss writes no completed level, so the same level can be
  // fought again.
  EXPECT_FALSE(context.Settings().HasKey(keys::kCompleteLevel));
  EXPECT_TRUE(Arena().CanFight());
  EXPECT_NE(Arena().GetEnemy(), nullptr);
}

}  // namespace
