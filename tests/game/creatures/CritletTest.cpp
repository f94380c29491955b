/*
 * Follows one team Critlet through stats, damage, healing, movement and attack. The fixture starts
 * a scene with species 0 in slot 0 and keeps a raw pointer to its Critlet, valid until a test lets
 * it die. The movement tests give it a goal through Target, whose second argument is true for an
 * enemy and false for a plain goal, and then count frames at 60 a second. Team Critlets lose hp
 * and keep fullHp, while an Enemy loses fullHP itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>
#include <vector>

#include "engine/core/Objects.h"
#include "engine/math/Math.h"
#include "game/core/StoredKeys.h"
#include "game/creatures/Enemy.h"
#include "game/creatures/InfoOverMonster.h"
#include "tests/fixtures/TableCases.h"
#include "tests/game/creatures/CreatureScene.h"

namespace {

using namespace critlets;
using creature_test::CreatureScene;
using testing_support::GameTestContext;
using testing_support::PrintTo;

// The team is built when the context starts, so the slots are set before that and the Critlet is
// fetched after it.
class CritletTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = std::make_unique<CreatureScene>(context);
    scene->Slots({0, -1, -1});
    context.Start();
    critlet = scene->roster->CritletInSlot(0);
  }
  GameTestContext context;
  std::unique_ptr<CreatureScene> scene;
  Critlet* critlet = nullptr;
};

TEST_F(CritletTest, StatsFollowTheStoredLevel) {
  EXPECT_EQ(critlet->level, 1);
  EXPECT_EQ(critlet->damage, 10);
  EXPECT_EQ(critlet->fullHp, 100);
  context.Settings().SetInt(keys::CritletLevel(0), 5);
  // With false the level is only read again, not raised. Level 5 gives 10 + 3 x 4 = 22 damage and
  // 100 + 20 x 4 = 180 HP, and the Critlet is filled up.
  critlet->Upgrade(false);
  EXPECT_EQ(critlet->damage, 22);
  EXPECT_EQ(critlet->fullHp, 180);
  EXPECT_EQ(critlet->hp, 180);
}

// An unset level is stored as 0 but counts as 1, so the first upgrade must store 2, just as it
// does from a stored 1.
TEST_F(CritletTest, UpgradingFromAnUnsetLevelStoresTwo) {
  critlet->Upgrade(true);
  EXPECT_EQ(critlet->level, 2);
  EXPECT_EQ(context.Settings().GetInt(keys::CritletLevel(0)), 2);
  context.Settings().SetInt(keys::CritletLevel(0), 1);
  critlet->Upgrade(true);
  EXPECT_EQ(context.Settings().GetInt(keys::CritletLevel(0)), 2);
}

TEST_F(CritletTest, ArenaOpponentsAreScaledAndTruncated) {
  scene->config->enemyDamageMultiplier = 1.5f;
  scene->config->enemyHPMultiplier = 2.0f;
  // The last argument turns the enemy multipliers on: 22 x 1.5 = 33 and 180 x 2 = 360. With false
  // the plain 22 is back, so scaling does not build up over calls.
  critlet->ArenaUpgrade(5, false, true);
  EXPECT_EQ(critlet->damage, 33);
  EXPECT_EQ(critlet->fullHp, 360);
  EXPECT_EQ(critlet->hp, 360);
  critlet->ArenaUpgrade(5, false, false);
  EXPECT_EQ(critlet->damage, 22);
}

TEST_F(CritletTest, RespawnHpIsTruncated) {
  scene->speciesList[0]->startFullHP = 95;
  // Reads the changed species again; without this call fullHp would still be 100 and the result
  // 30.
  critlet->Upgrade(false);
  critlet->RespawnHp();
  EXPECT_EQ(critlet->hp, 28) << "0.3 x 95 = 28.5";
}

TEST_F(CritletTest, AFatalHitKillsOnceAndFurtherHitsOnlyLowerHp) {
  critlet->hp = 40;
  critlet->GetDamage(50);
  // HP is not stopped at 0: 40 - 50 = -10, and the second hit takes it to -60.
  EXPECT_EQ(critlet->hp, -10);
  EXPECT_TRUE(critlet->dead);
  critlet->GetDamage(50);
  EXPECT_EQ(critlet->hp, -60);
  // A second hit on the dead Critlet must not start another death routine, or its end would run
  // twice.
  EXPECT_EQ(critlet->RunningRoutineCount(), 1) << "one death routine";
  // The routine removes the object during the frames below, after which the raw pointer may not be
  // used.
  const Ref<Critlet> ref(critlet);
  context.StepFrames(70);  // 0.1 s, the fall, then a second
  EXPECT_FALSE(ref) << "removed after about 1.1 s";
  EXPECT_EQ(scene->roster->CritletsCount(), 0);
  EXPECT_EQ(scene->roster->GetCritletIndexes()[0], 0) << "the slot keeps its species";
}

TEST_F(CritletTest, HealingStopsAtFullAndNeverRevives) {
  critlet->hp = 40;
  critlet->GetHeal(1000);
  EXPECT_EQ(critlet->hp, 100);
  // The flag is set by hand so that no death routine runs and removes the Critlet during the test.
  critlet->dead = true;
  critlet->hp = 0;
  critlet->GetHeal(10);
  EXPECT_EQ(critlet->hp, 0);
}

// The share is percentForShow, 0.25 in this scene. The two hits step from exactly on the limit to
// just under it.
TEST_F(CritletTest, TheHealOfferShowsStrictlyBelowTheShare) {
  GameObject& hint = context.Create("HealText");
  hint.SetActive(false);
  scene->hud->healText = &hint;
  critlet->hp = 35;
  critlet->GetDamage(10);  // 25 of 100: not below 0.25
  EXPECT_FALSE(hint.ActiveSelf());
  critlet->GetDamage(5);   // 20 of 100
  EXPECT_TRUE(hint.ActiveSelf());
}

TEST_F(CritletTest, AHitWhileAScreenIsOpenIsLost) {
  GameObject& panel = context.Create("Settings");
  // An active object in this field counts as an open screen, and the whole hit is dropped rather
  // than put off.
  scene->hud->settings = &panel;
  critlet->GetDamage(30);
  EXPECT_EQ(critlet->hp, 100);
}

TEST_F(CritletTest, FarBehindItIsPutNextToItsTargetInOneFrame) {
  Transform& goal = context.Create("Goal").GetTransform();
  goal.SetPosition({25, 0, 0});
  critlet->Target(&goal, false);
  context.StepFrame();
  // The goal is 25 units off and one frame later the distance must be under 1.6 + 0.5 = 2.1, which
  // takes a jump, not a walk.
  EXPECT_LT(math::Distance(critlet->GetTransform().GetPosition(), goal.GetPosition()), scene->config->critletRadius + 0.5f);
  // Its panel went with it in the same frame, above its head.
  const InfoOverMonster* panel = critlet->infoOverMonster.Get();
  ASSERT_NE(panel, nullptr);
  // The offset has no sideways part and more than 1 unit of height, so the panel was placed after
  // the jump and not before it.
  const glm::vec3 above = panel->GetTransform().GetPosition() - critlet->GetTransform().GetPosition();
  EXPECT_NEAR(glm::length(glm::vec3(above.x, 0, above.z)), 0.0f, 1e-4f);
  EXPECT_GT(above.y, 1.0f);
}

// One row of the turning test: apply makes the change, and turns says whether the very next frame
// has to rotate the Critlet.
struct TurnChange {
  const char* name;
  bool turns;  // in the frame after the change
  std::function<void(Transform& self, Transform& goal)> apply;
};

// The first row is the control case: with nothing changed the Critlet must rest. The other two
// change one side each, the target's place or the Critlet's own rotation.
const TurnChange kTurnChanges[] = {
    {"NothingChanged", false, [](Transform&, Transform&) {}},
    {"TargetMoved", true, [](Transform& self, Transform& goal) { goal.SetPosition(self.GetPosition() + glm::vec3(0, 0, 1)); }},
    {"TurnedAway", true, [](Transform& self, Transform&) { self.SetRotation(math::Euler(0, -90, 0)); }},
};

class CritletTurnTest : public CritletTest, public ::testing::WithParamInterface<TurnChange> {};

// A Critlet standing by its target turns to face it and then rests; whatever turns it or moves the
// target, it turns again in the next frame and comes to face the target.
TEST_P(CritletTurnTest, FacesItsTargetAgainAfterEveryChange) {
  context.StepFrame();  // the Critlet settles on the ground
  // Drops any path left from settling, so that the Critlet stands still and only its turning is
  // measured.
  critlet->navMesh->ResetPath();
  Transform& self = critlet->GetTransform();
  Transform& goal = context.Create("Goal").GetTransform();
  goal.SetPosition(self.GetPosition() + glm::vec3(1, 0, 0));
  critlet->Target(&goal, false);
  // Target has just picked an offset from the goal to stand at. Clearing it has to come
  // afterwards, and keeps the Critlet where it is, 1 unit from the goal.
  critlet->randDirection = glm::vec3(0.0f);
  const auto facing = [&] { return creature_test::Facing(self, goal); };
  context.StepFrames(30);
  ASSERT_GT(facing(), 0.999f);
  GetParam().apply(self, goal);
  // Taken after the change, so that a rotation set by the row itself does not count as a turn of
  // the Critlet.
  const glm::quat before = self.GetRotation();
  context.StepFrame();
  // Compares the rotations bit for bit: a resting Critlet must leave its rotation exactly alone,
  // and a tolerance would hide small steps.
  EXPECT_EQ(!math::SameBits(self.GetRotation(), before), GetParam().turns);
  context.StepFrames(30);
  EXPECT_GT(facing(), 0.999f);
}

INSTANTIATE_TEST_SUITE_P(Changes, CritletTurnTest, ::testing::ValuesIn(kTurnChanges), testing_support::CaseName);

TEST_F(CritletTest, ExactlyAtTheFightRadiusItStopsAndAttacksInCycles) {
  Enemy& enemy = context.Add<Enemy>("Wild");
  // Enough HP to outlast the hits, so the enemy is still there for the second cycle.
  enemy.fullHP = 1000;
  context.StepFrame();  // the Critlet settles on the ground
  critlet->navMesh->ResetPath();
  const glm::vec3 at = critlet->GetTransform().GetPosition();
  critlet->Target(&enemy.GetTransform(), true);
  critlet->randDirection = glm::vec3(0.0f);
  // Placed after Target, at exactly the radius, to test the limit itself: this distance already
  // counts as within reach.
  enemy.GetTransform().SetPosition(at + glm::vec3(critlet->radius, 0, 0));
  const int before = scene->Hits();
  context.StepFrame();  // attack starts: trigger, a quarter of the 0.8 s clip
  EXPECT_TRUE(critlet->startAttack);
  // The frame above and these 11 make 12, or 0.2 s, and the hit comes in the next one. From hit to
  // hit it is 47 + 1 = 48 frames, or 0.8 s.
  context.StepFrames(11);
  EXPECT_EQ(scene->Hits(), before);
  context.StepFrame();
  EXPECT_EQ(scene->Hits(), before + 1) << "the first hit 0.2 s after it stopped";
  context.StepFrames(47);
  EXPECT_EQ(scene->Hits(), before + 1);
  context.StepFrame();
  EXPECT_EQ(scene->Hits(), before + 2) << "a cycle is 0.2 s + pauseAfterAttack 0.6 s";
}

// Fighters stand round their foe on their own side, spread by team slot: never on it, never on each other.
TEST_F(CritletTest, FightersStandOnARingRoundTheirFoeSpreadBySlot) {
  Enemy& enemy = context.Add<Enemy>("Wild");
  enemy.GetTransform().SetPosition({0, 0, 6});
  critlet->GetTransform().SetPosition({0, 0, 0});
  std::vector<glm::vec3> spots;
  for (int slot = 0; slot < 6; ++slot) {
    // The slot has to be set before Target, which works out the standing place from it. The place
    // is kept in randDirection as an offset from the enemy.
    critlet->SetCritletInfo(slot);
    critlet->Target(&enemy.GetTransform(), true);
    const glm::vec3 spot = critlet->randDirection;
    EXPECT_FLOAT_EQ(spot.y, 0) << "slot " << slot;
    EXPECT_NEAR(glm::length(spot), critlet->radius * 0.8f, 1e-4f) << "slot " << slot;
    // Up to two steps aside (76 degrees) it stays on the side it comes from; the sixth goes round.
    if (slot < 5) {
      // The Critlet is at z 0 and the enemy at z 6, so a negative z offset is the near side.
      EXPECT_LT(spot.z, 0) << "slot " << slot << " stands on the side it comes from";
    }
    // Compares with the places of all earlier slots, so after the loop every pair has been
    // checked.
    for (const glm::vec3& other : spots) EXPECT_GT(glm::length(spot - other), 0.5f) << "slot " << slot;
    spots.push_back(spot);
  }
  EXPECT_NEAR(spots[0].x, 0, 1e-4f) << "slot 0 on the straight line";
  EXPECT_NEAR(spots[1].x, -spots[2].x, 1e-4f) << "slots 1 and 2 either side of it";
}

// A re-pairing turns the Critlet to its new enemy: the old one, still beside it, gets no further
// hit, and the new one, across the island, is hit only once the Critlet stands within reach.
TEST_F(CritletTest, AfterARePairingItLeavesTheOldEnemyAndHitsTheNewOneOnlyWithinReach) {
  Enemy& near = context.Add<Enemy>("Near");
  Enemy& far = context.Add<Enemy>("Far");
  near.fullHP = far.fullHP = 1000;
  context.StepFrame();
  const glm::vec3 at = critlet->GetTransform().GetPosition();
  near.GetTransform().SetPosition(at + glm::vec3(1, 0, 0));
  far.GetTransform().SetPosition(at + glm::vec3(0, 0, 15));
  critlet->Target(&near.GetTransform(), true);
  ASSERT_GE(context.UpdateUntil(120, [&] { return near.fullHP < 1000; }), 0) << "the first enemy was never hit";
  // Noted after the first hit has landed, so a single further hit on the old enemy would change
  // it.
  const int nearHp = near.fullHP;
  critlet->Target(&far.GetTransform(), true);
  const float reach = critlet->radius + Critlet::kReachMargin;
  // Stays at -1 until the hit, which no real distance can equal. The distance is taken inside the
  // condition, in the frame of the hit, because the Critlet may move on later.
  float distanceAtFirstHit = -1;
  ASSERT_GE(context.UpdateUntil(600, [&] {
    if (far.fullHP < 1000 && distanceAtFirstHit < 0) {
      distanceAtFirstHit = math::Distance(critlet->GetTransform().GetPosition(), far.GetTransform().GetPosition());
    }
    return distanceAtFirstHit >= 0;
  }), 0) << "the new enemy was never hit";
  EXPECT_EQ(near.fullHP, nearHp) << "the old enemy beside it was hit after the re-pairing";
  EXPECT_LE(distanceAtFirstHit, reach) << "hit from out of reach";
}

// An enemy that walks off during the swing is not hit from afar: the Critlet follows it first.
TEST_F(CritletTest, ASwingAtAnEnemyThatWalkedOffMisses) {
  Enemy& enemy = context.Add<Enemy>("Wild");
  enemy.fullHP = 1000;
  context.StepFrame();
  enemy.GetTransform().SetPosition(critlet->GetTransform().GetPosition() + glm::vec3(1, 0, 0));
  critlet->Target(&enemy.GetTransform(), true);
  // The flag is set when the swing starts, 12 frames before it can do damage, so the enemy leaves
  // in between.
  ASSERT_GE(context.UpdateUntil(60, [&] { return critlet->startAttack; }), 0);
  enemy.GetTransform().SetPosition(critlet->GetTransform().GetPosition() + glm::vec3(12, 0, 0));
  context.StepFrames(15);  // past the quarter-clip wind-up
  EXPECT_EQ(enemy.fullHP, 1000) << "the swing landed 12 units away";
  ASSERT_GE(context.UpdateUntil(600, [&] { return enemy.fullHP < 1000; }), 0) << "it never caught up";
  EXPECT_LE(math::Distance(critlet->GetTransform().GetPosition(), enemy.GetTransform().GetPosition()),
            critlet->radius + Critlet::kReachMargin);
}

}  // namespace
