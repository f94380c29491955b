/*
 * Plays duels in the simulated scene and checks who strikes when, for how much, and where the
 * result goes. Duel starts a fight without a coach, picks the first team Critlet and waits for the
 * timing scale. A test then calls Attack, and the player's hit, the pause and the opponent's
 * answer follow by themselves as frames pass. At the end the arena lets go of the player's copy
 * and hands win or loss to HatArenaEnd, which the fixture records.
 */
#include "game/battles/Arena.h"

#include <gtest/gtest.h>

#include "engine/navigation/NavMeshAgent.h"
#include "game/core/Config.h"
#include "game/core/StoredKeys.h"
#include "tests/fixtures/TableCases.h"
#include "tests/game/battles/BattleScene.h"

namespace {

using namespace critlets;
using battle_test::BattleScene;
using services::HapticImpact;
using testing_support::GameTestContext;

// The ranges follow each other from 0: below 60 is x1, from 60 to 89 (60 + 30 - 1) is x2, and the
// rest up to 99 is x3. Both sides of each border are in the table.
struct RollCase {
  const char* name;
  int roll;
  float multiplier;
};
using testing_support::PrintTo;

const RollCase kRolls[] = {
    {"Zero", 0, 1}, {"LastX1", 59, 1}, {"FirstX2", 60, 2}, {"LastX2", 89, 2}, {"FirstX3", 90, 3}, {"LastX3", 99, 3},
};

class ArenaRollTest : public ::testing::TestWithParam<RollCase> {};

TEST_P(ArenaRollTest, TheOpponentsMultiplierFollowsTheRollWithSixtyAndThirty) {
  GameTestContext context;
  // EnemyMultiplier is called without an object and gets nothing but the roll, so the chances have
  // to come from a Config that already exists.
  Config& config = context.Add<Config>("Config");
  config.enemyX1Chance = 60;
  config.enemyX2Chance = 30;
  config.enemyX3Chance = 50;  // not read: x3 is what is left
  EXPECT_FLOAT_EQ(Arena::EnemyMultiplier(GetParam().roll), GetParam().multiplier);
}

INSTANTIATE_TEST_SUITE_P(Table, ArenaRollTest, ::testing::ValuesIn(kRolls), testing_support::CaseName);

/// Duels staged on the arena directly: the team's Critlets against a copy of species 3.
class ArenaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene.Slots({0, 1, -1, -1, -1, -1});
    // Species 0 is the one that Duel picks; its stored level 4 is what its copy fights at.
    context.Settings().SetInt(keys::CritletLevel(0), 4);
    GameObject& opponent = context.Create("Opponent");
    opponent.GetTransform().SetPosition({20, 0, 20});
    rival = &opponent.AddComponent<Critlet>();
    rival->critletID = 3;
    context.Start();
    context.StepFrames(2);
    arena().HatArenaEnd.Add([this](bool win) { hatResults.push_back(win); });
  }
  Arena& arena() { return *scene.arena; }
  [[nodiscard]] Critlet* Team(int slot) const { return scene.roster->CritletInSlot(slot); }
  /// A duel without a coach, the first team Critlet chosen at once.
  void Duel(int enemyLevel) {
    // With no coach the result goes to HatArenaEnd. A failed ASSERT in this helper leaves just the
    // helper, and the calling test goes on after it.
    arena().StartArena(*rival, enemyLevel, nullptr);
    ASSERT_GT(context.UpdateUntil(120, [&] { return BattleScene::Shown(scene.choose->menu.Get()); }), 0);
    scene.choose->NextMonster(0);
    ASSERT_GT(context.UpdateUntil(120, [&] { return scene.menu->IsSwinging(); }), 0);
  }
  /// Taps the timing scale in every turn until the duel is handed back.
  int FightToTheEnd() {
    // The condition also plays: it attacks whenever the arrow swings. 60 x 120 frames allow two
    // minutes, and a positive count means that the duel ended in time.
    return context.UpdateUntil(60 * 120, [&] {
      if (scene.menu->IsSwinging()) scene.menu->Attack();
      return !arena().IsArenaNow();
    });
  }

  GameTestContext context;
  BattleScene scene{context};
  Critlet* rival = nullptr;
  std::vector<bool> hatResults;
};

TEST_F(ArenaTest, TheFightersAreFullCopiesOnTheirMarksAndTheFieldKeepsItsOwn) {
  Critlet* member = Team(0);
  ASSERT_NE(member, nullptr);
  // The wound tells a fresh copy from the field Critlet: the copy must start full while the member
  // stays at 10.
  member->hp = 10;  // wounded in the field
  const glm::vec3 fieldAt = member->GetTransform().GetPosition();
  Duel(3);
  Critlet* copy = arena().GetPlayer();
  Critlet* opponent = arena().GetEnemy();
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(opponent, nullptr);
  EXPECT_NE(copy, member);
  EXPECT_EQ(copy->level, 4) << "the Critlet's own level";
  EXPECT_EQ(copy->hp, copy->fullHp);
  EXPECT_EQ(copy->fullHp, 100 + 20 * 3);
  EXPECT_EQ(member->hp, 10) << "the field Critlet is untouched";
  EXPECT_EQ(member->GetTransform().GetPosition(), fieldAt);
  EXPECT_EQ(opponent->level, 3);
  // Level 3 gives 100 + 40 = 140, and the opponent's factor of 1.3 makes it 182.
  EXPECT_EQ(opponent->fullHp, static_cast<int>(1.3f * (100 + 20 * 2)));
  EXPECT_EQ(copy->GetTransform().GetPosition(), scene.arena->critletPos->GetPosition());
  EXPECT_EQ(opponent->GetTransform().GetPosition(), scene.arena->enemyPos->GetPosition());
  // One second in which an active navigation agent or a target could have moved it.
  context.StepFrames(60);
  EXPECT_EQ(copy->GetTransform().GetPosition(), scene.arena->critletPos->GetPosition()) << "it walks nowhere";
  for (NavMeshAgent* agent : copy->GetGameObject().GetComponentsInChildren<NavMeshAgent>(true)) EXPECT_FALSE(agent->IsEnabled());
  EXPECT_EQ(copy->target.Get(), nullptr);
  EXPECT_EQ(copy->infoOverMonster.Get(), nullptr) << "the field panel stays with the field Critlet";
  EXPECT_NE(member->infoOverMonster.Get(), nullptr);
}

TEST_F(ArenaTest, ThePlayerStrikesFirstAndTheOpponentOnlyWhileItStands) {
  scene.config->enemyX1Chance = 100;  // every opponent hit is x1
  Duel(1);
  Critlet& copy = *arena().GetPlayer();
  Critlet& opponent = *arena().GetEnemy();
  const int opponentFull = opponent.hp;
  const int playerFull = copy.hp;
  scene.menu->Attack();
  // 0.5 s until the scale is read, then 0.4 s from "Attack" to the hit.
  const int toHit = context.UpdateUntil(200, [&] { return opponent.hp < opponentFull; });
  EXPECT_EQ(toHit, 54);
  EXPECT_EQ(copy.hp, playerFull) << "the player strikes first";
  EXPECT_EQ(opponentFull - opponent.hp, static_cast<int>(arena().multiplier * static_cast<float>(copy.damage)));
  // 0.6 s pause, 0.5 s wind-up and 0.4 s to the opponent's hit.
  const int toAnswer = context.UpdateUntil(200, [&] { return copy.hp < playerFull; });
  // 36 + 30 + 24 frames, counted from the player's hit.
  EXPECT_EQ(toAnswer, 90);
  EXPECT_EQ(playerFull - copy.hp, opponent.damage);
  // The casts matter: dividing the ints would give 0 for a wounded Critlet.
  EXPECT_FLOAT_EQ(scene.menu->playerFill->GetFillAmount(), static_cast<float>(copy.hp) / static_cast<float>(copy.fullHp));

  // A deciding hit: the opponent falls and never strikes back.
  opponent.hp = 1;
  const int answeredHp = copy.hp;
  ASSERT_GT(context.UpdateUntil(200, [&] { return scene.menu->IsSwinging(); }), 0);
  scene.menu->Attack();
  ASSERT_GT(context.UpdateUntil(200, [&] { return opponent.hp <= 0; }), 0);
  const int toHide = context.UpdateUntil(400, [&] { return !scene.menu->GetGameObject().ActiveSelf(); });
  EXPECT_EQ(toHide, 36 + 120) << "the pause after the hit, then 2 s";
  // The 156 frames just waited are more than the 90 an answer takes, so unchanged HP means that
  // none came.
  EXPECT_EQ(copy.hp, answeredHp);
  ASSERT_GT(context.UpdateUntil(120, [&] { return !arena().IsArenaNow(); }), 0);
  EXPECT_EQ(hatResults, std::vector<bool>{true}) << "a duel without a coach goes back to the hat arena";
  EXPECT_FALSE(BattleScene::Shown(scene.rating)) << "and climbs no league";
  EXPECT_FALSE(scene.arenaCamera->ActiveSelf());
}

TEST_F(ArenaTest, AnXTwoHitOfAnOpponentWithDamageSevenDealsFourteen) {
  scene.speciesList[3]->startDamage = 6;  // 1.2 x 6 = 7.2: damage 7 at level 1
  // x1 now covers no roll and x2 covers 0 to 99, so the result doesn't depend on chance. Species
  // and chances are set before Duel, which sets up the fighters.
  scene.config->enemyX1Chance = 0;
  scene.config->enemyX2Chance = 100;
  Duel(1);
  Critlet& copy = *arena().GetPlayer();
  ASSERT_EQ(arena().GetEnemy()->damage, 7);
  const int full = copy.hp;
  scene.menu->Attack();
  ASSERT_GT(context.UpdateUntil(300, [&] { return copy.hp < full; }), 0);
  EXPECT_EQ(full - copy.hp, 14);
}

TEST_F(ArenaTest, ALostDuelHandsBackALossAndTheCopyGoes) {
  // With both chances at 0 every roll from 0 to 99 is x3. At level 20 the opponent has 1.3 x (100
  // + 20 x 19) = 624 HP against the player's 160, so the player loses even though it strikes
  // first.
  scene.config->enemyX1Chance = 0;
  scene.config->enemyX2Chance = 0;
  Duel(20);
  EXPECT_GT(FightToTheEnd(), 0);
  EXPECT_EQ(hatResults, std::vector<bool>{false});
  EXPECT_EQ(arena().GetPlayer(), nullptr);
  EXPECT_FALSE(arena().IsArenaNow());
}

TEST_F(ArenaTest, ItsSoundsPlayOnlyWithSoundOnAndStopByTheirId) {
  Duel(1);
  EXPECT_EQ(scene.Count("ArrowSound"), 1) << "while the arrow swings";
  scene.menu->Attack();
  context.StepFrame();
  EXPECT_EQ(scene.Count("ArrowSound"), 0);
  ASSERT_GT(context.UpdateUntil(100, [&] { return scene.Count("PlayerPunch") == 1; }), 0);
  // Both bounds count: 2 s are 120 frames, so the sound has to last more than 100 frames and be
  // gone by 130.
  ASSERT_GT(context.UpdateUntil(130, [&] { return scene.Count("PlayerPunch") == 0; }), 100) << "a hit sound lives 2 s";
  arena().KillSound(2);  // never started: nothing happens
  arena().KillSound(7);

  scene.config->soundActive = false;
  arena().UISound(1);
  arena().PunchSound(0);
  context.StepFrame();
  EXPECT_EQ(scene.Count("ArrowSound"), 0);
  EXPECT_EQ(scene.Count("PlayerPunch"), 0);
}

TEST_F(ArenaTest, EveryHitIsALightImpactWhileVibrationIsOn) {
  scene.config->enemyX1Chance = 100;
  scene.config->vibrationActive = true;
  Duel(1);
  Critlet& copy = *arena().GetPlayer();
  Critlet& opponent = *arena().GetEnemy();
  // A reference to the live list, so later impacts show up in it without fetching it again.
  const std::vector<HapticImpact>& felt = context.Haptics().impacts;
  const int opponentFull = opponent.hp;
  scene.menu->Attack();
  ASSERT_GT(context.UpdateUntil(200, [&] { return opponent.hp < opponentFull; }), 0);
  EXPECT_EQ(felt, std::vector<HapticImpact>{HapticImpact::Light}) << "the player's hit";
  const int playerFull = copy.hp;
  ASSERT_GT(context.UpdateUntil(200, [&] { return copy.hp < playerFull; }), 0);
  EXPECT_EQ(felt, (std::vector<HapticImpact>{HapticImpact::Light, HapticImpact::Light})) << "and the answer";

  scene.config->vibrationActive = false;
  // Read anew, since the opponent is already wounded. The size check below comes right after this
  // hit, before the opponent could answer.
  const int before = opponent.hp;
  ASSERT_GT(context.UpdateUntil(200, [&] { return scene.menu->IsSwinging(); }), 0);
  scene.menu->Attack();
  ASSERT_GT(context.UpdateUntil(200, [&] { return opponent.hp < before; }), 0);
  EXPECT_EQ(felt.size(), 2U) << "nothing is felt with the switch off";
}

TEST_F(ArenaTest, AStagedFightStartsAtOnceAtLevelOneWithoutTheChoice) {
  // This overload takes both fighters directly; the arrow already swings before a frame is
  // stepped.
  arena().StartArena(*rival, *Team(1));
  EXPECT_FALSE(arena().IsArenaNow()) << "a staged fight is no duel of a coach or the hat arena";
  EXPECT_EQ(arena().GetPlayer()->level, 1);
  EXPECT_EQ(arena().GetEnemy()->level, 1);
  EXPECT_TRUE(scene.menu->IsSwinging());
  EXPECT_FALSE(BattleScene::Shown(scene.choose->menu.Get()));
}

}  // namespace
