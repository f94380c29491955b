/*
 * Drives healing spots and tap attacks through simulated frames and checks health, spawned effects
 * and sounds. In the first half, moving the player in or out of the spot starts or stops a healing
 * routine that runs on the roster, which also holds the looping sound and brings fallen critlets
 * back. In the second half, a tap during a running fight launches an effect that flies to an enemy
 * and deals its damage on landing. Both fixtures set their timings before starting the context,
 * and the frame counts in the tests are derived from those values.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/CountingAudioBackend.h"
#include "engine/core/Objects.h"
#include "engine/ui/Joystick.h"
#include "game/ads/ReviveScreen.h"
#include "game/creatures/Enemy.h"
#include "game/creatures/EnemySpawn.h"
#include "game/creatures/Heal.h"
#include "game/creatures/TapDamage.h"
#include "tests/game/creatures/CreatureScene.h"

namespace {

using namespace critlets;
using creature_test::CreatureScene;
using testing_support::GameTestContext;

// A healing spot at the origin; the player starts outside it.
class HealingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = std::make_unique<CreatureScene>(context);
    scene->Slots({0, 1, -1});
    // A pass heals a tenth of full health, and passes are one second, or 60 frames, apart.
    scene->config->healUpPerTime = 0.1f;
    scene->config->timeForHeal = 1.0f;
    GameObject& loop = context.CreateTemplate("HealLoop");
    AudioSource& source = loop.AddComponent<AudioSource>();
    source.loop = true;
    source.volume = 0.8f;
    scene->roster->healSound = Template{Ref<GameObject>(&loop)};
    GameObject& effect = context.CreateTemplate("HealFX");
    scene->particles->healFX = Template{Ref<GameObject>(&effect)};
    spot = &context.Add<Heal>("HealSpot");
    scene->character->GetTransform().SetPosition({10, 0, 0});
    context.Start();
    context.StepFrames(16);  // the spot activates after 0.25 s
  }

  // Moving the player is not enough: the spot notices it only when a frame runs, so Enter and
  // Leave each step one.
  void Enter() {
    scene->character->GetTransform().SetPosition({1, 0, 0});
    context.StepFrame();
  }
  void Leave() {
    scene->character->GetTransform().SetPosition({10, 0, 0});
    context.StepFrame();
  }
  [[nodiscard]] int Count(const std::string& name) { return context.CountNamed(name); }

  GameTestContext context;
  std::unique_ptr<CreatureScene> scene;
  Heal* spot = nullptr;
};

TEST_F(HealingTest, EachPassHealsATruncatedShareUntilFull) {
  Critlet& critlet = *scene->roster->CritletInSlot(0);
  critlet.fullHp = 95;
  critlet.hp = 40;
  Enter();
  ASSERT_TRUE(spot->comeIn);
  EXPECT_EQ(critlet.hp, 49) << "the first pass heals 9 at once (0.1 x 95 = 9.5)";
  // Five more passes of 9 take 49 to 94. The seventh would give 103 and is capped at 95.
  context.StepFrames(5 * 60);
  EXPECT_EQ(critlet.hp, 94) << "after six passes";
  context.StepFrames(60);
  EXPECT_EQ(critlet.hp, 95) << "after the seventh";
  EXPECT_EQ(scene->roster->RunningRoutineCount(), 1) << "the routine idles on";
  critlet.hp = 80;
  // Three seconds leave room for the idle wait and two passes: 80 to 89, then 98 capped at 95.
  context.StepFrames(3 * 60);
  EXPECT_EQ(critlet.hp, 95) << "new damage is healed while the player stays";
}

TEST_F(HealingTest, AFallenTeamCritletComesBackUnlessTheDefeatScreenShows) {
  Enter();
  Ref<Critlet> first(scene->roster->CritletInSlot(0));
  Destroy(first->GetGameObject());
  context.StepFrame();
  ASSERT_EQ(scene->roster->CritletInSlot(0), nullptr);
  context.StepFrames(2 * 60);  // the idle wait, then a new pass
  Critlet* back = scene->roster->CritletInSlot(0);
  ASSERT_NE(back, nullptr) << "the next pass respawns the slot's species";
  EXPECT_EQ(back->critletID, 0);

  ReviveScreen& revive = context.Add<ReviveScreen>("Revive");
  scene->hud->reviveScreen = &revive;
  Destroy(back->GetGameObject());
  // Longer than the two seconds that were enough for the respawn above, so an empty slot here
  // means it was held back.
  context.StepFrames(3 * 60);
  EXPECT_EQ(scene->roster->CritletInSlot(0), nullptr) << "not while the defeat screen shows";
}

// A Critlet falling at the spot, or as a full heal is granted, is not respawned while it is still
// dying: one body of its species at any moment, and it is back once the old one is gone.
TEST_F(HealingTest, ACritletDyingAtTheSpotComesBackOnlyOnceItsBodyIsGone) {
  // Counts species 0 only, since the critlet of species 1 in the other slot stays alive
  // throughout.
  const auto bodies = [&] {
    int count = 0;
    for (const Critlet* c : FindObjectsOfType<Critlet>()) count += c->critletID == 0;
    return count;
  };
  for (const bool fullHeal : {false, true}) {
    SCOPED_TRACE(fullHeal ? "full heal" : "at the spot");
    // The full-heal round runs with the player outside, because the first round ends with Leave;
    // there the respawn has to come from ResetCritlets alone.
    if (!fullHeal) Enter();
    Ref<Critlet> dying(scene->roster->CritletInSlot(0));
    ASSERT_TRUE(dying.Get());
    dying->GetDamage(10000);
    if (fullHeal) scene->roster->ResetCritlets(true);
    int most = 0;
    // The condition runs on every frame, so it also records the highest body count seen on the
    // way. It ends the wait once the slot holds a critlet other than the dying one, at full health
    // too in the full-heal round.
    const int frames = context.UpdateUntil(4 * 60, [&] {
      most = std::max(most, bodies());
      const Critlet* back = scene->roster->CritletInSlot(0);
      return back && back != dying.Get() && (!fullHeal || back->hp == back->fullHp);
    });
    EXPECT_GE(frames, 0) << "the slot never came back";
    EXPECT_EQ(most, 1) << "two bodies of one species stood at once";
    EXPECT_FALSE(dying.Get());
    if (!fullHeal) Leave();
  }
}

TEST_F(HealingTest, LeavingFadesTheLoopOutAndEnteringAgainMakesANewOne) {
  // Leaves both team critlets far below full health, so both have something to heal.
  for (int slot : {0, 1}) scene->roster->CritletInSlot(slot)->hp = 1;
  Enter();
  ASSERT_EQ(Count("HealLoop"), 1);
  AudioSource* loop = scene->roster->sound->GetComponent<AudioSource>();
  EXPECT_LT(loop->volume, 0.8f) << "fading in";
  context.StepFrames(13);
  EXPECT_FLOAT_EQ(loop->volume, 0.8f);
  EXPECT_EQ(Count("HealFX"), 2) << "one effect per team Critlet";
  Leave();
  EXPECT_FALSE(spot->comeIn);
  EXPECT_EQ(Count("HealFX"), 0);
  // The routine stops at once while the loop lives on, so the fade must not depend on the roster's
  // routines.
  EXPECT_EQ(scene->roster->RunningRoutineCount(), 0);
  context.StepFrames(6);
  EXPECT_EQ(Count("HealLoop"), 1) << "still fading";
  // With the frame inside Leave this makes 15 frames, or 0.25 s, past the 0.2 s fade; after 7
  // frames the loop still existed. The loop pointer must not be used from here on.
  context.StepFrames(8);
  EXPECT_EQ(Count("HealLoop"), 0) << "removed after 0.2 s";
  // Leaving while already outside must change nothing; the next entry still makes exactly one
  // loop.
  Leave();
  Enter();
  EXPECT_EQ(Count("HealLoop"), 1);
}

TEST_F(HealingTest, WithSoundOffNoLoopButHealingWorks) {
  scene->config->soundActive = false;
  Critlet& critlet = *scene->roster->CritletInSlot(1);
  critlet.hp = 10;
  Enter();
  EXPECT_EQ(Count("HealLoop"), 0);
  EXPECT_EQ(critlet.hp, 20);
}

// Tap damage against a spawn whose fight runs.
class TapDamageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = std::make_unique<CreatureScene>(context);
    scene->Slots({0, -1, -1});
    scene->config->tapDamage = true;
    GameObject& fx = context.CreateTemplate("TapFX");
    tap = &context.Add<TapDamage>("Taps");
    tap->effect = Template{Ref<GameObject>(&fx)};
    tap->damage = 25;
    tap->cooldown = 0.5f;
    tap->moveDuration = 0.5f;
    spawn = &context.Add<EnemySpawn>("Spawn");
    spawn->GetTransform().SetPosition({0, 0, 30});
    GameObject& wild = context.Create("Wild");
    wild.GetTransform().SetPosition({0, 0, 30});
    enemy = &wild.AddComponent<Enemy>();
    enemy->fullHP = 100;
    scene->character->GetTransform().SetPosition({0, 0, 50});
    // With a count of zero the spawn creates no enemies of its own, so the one handed over below
    // is the only one a tap can pick.
    spawn->enemyCount = 0;
    context.Start();
    context.StepFrames(10);  // the spawn places its (empty) group; the test gives it one enemy
    spawn->SetEnemys({Ref<Enemy>(enemy)});
    spawn->dontCheck = true;
  }
  // A tap counts only when the game points at a spawn and that spawn's fight flag is set, so both
  // are set here by hand.
  void Fight() {
    context.StepFrame();  // taps arrive inside a frame
    spawn->fight = true;
    scene->game->enemySpawn = spawn;
  }
  /// Effects in the scene, including those whose removal is pending.
  [[nodiscard]] int Effects() {
    int count = 0;
    for (const auto& object : context.GetScene().Objects()) count += object->GetName() == "TapFX";
    return count;
  }

  GameTestContext context;
  std::unique_ptr<CreatureScene> scene;
  TapDamage* tap = nullptr;
  EnemySpawn* spawn = nullptr;
  Enemy* enemy = nullptr;
};

TEST_F(TapDamageTest, ATapWithNoFightDoesNothing) {
  tap->Spawn({100, 100});
  scene->game->enemySpawn = spawn;  // a spawn, but its fight does not run
  tap->Spawn({100, 100});
  EXPECT_EQ(Effects(), 0);
  EXPECT_EQ(tap->enemy.Get(), nullptr);
}

TEST_F(TapDamageTest, TapsWithinTheCooldownCountOnce) {
  Fight();
  tap->Spawn({100, 100});
  context.StepFrames(10);
  // Ten frames are 0.17 s, inside the 0.5 s cooldown, so this tap is dropped. It does not restart
  // the cooldown either: the next one counts only 22 frames later, 0.53 s after the first.
  tap->Spawn({120, 100});
  EXPECT_EQ(Effects(), 1);
  context.StepFrames(22);  // 0.53 s after the first
  tap->Spawn({120, 100});
  EXPECT_EQ(Effects(), 2);
}

TEST_F(TapDamageTest, TheEffectArcsAndLandsAfterItsFlightTime) {
  Fight();
  tap->Spawn({100, 100});
  ASSERT_EQ(Effects(), 1);
  GameObject* fx = nullptr;
  for (const auto& object : context.GetScene().Objects()) {
    if (object->GetName() == "TapFX") fx = object.get();
  }
  const glm::vec3 fxStart = fx->GetTransform().GetPosition();
  const glm::vec3 end = enemy->GetTransform().GetPosition() + glm::vec3(0, 1.5f, 0);
  context.StepFrames(14);  // the tap's own step and 14 frames: t = 0.5, mid-flight
  const glm::vec3 mid = fx->GetTransform().GetPosition();
  // That makes 30 steps with the tap's own, yet the damage comes only on the next frame, when 100
  // drops by 25 to 75.
  context.StepFrames(15);
  EXPECT_EQ(enemy->fullHP, 100);
  context.StepFrame();
  EXPECT_EQ(enemy->fullHP, 75) << "lands after 0.5 s";
  EXPECT_LT(glm::distance(fx->GetTransform().GetPosition(), end), 1e-3f);
  // A straight flight would be halfway between the two heights at this point, so the difference is
  // the height of the arc.
  EXPECT_GT(mid.y - (fxStart.y + end.y) / 2, 0.99f) << "bulges at least 1 unit upward at mid-flight";
  Destroy(enemy->GetGameObject());
  context.StepFrames(70);
  EXPECT_EQ(Effects(), 0) << "removed a second after landing";
}

TEST_F(TapDamageTest, AnEffectWhoseEnemyDiedVanishesWithoutDamage) {
  Fight();
  tap->Spawn({100, 100});
  context.StepFrames(5);
  Destroy(enemy->GetGameObject());
  context.StepFrames(2);
  EXPECT_EQ(tap->enemy.Get(), nullptr);
  // 68 frames after the tap the effect is gone; one that lands would stay for about 90, half a
  // second of flight plus a second.
  context.StepFrames(61);
  EXPECT_EQ(Effects(), 0);
}

TEST_F(TapDamageTest, EveryTapThatCountsSoundsWhileSoundIsOn) {
  GameObject& speaker = context.Create("TapSound");
  AudioSource& source = speaker.AddComponent<AudioSource>();
  source.clip = SoundId{"sfx/tap"};
  // Keeps the source from playing by itself, which would add to the play count.
  source.playOnAwake = false;
  tap->sound = &source;
  auto& backend = dynamic_cast<CountingAudioBackend&>(AudioSystem::Find()->GetBackend());
  Fight();
  tap->Spawn({100, 100});
  // 40 frames are 0.67 s, past the cooldown. The third tap comes 80 frames after the first, whose
  // effect lasts about 90, so all three can be counted.
  context.StepFrames(40);
  tap->Spawn({100, 100});
  EXPECT_EQ(backend.PlayCount("sfx/tap"), 2);
  scene->config->soundActive = false;
  context.StepFrames(40);
  tap->Spawn({100, 100});
  EXPECT_EQ(Effects(), 3) << "the tap still counts";
  EXPECT_EQ(backend.PlayCount("sfx/tap"), 2);
  EXPECT_FALSE(source.IsEnabled());
}

TEST_F(TapDamageTest, TheJoysticksTouchDownIsTheTap) {
  GameObject& stickObject = context.Create("Stick");
  Joystick& stick = stickObject.AddComponent<Joystick>();
  TapDamage& viaStick = context.Add<TapDamage>("StickTaps");
  viaStick.effect = tap->effect;
  viaStick.joystick = &stick;
  // Lets the new component start before the stick raises its event.
  context.StepFrame();
  Fight();
  stick.touchDown.Raise({50, 50});
  EXPECT_EQ(viaStick.enemy.Get(), enemy);
  scene->config->tapDamage = false;
  context.StepFrames(60);
  // Cleared so that an enemy found here after the second touch could only come from that touch.
  viaStick.enemy = nullptr;
  stick.touchDown.Raise({50, 50});
  EXPECT_EQ(viaStick.enemy.Get(), nullptr) << "tap damage switched off";
}

}  // namespace
