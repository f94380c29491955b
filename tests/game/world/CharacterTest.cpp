/*
 * Plays a character against a zone with one price slot, a HUD balance and a scripted joystick
 * axis. Entering the zone sends coins in batches that leave a second apart and land two frames
 * later; a batch is the price divided by 50 plus one, or what the balance still holds if that is
 * less. Leaving the zone, an empty balance or an open screen holds back further batches. The other
 * tests cover the movement threshold, the worn skin and hat, and the joystick's visibility.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/input/InputScript.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Joystick.h"
#include "game/analytics/StatlogEvents.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/ui/UIManager.h"
#include "game/world/Character.h"
#include "game/world/CoinsSpawner.h"
#include "game/world/PlayerResource.h"
#include "game/world/UnlockingResource.h"
#include "game/world/UnlockingZone.h"
#include "tests/fixtures/GameTestContext.h"

namespace {

using namespace critlets;
using testing_support::GameTestContext;

/// A player with three skins and a HUD coin counter, a zone with one price slot, 1 s between batches
/// and coins that land two frames after they leave.
class CharacterTest : public ::testing::Test {
 protected:
  // Settings and links are in place before Start. The flight of 2/60 s lets a test read a landed
  // batch after two steps, and the 1 s delay leaves 60 frames between one batch and the next.
  void SetUp() override {
    config = &context.Add<Config>("Config");
    config->resourceSpendDelay = 1.0f;
    config->coinIslandTime = 2.0f / 60.0f;
    config->characterMovementSpeed = 6.0f;
    config->characterRotationSpeed = 720.0f;
    GameObject& coordinator = context.Create("GameManager");
    coordinator.AddComponent<GameManager>();
    coordinator.AddComponent<StatlogEvents>();
    ui = &context.Add<UIManager>("HUD");
    counter = &context.Add<PlayerResource>("Coins");
    ui->coins = counter;
    ui->playerResource = counter;
    joystick = &context.Add<Joystick>("Joystick");
    GameObject& player = context.Create("Player");
    player.SetTag("Player");
    player.AddComponent<CoinsSpawner>();
    for (int i = 0; i < 3; ++i) {
      Animator& skin = context.Add<Animator>("Skin" + std::to_string(i), &player.GetTransform());
      skins.push_back(&skin);
    }
    character = &player.AddComponent<Character>();
    for (Animator* skin : skins) character->skins.emplace_back(skin);
    GameObject& zoneObject = context.Create("Zone");
    zoneObject.SetTag("UnlockingZone");
    zoneObject.GetTransform().SetPosition({5, 0, 0});
    zoneCollider = &zoneObject.AddComponent<BoxCollider>();
    zone = &zoneObject.AddComponent<UnlockingZone>();
    slot = &context.Add<UnlockingResource>("Slot", &zoneObject.GetTransform());
    zone->resources.emplace_back(slot);
    context.Start();
    // Past the HUD's start-up check, which closes the closable screens half a second in.
    context.StepFrames(31);
  }
  // GetCoins adds when given a number and reads when given none, so adding the difference sets the
  // balance to exactly coins. The price must be set first, because the first batch already leaves
  // inside the trigger call.
  void Pay(int cost, int coins) {
    slot->cost = cost;
    ui->GetCoins(coins - ui->GetCoins());
    character->OnTriggerEnter(*zoneCollider);
  }
  // to_string writes six decimals, so 0.1f reaches the script as 0.100000 and not as the slightly
  // larger value the float holds, which suits the test at exactly a tenth. The axis is held for 30
  // frames, longer than the tests step.
  void Hold(float vertical) {
    std::string error;
    const std::string json = R"({"events": [{"frame": 1, "type": "axis", "axis": "Vertical", "value": )" +
                             std::to_string(vertical) + R"(, "frames": 30}]})";
    auto script = InputScript::Parse(json, "test", error);
    ASSERT_TRUE(script) << error;
    Input::System()->Play(*script);
  }

  GameTestContext context;
  Config* config = nullptr;
  UIManager* ui = nullptr;
  PlayerResource* counter = nullptr;
  Joystick* joystick = nullptr;
  Character* character = nullptr;
  std::vector<Animator*> skins;
  BoxCollider* zoneCollider = nullptr;
  UnlockingZone* zone = nullptr;
  UnlockingResource* slot = nullptr;
};

TEST_F(CharacterTest, ALargePriceIsPaidInBatchesOfAFiftiethPlusOne) {
  Pay(120, 1000);
  context.StepFrames(2);
  EXPECT_EQ(slot->cost, 117) << "120 / 50 + 1 = 3 coins a batch";
  EXPECT_EQ(ui->GetCoins(), 997);
  context.StepFrames(60);
  EXPECT_EQ(slot->cost, 114);
  // Two batches have landed and 38 remain, one every 60 frames, which takes 2280 of these 2400.
  // The size stays 3 to the end: worked out anew from the falling cost it would shrink to 2 and
  // then 1, and the slot would not reach 0 in this time.
  context.StepFrames(60 * 40);
  EXPECT_EQ(slot->cost, 0) << "40 batches in all";
  EXPECT_EQ(ui->GetCoins(), 880);
}

TEST_F(CharacterTest, WithFewCoinsTheLastBatchIsWhatIsLeftThenItWaits) {
  Pay(120, 5);
  context.StepFrames(2);
  EXPECT_EQ(slot->cost, 117);
  context.StepFrames(60);
  EXPECT_EQ(slot->cost, 115) << "the remaining 2 coins";
  EXPECT_EQ(ui->GetCoins(), 0);
  context.StepFrames(120);
  EXPECT_EQ(slot->cost, 115);
  ui->GetCoins(100);
  // Ten frames are far less than the 1 s between batches, so a payment waiting for coins notices
  // them without a full delay: 115 - 3 = 112.
  context.StepFrames(10);
  EXPECT_EQ(slot->cost, 112) << "it re-reads the balance and pays again";
}

TEST_F(CharacterTest, ACostOfTwoIsPaidOneCoinAtATime) {
  // 2 / 50 is 0 in whole numbers, so the plus one is what gives a batch of 1; without it a price
  // below 50 would never be paid.
  Pay(2, 100);
  context.StepFrames(2);
  EXPECT_EQ(slot->cost, 1);
  context.StepFrames(60);
  EXPECT_EQ(slot->cost, 0);
  EXPECT_EQ(ui->GetCoins(), 98);
}

TEST_F(CharacterTest, LeavingTheZoneStopsPayingButCoinsInFlightStillLand) {
  Pay(120, 1000);
  // The exit comes before a frame has run, so the 3 coins that land had already left inside
  // OnTriggerEnter. The 120 frames leave room for further batches, and none comes.
  character->OnTriggerExit(*zoneCollider);
  context.StepFrames(120);
  EXPECT_EQ(slot->cost, 117);
}

TEST_F(CharacterTest, AnOpenScreenPausesPayment) {
  GameObject& panel = context.Create("Settings");
  panel.SetActive(false);
  ui->settings = &panel;
  Pay(120, 1000);
  context.StepFrames(2);
  ui->SettingsActive(true);
  // Three seconds with the screen open would be time for three more batches. Once it closes, the
  // next one lands within half a second.
  context.StepFrames(180);
  EXPECT_EQ(slot->cost, 117);
  ui->SettingsActive(false);
  context.StepFrames(30);
  EXPECT_EQ(slot->cost, 114);
}

TEST_F(CharacterTest, ADeflectionOfExactlyATenthDoesNothing) {
  const glm::vec3 before = character->GetTransform().GetPosition();
  Hold(0.1f);
  context.StepFrames(10);
  EXPECT_EQ(character->GetTransform().GetPosition(), before);
  EXPECT_FALSE(GameManager::Instance().isLevelStarted);
  EXPECT_FALSE(character->startMove);
  EXPECT_FALSE(skins[0]->GetBool("isRunning"));
}

TEST_F(CharacterTest, TheFirstRealDeflectionStartsTheLevelAndRuns) {
  Hold(0.5f);
  context.StepFrames(5);
  EXPECT_TRUE(GameManager::Instance().isLevelStarted);
  EXPECT_TRUE(skins[0]->GetBool("isRunning"));
  const auto names = context.Analytics().Names();
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), "level_start");
}

// S and H walk (the joystick's keyboard axes): they never change what the player wears. The shops'
// developer keys are F3 and F4 (tests/game/content/ShopIslandTest.cpp).
TEST_F(CharacterTest, TheWalkingKeysLeaveTheWornSkinAndHatAlone) {
  character->ChangeSkin(2);
  EXPECT_TRUE(skins[2]->GetGameObject().ActiveSelf());
  for (Key key : {Key::S, Key::H}) {
    Input::System()->SetKey(key, true);
    context.StepFrame();
    Input::System()->SetKey(key, false);
    context.StepFrame();
  }
  EXPECT_EQ(character->skinID, 2);
  EXPECT_EQ(character->hatID, 0);
  EXPECT_TRUE(skins[2]->GetGameObject().ActiveSelf());
}

TEST_F(CharacterTest, StoppingHidesTheJoystickAndMovingShowsItWithoutItsBackground) {
  character->StopPlayer();
  EXPECT_FALSE(character->move);
  EXPECT_FALSE(joystick->IsShown());
  character->MovePlayer();
  EXPECT_TRUE(joystick->IsShown());
  EXPECT_FALSE(joystick->IsBackgroundShown());
}

}  // namespace
