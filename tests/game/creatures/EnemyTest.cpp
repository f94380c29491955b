/*
 * Steps a wild enemy through a simulated scene frame by frame and checks its stats, attack timing,
 * turning and damage intake. The fixture builds a team of one critlet and one enemy with known
 * health, then starts the context; the combat tests place the two, give the enemy a target and
 * step. An attack begins on one frame and lands only after a wait, so those tests act inside that
 * gap and compare health afterwards. A frame is a sixtieth of a second.
 */
#include <gtest/gtest.h>

#include "engine/core/Objects.h"
#include "engine/math/Math.h"
#include "game/creatures/Enemy.h"
#include "tests/game/creatures/CreatureScene.h"

namespace {

using namespace critlets;
using creature_test::CreatureScene;
using testing_support::GameTestContext;

class EnemyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = std::make_unique<CreatureScene>(context);
    // Slot 0 holds species 0; -1 leaves a slot empty.
    scene->Slots({0, -1, -1});
    GameObject& wild = context.Create("Wild");
    wild.AddComponent<NavMeshAgent>();
    wild.AddComponent<Animator>().controller.asset = &scene->attackClips;
    enemy = &wild.AddComponent<Enemy>();
    enemy->fullHP = 500;
    enemy->startFullHP = 500;
    enemy->damage = 9;
    context.Start();
    // Read after Start, and not owned here: the pointer is good only while the scene keeps that
    // critlet alive.
    critlet = scene->roster->CritletInSlot(0);
  }
  // Declared before the scene that is built from it, so it is destroyed after it; keep this order.
  GameTestContext context;
  std::unique_ptr<CreatureScene> scene;
  Enemy* enemy = nullptr;
  Critlet* critlet = nullptr;
};

TEST_F(EnemyTest, PanelHeightsDependOnTheSpecies) {
  const struct {
    int species;
    float height;
  } cases[] = {{2, 1.75f * 2.25f}, {31, 1.75f * 2.25f}, {14, 1.75f * 1.25f}, {5, 1.75f * 1.75f}};
  for (const auto& c : cases) {
    Enemy& wild = context.Add<Enemy>("Wild" + std::to_string(c.species));
    // The 21 passed as damage is halved to 10.5 and stored as 10.
    wild.NewStats(100, 21, c.species);
    EXPECT_FLOAT_EQ(wild.height, c.height) << "species " << c.species;
    EXPECT_EQ(wild.damage, 10) << "halved, truncated";
  }
}

TEST_F(EnemyTest, ARefreshDuringTheAttackWaitCancelsTheHit) {
  critlet->hp = 1000;
  critlet->fullHp = 1000;
  enemy->GetTransform().SetPosition(critlet->GetTransform().GetPosition());
  enemy->Target(&critlet->GetTransform());
  context.StepFrame();
  ASSERT_TRUE(enemy->startAttack);
  context.StepFrames(6);  // inside the quarter-clip wait (0.2 s)
  // Six frames are 0.1 s, half the wait, so calling Target with no argument catches the attack
  // begun but not landed.
  enemy->Target();
  EXPECT_FALSE(enemy->startAttack);
  const int hits = scene->Hits();
  const int hp = critlet->hp;
  context.StepFrames(6);
  EXPECT_EQ(critlet->hp, hp) << "the cancelled hit never lands";
  EXPECT_EQ(scene->Hits(), hits);
}

TEST_F(EnemyTest, AtRestFarFromHomeItIsPutBackAtOnceAndStaysUpright) {
  enemy->Target(&critlet->GetTransform());
  enemy->Target(glm::vec3(20, 0, 0));
  enemy->target = &critlet->GetTransform();  // still has something to move for
  // Pitch 30 and roll 10 must both return to zero; the yaw of 40 is left unchecked.
  enemy->GetTransform().SetRotation(math::Euler(30, 40, 10));
  context.StepFrame();
  EXPECT_LT(math::Distance(enemy->GetTransform().GetPosition(), glm::vec3(20, 0, 0)), 0.5f);
  const glm::vec3 angles = math::ToEuler(enemy->GetTransform().GetRotation());
  EXPECT_NEAR(angles.x, 0, 1e-3);
  EXPECT_NEAR(angles.z, 0, 1e-3);
}

// Facing its foe it rests; turned away, or with the foe moved, it turns again in the next frame and
// comes to face it, upright.
TEST_F(EnemyTest, FacingItsFoeItTurnsAgainWhenTurnedAwayOrWhenTheFoeMoves) {
  Transform& foe = context.Create("Foe").GetTransform();
  Transform& self = enemy->GetTransform();
  foe.SetPosition(critlet->GetTransform().GetPosition() + glm::vec3(0, 0, 3));
  self.SetPosition(foe.GetPosition() + glm::vec3(1, 0, 0));
  enemy->Target(&foe);
  const auto facing = [&] { return creature_test::Facing(self, foe); };
  context.StepFrames(30);
  ASSERT_GT(facing(), 0.999f);
  const glm::quat rest = self.GetRotation();
  context.StepFrame();
  // Compared bit for bit, so even a tiny correction per frame would fail: an enemy that faces its
  // foe must leave its rotation alone.
  EXPECT_TRUE(math::SameBits(self.GetRotation(), rest)) << "nothing changed";
  self.SetRotation(math::Euler(0, 90, 0));
  const glm::quat away = self.GetRotation();
  context.StepFrame();
  EXPECT_FALSE(math::SameBits(self.GetRotation(), away)) << "turned away";
  context.StepFrames(30);
  EXPECT_GT(facing(), 0.999f);
  foe.SetPosition(self.GetPosition() + glm::vec3(0, 0, 1));
  const glm::quat before = self.GetRotation();
  context.StepFrame();
  EXPECT_FALSE(math::SameBits(self.GetRotation(), before)) << "the foe moved";
  context.StepFrames(30);
  EXPECT_GT(facing(), 0.999f);
  EXPECT_NEAR(math::ToEuler(self.GetRotation()).x, 0, 1e-3);
}

TEST_F(EnemyTest, DamageIsIgnoredWhileAScreenIsOpen) {
  GameObject& panel = context.Create("Settings");
  scene->hud->settings = &panel;
  // The settings panel is active, so this hit is dropped, not saved up: after the panel closes,
  // one hit of 100 takes 500 to 400, not 300.
  enemy->GetDamage(100);
  EXPECT_EQ(enemy->fullHP, 500);
  panel.SetActive(false);
  enemy->GetDamage(100);
  EXPECT_EQ(enemy->fullHP, 400);
  enemy->ResetFullHP();
  EXPECT_EQ(enemy->fullHP, 500);
}

TEST_F(EnemyTest, ItHitsItsCritletOnlyWithinReach) {
  critlet->hp = critlet->fullHp = 1000;
  enemy->GetTransform().SetPosition(critlet->GetTransform().GetPosition());
  enemy->Target(&critlet->GetTransform());
  context.StepFrame();
  ASSERT_TRUE(enemy->startAttack);
  // Reach is checked when the swing lands, not when it starts: the critlet leaves after
  // startAttack is set, and 15 frames (0.25 s) outlast the 0.2 s wait.
  critlet->GetTransform().SetPosition(critlet->GetTransform().GetPosition() + glm::vec3(0, 0, 6));
  context.StepFrames(15);  // past the quarter-clip wind-up
  EXPECT_EQ(critlet->hp, 1000) << "the swing landed 6 units away";
  // A negative result means the condition never held within 600 frames, ten seconds.
  ASSERT_GE(context.UpdateUntil(600, [&] { return critlet->hp < 1000; }), 0) << "it never caught up";
  EXPECT_LE(math::Distance(critlet->GetTransform().GetPosition(), enemy->GetTransform().GetPosition()),
            enemy->radius + Critlet::kReachMargin);
}

}  // namespace
