/*
 * Covers enemy groups from placing through fight, defeat and respawn, and the catchable spawns
 * that draw a Critlet species. A test makes templates with Generic, adds groups with Spawn or
 * Catchable, and calls StartAndPlace to wait until the island has grown and the enemies stand.
 * From then on PlayerAt moves the player and runs one frame, in which the spawns check the
 * distance and start or drop the fight. The shared state is the GameManager, with its attack flag,
 * pressed button and current spawn, and the stored keys that remember drawn species and beaten
 * spawns.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Objects.h"
#include "engine/math/Math.h"
#include "game/core/StoredKeys.h"
#include "game/creatures/CritletSpawn.h"
#include "game/creatures/Enemy.h"
#include "game/creatures/EnemySpawn.h"
#include "game/ui/HelpArrow.h"
#include "game/world/CoinsSpawner.h"
#include "tests/game/creatures/CreatureScene.h"

namespace {

using namespace critlets;
using creature_test::CreatureScene;
using testing_support::GameTestContext;

class EnemySpawnTest : public ::testing::Test {
 protected:
  // The seed fixes the random draws, so that a test gives the same result on each run.
  // RarityDrawTest passes another one.
  explicit EnemySpawnTest(uint64_t seed = 1) : context(seed) {}

  void SetUp() override {
    scene = std::make_unique<CreatureScene>(context);
    scene->config->spawnRadius = 1.5f;
    scene->config->islandScaleTime = 0.4f;
    scene->config->commonCoins = 300;
    scene->config->epicCoins = 600;
    scene->config->legendaryCoins = 900;
    // Puts all eight species in the common pool, so a draw has something to find unless a test
    // narrows the choice.
    for (int i = 0; i < 8; ++i) scene->config->commonConfigs.push_back(scene->config->critletConfigs[static_cast<std::size_t>(i)]);
    GameObject& burst = context.CreateTemplate("CoinBurst");
    burst.AddComponent<CoinsSpawner>();
    scene->game->coinsSpawnerTemplate = Template{Ref<GameObject>(&burst)};
    scene->game->level = 1;
    scene->game->difficult = 1;
    // Keeps the player out of reach of a spawn at the origin until PlayerAt brings it near.
    scene->character->GetTransform().SetPosition({20, 0, 0});
  }

  /// A generic enemy template; preset stats stay 0 unless given.
  Template Generic(const std::string& name, int presetHp = 0) {
    GameObject& t = context.CreateTemplate(name);
    Enemy& enemy = t.AddComponent<Enemy>();
    enemy.startFullHP = 50;
    enemy.plusFullHP = 10;
    enemy.startDamage = 6;
    enemy.plusDamage = 2;
    // A preset above 0 fills both HP and damage, which is how a template opts out of the stats
    // worked out from its level.
    if (presetHp > 0) {
      enemy.fullHP = presetHp;
      enemy.damage = 7;
    }
    t.AddComponent<NavMeshAgent>().SetEnabled(false);
    return Template{Ref<GameObject>(&t)};
  }

  EnemySpawn& Spawn(int level, int count, glm::vec3 at = {0, 0, 0}) {
    EnemySpawn& spawn = context.Add<EnemySpawn>("Spawn");
    spawn.GetTransform().SetPosition(at);
    // The level before the difficulty is added: at difficulty 1 a spawn of level 1 ends up with
    // enemies of level 2.
    spawn.enemyLevel = level;
    spawn.enemyCount = count;
    spawn.respawnTime = 2;
    return spawn;
  }

  EnemySpawn& Catchable(int level, int spawnerId = 0) {
    EnemySpawn& spawn = Spawn(level, 1);
    // The CritletSpawn next to the EnemySpawn is what makes the spawn catchable. spawnerID names
    // the stored flag that says it was beaten.
    spawn.GetGameObject().AddComponent<CritletSpawn>().spawnerID = spawnerId;
    return spawn;
  }

  /// Start, then wait out the island's growth so the group stands.
  void StartAndPlace() {
    context.Start();
    // The wait is 0.4 s + 0.1 s = 0.5 s, or 30 frames, and two more leave room for the frame in
    // which it ends.
    context.StepFrames(32);
  }

  void PlayerAt(float distance) {
    // Measured from the origin along x, so the argument is the true distance only for a spawn that
    // stands there.
    scene->character->GetTransform().SetPosition({distance, 0, 0});
    context.StepFrame();
  }

  [[nodiscard]] int Count(const std::string& name) { return context.CountNamed(name); }

  GameTestContext context;
  std::unique_ptr<CreatureScene> scene;
};

TEST_F(EnemySpawnTest, StandingPointsSpreadAlongTheWorldAxes) {
  const float r = 1.5f;
  // Row n - 1 holds the offsets for n enemies. One stands in the middle, and from two on the
  // middle stays free.
  const std::vector<std::vector<glm::vec3>> expected = {
      {{0, 0, 0}},
      {{-r, 0, 0}, {r, 0, 0}},
      {{-r, 0, 0}, {r, 0, 0}, {0, 0, r}},
      {{-r, 0, 0}, {r, 0, 0}, {0, 0, r}, {0, 0, -r}},
  };
  scene->game->enemyTemplates = {Generic("Goblin")};
  std::vector<EnemySpawn*> spawns;
  // The groups stand 10 units apart, at x = 10, 20, 30 and 40, so their points cannot be mixed up.
  for (int n = 1; n <= 4; ++n) spawns.push_back(&Spawn(1, n, {10.0f * static_cast<float>(n), 0, 0}));
  StartAndPlace();
  for (int n = 1; n <= 4; ++n) {
    const EnemySpawn& spawn = *spawns[static_cast<std::size_t>(n - 1)];
    ASSERT_EQ(spawn.enemyPoses.size(), static_cast<std::size_t>(n));
    ASSERT_EQ(spawn.enemys.size(), static_cast<std::size_t>(n));
    const glm::vec3 p = spawn.GetTransform().GetPosition();
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(spawn.enemyPoses[static_cast<std::size_t>(i)], p + expected[static_cast<std::size_t>(n - 1)][static_cast<std::size_t>(i)])
          << n << " enemies, point " << i;
      // Each enemy also keeps its own point, since that is where it walks back to after a fight.
      EXPECT_EQ(spawn.enemys[static_cast<std::size_t>(i)]->spawnPos, spawn.enemyPoses[static_cast<std::size_t>(i)]);
    }
  }
}

TEST_F(EnemySpawnTest, TheGroupWaitsForTheIslandThenStandsAtRest) {
  scene->game->enemyTemplates = {Generic("Goblin")};
  EnemySpawn& spawn = Spawn(1, 2);
  context.Start();
  // 29 frames is one short of the 30 that make 0.5 s, so the group must still be missing.
  context.StepFrames(29);
  EXPECT_TRUE(spawn.enemys.empty()) << "islandScaleTime 0.4 s + 0.1 s not passed";
  context.StepFrames(3);
  ASSERT_EQ(spawn.enemys.size(), 2u);
  EXPECT_EQ(Count("Goblin"), 2);
  for (const auto& enemy : spawn.enemys) {
    EXPECT_FALSE(enemy->fight);
    EXPECT_FLOAT_EQ(enemy->radius, 0.1f);
    EXPECT_TRUE(enemy->infoOverMonster.Get()) << "the refresh creates the panel";
  }
}

TEST_F(EnemySpawnTest, GenericLevelsComeFromTheDifficultyAndPresetStatsStay) {
  scene->game->difficult = 2;
  EnemySpawn& plain = Spawn(3, 1);
  plain.enemyTemplates = {Generic("Plain")};
  EnemySpawn& preset = Spawn(3, 1, {10, 0, 0});
  preset.enemyTemplates = {Generic("Preset", 70)};
  StartAndPlace();
  // The sum of level and difficulty, 3 + 2, is written back into the spawn, so running Start twice
  // would add the difficulty twice.
  EXPECT_EQ(plain.enemyLevel, 5);
  const Enemy& a = *plain.enemys.at(0);
  EXPECT_EQ(a.level, 5);
  EXPECT_EQ(a.fullHP, 90) << "50 + 10 x (5 - 1)";
  // Damage follows the same rule as HP: 6 + 2 x (5 - 1) = 14.
  EXPECT_EQ(a.damage, 14);
  const Enemy& b = *preset.enemys.at(0);
  EXPECT_EQ(b.fullHP, 70);
  EXPECT_EQ(b.damage, 7);
}

TEST_F(EnemySpawnTest, AWildCritletAtLevelFourHas180HpAndHalvedDamage) {
  EnemySpawn& spawn = Catchable(3);  // + difficulty 1
  // Naming the species skips the random draw, so the numbers below can be exact.
  spawn.GetComponent<CritletSpawn>()->certainCritletTemplate = scene->speciesList[3]->evolutions[0];
  StartAndPlace();
  Enemy& wild = *spawn.enemys.at(0);
  // A team Critlet multiplies by its level less one and would have 100 + 3 x 20 = 160 HP here, so
  // the two formulas must not be merged.
  EXPECT_EQ(wild.fullHP, 180) << "100 + 4 x 20: the multiplier is the level itself";
  EXPECT_EQ(wild.damage, 11) << "(10 + 4 x 3) / 2";
  EXPECT_TRUE(wild.critlet);
  EXPECT_EQ(wild.critletIndex, 3);
  EXPECT_EQ(spawn.critletIndex, 3);
  EXPECT_FLOAT_EQ(wild.GetTransform().GetLocalScale().y, 2.0f);
  // Removal of the component shows once a frame has run.
  context.StepFrame();
  EXPECT_EQ(wild.GetComponent<Critlet>(), nullptr) << "the wild body is driven by its Enemy alone";
}

TEST_F(EnemySpawnTest, ACatchableLevelGetsARandomBonusOnlyWithASecondTeamCritlet) {
  scene->config->critletRandomMin = 1;
  scene->config->critletRandomMax = 3;
  scene->game->difficult = 2;
  scene->Slots({0, 1, -1});
  std::set<int> levels;
  for (int i = 0; i < 30; ++i) {
    // A new spawn for each round, because Start changes enemyLevel in place and a second call
    // would build on the first result.
    EnemySpawn& spawn = Catchable(3);
    spawn.GetComponent<CritletSpawn>()->certainCritletTemplate = scene->speciesList[5]->evolutions[0];
    spawn.Start();
    levels.insert(spawn.enemyLevel);
    Destroy(spawn.GetGameObject());
  }
  // The base is 3 + 2 = 5 and the bonus runs from 1 to 3 with both ends included, so 6, 7 and 8
  // must all turn up in the 30 rounds.
  EXPECT_EQ(levels, (std::set<int>{6, 7, 8}));
}

TEST_F(EnemySpawnTest, ACatchableLevelHasNoBonusWithoutASecondTeamCritlet) {
  scene->config->critletRandomMin = 1;
  scene->config->critletRandomMax = 3;
  scene->game->difficult = 2;
  // The same setting as above but with one Critlet in the team, which leaves the level at 3 + 2 =
  // 5.
  scene->Slots({0, -1, -1});
  EnemySpawn& spawn = Catchable(3);
  spawn.GetComponent<CritletSpawn>()->certainCritletTemplate = scene->speciesList[5]->evolutions[0];
  context.Start();
  EXPECT_EQ(spawn.enemyLevel, 5);
}

TEST_F(EnemySpawnTest, AFightStartsUnderFourAndIsAbandonedBeyondFive) {
  scene->Slots({0, -1, -1});
  scene->game->enemyTemplates = {Generic("Goblin")};
  EnemySpawn& spawn = Spawn(1, 1);
  StartAndPlace();
  Enemy& goblin = *spawn.enemys.at(0);
  const struct {
    float distance;
    bool fighting;
  } steps[] = {{4.01f, false}, {3.99f, true}, {4.5f, true}, {5.0f, true}, {5.01f, false}};
  for (const auto& step : steps) {
    PlayerAt(step.distance);
    EXPECT_EQ(spawn.IsFight(), step.fighting) << "at " << step.distance;
    EXPECT_EQ(goblin.fight, step.fighting) << "at " << step.distance;
  }
  EXPECT_FALSE(scene->game->attack);
  // The enemy's target point is its own standing point again, so it returns there and not to where
  // the fight broke off.
  EXPECT_EQ(goblin.spawnPos, spawn.GetEnemyPos(0)) << "it walks home";
}

// The button shows under 4 units and stays while the player is nearer than 4; the "beyond 3" rule
// only ever applies once the nearer rule no longer does, so an unpressed button goes at 4 units.
TEST_F(EnemySpawnTest, TheCatchButtonShowsUnderFourAndGoesWhenThePlayerStepsBack) {
  scene->Slots({0, -1, -1});
  GameObject& button = context.Create("FightButton");
  button.SetActive(false);
  scene->hud->fightButton = &button;
  EnemySpawn& spawn = Catchable(1);
  spawn.GetComponent<CritletSpawn>()->certainCritletTemplate = scene->speciesList[2]->evolutions[0];
  StartAndPlace();
  const struct {
    float distance;
    bool shown;
  } steps[] = {{4.5f, false}, {3.9f, true}, {3.5f, true}, {3.01f, true}, {2.0f, true}, {4.0f, false}, {3.99f, true}};
  for (const auto& step : steps) {
    PlayerAt(step.distance);
    EXPECT_EQ(button.ActiveSelf(), step.shown) << "at " << step.distance;
    EXPECT_EQ(spawn.fightButton, step.shown) << "at " << step.distance;
    EXPECT_FALSE(spawn.IsFight()) << "a catchable spawn waits for the button";
  }
  // With an argument Fight sets the pressed state, and without one it reads it.
  scene->game->Fight(true);  // the button was pressed
  PlayerAt(3.5f);
  EXPECT_TRUE(spawn.IsFight());
  EXPECT_TRUE(scene->game->attack);
  // Lowered by hand so that the full value after the retreat can only come from a reset. The
  // spawn's level is 1 + 1 = 2.
  spawn.enemys[0]->fullHP = 20;
  PlayerAt(5.01f);
  EXPECT_FALSE(spawn.IsFight());
  EXPECT_FALSE(scene->game->Fight()) << "walking away clears the press";
  EXPECT_EQ(spawn.enemys[0]->fullHP, 100 + 2 * 20) << "the wild Critlet's HP comes back";
  EXPECT_FALSE(button.ActiveSelf());
}

TEST_F(EnemySpawnTest, ABeatenGroupComesBackAfterTheRespawnTimeOnce) {
  scene->Slots({0, -1, -1});
  scene->game->enemyTemplates = {Generic("Goblin")};
  EnemySpawn& spawn = Spawn(1, 2, {0, 0, 0});
  StartAndPlace();
  PlayerAt(3);
  ASSERT_TRUE(spawn.IsFight());
  // The copy keeps both enemies at hand; indexing the spawn's own list would miss the second one,
  // which moves up when the first dies.
  const std::vector<Ref<Enemy>> group = spawn.enemys;  // each death shortens the spawn's list
  group[0]->GetDamage(1000);
  EXPECT_EQ(spawn.enemys.size(), 1u);
  group[1]->GetDamage(1000);
  EXPECT_TRUE(spawn.enemys.empty());
  EXPECT_TRUE(spawn.spawn) << "a respawn is pending";
  // Without the pending flag this call would start a second wait and place the group twice.
  spawn.EndFight();  // a second end while pending starts nothing new
  context.StepFrame();
  EXPECT_EQ(Count("Goblin"), 0);
  EXPECT_EQ(Count("CoinBurst"), 2) << "one burst per beaten enemy";
  // With the frame before and the one after, this makes 120 frames, exactly the 2 s of
  // respawnTime, so the group is still missing here.
  context.StepFrames(118);
  EXPECT_EQ(Count("Goblin"), 0);
  context.StepFrame();
  EXPECT_EQ(Count("Goblin"), 2) << "back after respawnTime 2 s, placed once";
  EXPECT_EQ(spawn.enemys.size(), 2u);
  // Level 2 is 1 + 1 from the first placing. The difficulty must not be added again when the group
  // returns.
  EXPECT_EQ(spawn.enemys[0]->level, 2) << "same level";
}

TEST_F(EnemySpawnTest, ABeatenGroupsArrowShowsFromItsDefeatOnThroughItsReturn) {
  scene->Slots({0, -1, -1});
  scene->game->enemyTemplates = {Generic("Goblin")};
  EnemySpawn& spawn = Spawn(1, 1);
  GameObject& pointer = context.Create("Arrow", &spawn.GetTransform());
  // HelpArrow sits on the spawn's own object, while the arrow it shows and hides is a child.
  spawn.GetGameObject().AddComponent<HelpArrow>().arrow = Ref<GameObject>(&pointer);
  StartAndPlace();
  EXPECT_FALSE(pointer.ActiveSelf()) << "hidden while the group stands";
  PlayerAt(3);
  ASSERT_TRUE(spawn.IsFight());
  spawn.enemys.at(0)->GetDamage(1000);
  EXPECT_TRUE(pointer.ActiveSelf());
  // Past the 120 frames of the respawn time, so the group stands again while the arrow is checked.
  context.StepFrames(130);
  ASSERT_EQ(Count("Goblin"), 1) << "the group is back";
  EXPECT_TRUE(pointer.ActiveSelf()) << "nothing hides it again in the scene";
}

TEST_F(EnemySpawnTest, TwoFatalHitsInOneFrameKillAndRewardOnce) {
  scene->Slots({0, -1, -1});
  scene->game->enemyTemplates = {Generic("Goblin")};
  EnemySpawn& spawn = Spawn(1, 2);
  StartAndPlace();
  PlayerAt(3);
  Enemy& goblin = *spawn.enemys.at(0);
  goblin.GetDamage(1000);
  // A beaten enemy is removed only when the frame is over, so the reference still holds here. The
  // second hit must change neither list nor pay a second reward.
  goblin.GetDamage(1000);
  EXPECT_EQ(spawn.enemys.size(), 1u);
  // The GameManager keeps its own list of fighting enemies, which has to shrink together with the
  // spawn's.
  EXPECT_EQ(scene->game->enemys.size(), 1u);
  context.StepFrame();
  EXPECT_EQ(Count("CoinBurst"), 1);
  EXPECT_EQ(Count("Goblin"), 1);
  EXPECT_TRUE(spawn.IsFight()) << "the other enemy still fights";
}

TEST_F(EnemySpawnTest, ABeatenCatchableSpawnRetiresForTheLevel) {
  scene->Slots({0, -1, -1});
  EnemySpawn& spawn = Catchable(1, 2);
  StartAndPlace();
  // Two keys are in play: the identity finds the remembered species, and spawnerID, here 2, finds
  // the flag for a beaten spawn.
  const int identity = spawn.GetComponent<CritletSpawn>()->Identity();
  const int drawn = context.Settings().GetInt(keys::CritletId(identity));
  ASSERT_EQ(spawn.critletIndex, drawn) << "the drawn species is remembered";
  scene->game->Fight(true);
  PlayerAt(3);
  ASSERT_TRUE(spawn.IsFight());
  spawn.enemys[0]->GetDamage(10000);
  EXPECT_EQ(context.Settings().GetInt(keys::SpawnEnemyCritlet(2)), 1);
  // The remembered species is cleared with the defeat, as 0 stands for nothing remembered.
  EXPECT_EQ(context.Settings().GetInt(keys::CritletId(identity)), 0);
  EXPECT_TRUE(spawn.dontCheck);
  EXPECT_FALSE(scene->game->Fight());
  // 200 frames is well past the 120 of respawnTime, so a pending respawn would have shown up.
  context.StepFrames(200);
  EXPECT_TRUE(spawn.enemys.empty()) << "no respawn";
}

TEST_F(EnemySpawnTest, ACatchableSpawnBeatenEarlierRemovesItselfUnlessItsSpeciesIsFixed) {
  // Both spawns below share spawnerID 1 and so see the same flag. The named species is what lets
  // one of them stay.
  context.Settings().SetInt(keys::SpawnEnemyCritlet(1), 1);
  EnemySpawn& retired = Catchable(1, 1);
  EnemySpawn& fixed = Catchable(1, 1);
  fixed.GetComponent<CritletSpawn>()->certainCritletTemplate = scene->speciesList[4]->evolutions[0];
  // A reference, not a pointer, because the object removes itself during the start.
  Ref<GameObject> retiredObject(&retired.GetGameObject());
  StartAndPlace();
  EXPECT_FALSE(retiredObject.Get());
  EXPECT_EQ(fixed.enemys.size(), 1u);
}

TEST_F(EnemySpawnTest, ARememberedSpeciesWaitsAndPaysCommonCoins) {
  EnemySpawn& spawn = Catchable(1);
  CritletSpawn& catchable = *spawn.GetComponent<CritletSpawn>();
  context.Settings().SetInt(keys::CritletId(catchable.Identity()), 6);
  scene->config->legendaryConfigs = {scene->config->critletConfigs[7]};
  // With a chance of 100 a fresh draw would give species 7 from the legendary pool, so getting 6
  // proves that no draw took place.
  scene->config->legendaryPercentChance = 100;
  StartAndPlace();
  EXPECT_EQ(spawn.critletIndex, 6);
  EXPECT_EQ(catchable.coins, 300);
}

TEST_F(EnemySpawnTest, NoEligibleSpeciesLeavesTheSpawnEmptyQuietAndWithoutAButton) {
  // The game is on level 1, so a limit of 99 rules out each species and the draw comes back empty.
  for (auto& species : scene->speciesList) species->evolutions[0].Get()->GetComponent<Critlet>()->levelNumberForSpawn = 99;
  scene->Slots({0, -1, -1});
  GameObject& button = context.Create("FightButton");
  button.SetActive(false);
  scene->hud->fightButton = &button;
  EnemySpawn& spawn = Catchable(1);
  StartAndPlace();
  PlayerAt(3);
  EXPECT_TRUE(spawn.enemys.empty()) << "nothing was placed, so nothing is listed";
  EXPECT_FALSE(button.ActiveSelf()) << "no catch button where nothing stands";
  // Even a pressed button must not open a fight with nobody in it, which would leave the attack
  // flag set with no enemy to end it.
  scene->game->Fight(true);
  PlayerAt(2);
  EXPECT_FALSE(spawn.IsFight());
  EXPECT_FALSE(scene->game->attack);
}

// Two spawns closer than the content allows, the player within reach of both: one fight at a time,
// no catch button while it runs, and the beaten group's list keeps no removed enemy.
TEST_F(EnemySpawnTest, TwoSpawnsWithinReachFightOneAtATime) {
  scene->Slots({0, -1, -1});
  scene->game->enemyTemplates = {Generic("Goblin")};
  GameObject& button = context.Create("FightButton");
  button.SetActive(false);
  scene->hud->fightButton = &button;
  EnemySpawn& group = Spawn(1, 2, {0, 0, 0});
  EnemySpawn& other = Spawn(1, 1, {0, 0, 7});
  EnemySpawn& wild = Catchable(1);
  wild.GetTransform().SetPosition({3, 0, 3.5f});
  wild.GetComponent<CritletSpawn>()->certainCritletTemplate = scene->speciesList[2]->evolutions[0];
  StartAndPlace();
  // The player is 3.5 units from both groups and 3 from the wild one, so all three are under the
  // limit of 4 at once.
  scene->character->GetTransform().SetPosition({0, 0, 3.5f});
  context.StepFrame();
  ASSERT_TRUE(scene->game->attack);
  EnemySpawn* running = scene->game->GetEnemySpawn();
  // Either group may win the first frame; the test does not depend on which.
  ASSERT_TRUE(running == &group || running == &other);
  EnemySpawn& idle = running == &group ? other : group;
  context.StepFrames(30);
  EXPECT_FALSE(idle.IsFight()) << "a second fight started";
  EXPECT_FALSE(idle.enemys.front()->fight);
  EXPECT_FALSE(button.ActiveSelf()) << "the catch button showed during a fight";
  // A copy again, because each death takes an enemy out of the running spawn's list.
  const std::vector<Ref<Enemy>> beaten = running->enemys;
  for (const Ref<Enemy>& enemy : beaten) enemy->GetDamage(100000);
  EXPECT_TRUE(running->enemys.empty());
  EXPECT_TRUE(running->spawn) << "the beaten group respawns";
  context.StepFrame();
  // The player has not moved, so the second group was held back by the running fight alone and
  // starts in the next frame.
  EXPECT_TRUE(idle.IsFight()) << "the other group fights once the first is over";
  EXPECT_EQ(scene->game->GetEnemySpawn(), &idle);
}

/// One run of a scene whose catchable spawn has identity 301, after `churn` objects were made and
/// removed before it; `remembered` is what the store holds from earlier runs. Returns the species
/// placed and the one stored for the spawn.
std::pair<int, int> RunWithSpawn301(uint64_t seed, int churn, int remembered) {
  GameTestContext context(seed);
  CreatureScene scene(context);
  for (int i = 0; i < 8; ++i) scene.config->commonConfigs.push_back(scene.config->critletConfigs[static_cast<std::size_t>(i)]);
  scene.config->islandScaleTime = 0.4f;
  scene.game->level = 1;
  scene.game->difficult = 1;
  scene.Slots({0, -1, -1});
  // Each run has a context of its own, so what an earlier run stored is handed over here. 0 means
  // that nothing is remembered and leaves the key unset.
  if (remembered > 0) context.Settings().SetInt(keys::CritletId(301), remembered);
  for (int i = 0; i < churn; ++i) Destroy(context.Create("Before" + std::to_string(i)));
  // Lets the removals take effect before the spawn is made, so that the objects have truly come
  // and gone.
  context.StepFrame();
  EnemySpawn& spawn = context.Add<EnemySpawn>("Spawn");
  // Set before Start, since the spawn looks up its remembered species at that point.
  spawn.GetGameObject().AddComponent<CritletSpawn>().identity = 301;
  context.Start();
  context.StepFrames(32);
  return {spawn.critletIndex, context.Settings().GetInt(keys::CritletId(301))};
}

// The remembered species is keyed by the identity the content gives the spawn: objects made and
// removed before it, or a new run that builds the scene another way, do not change the key.
TEST(SpawnIdentityTest, ADrawnSpeciesWaitsAtItsSpawnWhateverCameAndWentAndAcrossARestart) {
  const auto [drawn, stored] = RunWithSpawn301(1, 5, 0);
  // A drawn species 0 would be stored as 0, which reads the same as an empty key, so the later
  // runs would draw again.
  ASSERT_GT(drawn, 0) << "species 0 is never remembered: pick a seed that draws another";
  EXPECT_EQ(stored, drawn);
  for (const int churn : {0, 3, 40}) {
    // The seed differs from the first run on purpose: a matching species then has to come from the
    // stored key and not from the same random numbers.
    const auto [placed, kept] = RunWithSpawn301(99, churn, stored);  // another seed would draw afresh
    EXPECT_EQ(placed, drawn) << churn << " objects came and went before the spawn";
    EXPECT_EQ(kept, drawn);
  }
}

TEST_F(EnemySpawnTest, RandomEnemyPicksOnlyPresentOnes) {
  scene->game->enemyTemplates = {Generic("Goblin")};
  EnemySpawn& spawn = Spawn(1, 3);
  StartAndPlace();
  Enemy* keep = spawn.enemys[1].Get();
  // Destroyed directly and not through GetDamage, so the fight logic does not take these enemies
  // off the list. RandomEnemy has to pass over the entries itself.
  Destroy(spawn.enemys[0]->GetGameObject());
  Destroy(spawn.enemys[2]->GetGameObject());
  context.StepFrame();
  for (int i = 0; i < 10; ++i) EXPECT_EQ(spawn.RandomEnemy(), keep);
  Destroy(keep->GetGameObject());
  context.StepFrame();
  // With nobody left the answer is null, and a caller has to be ready for it.
  EXPECT_EQ(spawn.RandomEnemy(), nullptr);
}

// The rarity draw over many seeded rolls.
class RarityDrawTest : public EnemySpawnTest {
 protected:
  RarityDrawTest() : EnemySpawnTest(7) {}
};

TEST_F(RarityDrawTest, AChanceOfZeroStillDrawsAboutOnceIn101) {
  CritletSpawn& catchable = context.Add<CritletSpawn>("Catchable");
  const std::vector<AssetRef<CritletConfig>> legendary = {scene->config->critletConfigs[5]};
  constexpr int kDraws = 50500;
  int hits = 0;
  // A draw without a result is an empty Template, which converts to false and adds 0.
  for (int i = 0; i < kDraws; ++i) hits += static_cast<bool>(catchable.FindCritlet(0, legendary));
  // The rate fits a roll from 0 to 100 with both ends included, where a roll of 0 still meets a
  // chance of 0: 50500 / 101 = 500. The margin of 60 is nearly three standard deviations.
  EXPECT_NEAR(hits, kDraws / 101, 60) << "expected about 500, standard deviation about 22";
  int always = 0;
  for (int i = 0; i < 1000; ++i) always += static_cast<bool>(catchable.FindCritlet(100, legendary));
  EXPECT_EQ(always, 1000);
}

TEST_F(RarityDrawTest, TheDrawSkipsSpeciesAboveTheLevelAndRemembersTheChoice) {
  CritletSpawn& catchable = context.Add<CritletSpawn>("Catchable");
  scene->game->level = 3;
  // Species i needs level i, and the game is on level 3, so 0 to 3 may come and 4 to 7 may not. A
  // limit equal to the level still counts as reached.
  for (int i = 0; i < 8; ++i) scene->speciesList[static_cast<std::size_t>(i)]->evolutions[0].Get()->GetComponent<Critlet>()->levelNumberForSpawn = i;
  std::set<int> seen;
  for (int i = 0; i < 400; ++i) {
    // FindCritlet draws again on each call and overwrites the key, whatever it held before.
    // Looking up a remembered species happens before it is called.
    const Template drawn = catchable.FindCritlet(100, scene->config->commonConfigs);
    const int species = drawn.Get()->GetComponent<Critlet>()->critletID;
    seen.insert(species);
    EXPECT_EQ(context.Settings().GetInt(keys::CritletId(catchable.Identity())), species);
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
}

}  // namespace
