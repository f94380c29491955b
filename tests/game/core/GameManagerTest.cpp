/*
 * Drives GameManager through start-up, target pairing, coin bursts, progress, continues and the
 * end of a level, in a small scene built without content files. SetUp creates the objects but does
 * not start them, so a test can still change fields, stored settings or the scene before it calls
 * context.Start(). After that it calls the manager directly and reads the outcome from the
 * components, the settings or the recorded analytics events. Fights go through one helper, which
 * keeps the participants in creation order so that targets can be checked as plain indexes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Objects.h"
#include "engine/platform/Application.h"
#include "game/analytics/StatlogEvents.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/SaveManager.h"
#include "game/core/SaveSystem.h"
#include "game/core/StoredKeys.h"
#include "game/creatures/Critlet.h"
#include "game/creatures/Enemy.h"
#include "game/creatures/EnemySpawn.h"
#include "game/world/Character.h"
#include "game/world/CoinsSpawner.h"
#include "game/world/UnlockingZone.h"
#include "tests/fixtures/GameTestContext.h"
#include "tests/fixtures/TableCases.h"

namespace {

using namespace critlets;
using testing_support::GameTestContext;

class GameManagerTest : public ::testing::Test {
 protected:
  // Leaves the scene unstarted on purpose: level, difficulty and the number of zones are taken in
  // at start, so tests must set them between here and context.Start().
  void SetUp() override {
    config = &context.Add<Config>("Config");
    config->startCoins = 10;
    config->plusCoinsForLevel = 4;
    config->maxCoins = 50;
    // The template that CreateCoinsSpawner makes its bursts from; the manager is pointed at it
    // below.
    GameObject& burst = context.CreateTemplate("CoinBurst");
    burst.AddComponent<CoinsSpawner>();
    context.Add<Character>("Player").GetGameObject().SetTag("Player");
    GameObject& gm = context.Create("GameManager");
    game = &gm.AddComponent<GameManager>();
    gm.AddComponent<StatlogEvents>();
    game->coinsSpawnerTemplate.object = &burst;
  }
  /// The team and the group of a fight: c Critlets against e enemies.
  void Fight(int critletCount, int enemyCount) {
    // The team is set on the manager directly, while the enemies and their spawn go in through
    // StartFight. Both member lists only grow, so a test should call this once for the indexes to
    // match the names.
    std::vector<Ref<Critlet>> team;
    for (int i = 0; i < critletCount; ++i) critletList.push_back(&context.Add<Critlet>("Critlet" + std::to_string(i)));
    for (Critlet* c : critletList) team.emplace_back(c);
    std::vector<Ref<Enemy>> group;
    for (int i = 0; i < enemyCount; ++i) enemyList.push_back(&context.Add<Enemy>("Enemy" + std::to_string(i)));
    for (Enemy* e : enemyList) group.emplace_back(e);
    spawn = &context.Add<EnemySpawn>("Spawn");
    game->critlets = team;
    game->StartFight(group, spawn);
  }
  // Gives the index of the target in the other side's list, or -1 when there is no target or it is
  // not in that list.
  int CritletTargetOf(int i) const { return IndexOf(critletList[static_cast<std::size_t>(i)]->target.Get(), enemyList); }
  int EnemyTargetOf(int i) const { return IndexOf(enemyList[static_cast<std::size_t>(i)]->target.Get(), critletList); }
  // Targets are held as Transforms, so participants are matched by the address of their own
  // Transform. A null target matches none of them.
  template <class T>
  static int IndexOf(const Transform* t, const std::vector<T*>& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (&list[i]->GetTransform() == t) return static_cast<int>(i);
    }
    return -1;
  }
  // The -1 for no burst at all cannot be mistaken for an amount the cases expect.
  int LastBurstAmount() {
    auto bursts = FindObjectsOfType<CoinsSpawner>();
    return bursts.empty() ? -1 : bursts.back()->Amount();
  }

  GameTestContext context;
  Config* config = nullptr;
  GameManager* game = nullptr;
  EnemySpawn* spawn = nullptr;
  std::vector<Critlet*> critletList;
  std::vector<Enemy*> enemyList;
};

TEST_F(GameManagerTest, StartUpReadsLevelAndDifficultyAndFindsThePlayer) {
  context.Settings().SetInt(keys::kDifficult, 25);
  context.Start();
  EXPECT_EQ(game->level, 1) << "a missing level reads 1";
  EXPECT_EQ(game->difficult, 18) << "a stored 25 is capped";
  EXPECT_NE(game->GetCharacter(), nullptr);
  EXPECT_EQ(game->catchText, "Catch");
  EXPECT_EQ(Application::TargetFrameRate(), 60);
  EXPECT_TRUE(Application::ScreenSleepNever());
}

// Both fields are set before the start. The scene's level 7 beats the stored 3, and the cap of 18
// holds for a scene's 30 just as for a stored value.
TEST_F(GameManagerTest, ASceneValueWinsButIsCappedToo) {
  game->difficult = 30;
  game->level = 7;
  context.Settings().SetInt(keys::kLevel, 3);
  context.Start();
  EXPECT_EQ(game->difficult, 18);
  EXPECT_EQ(game->level, 7);
}

// Each Critlet takes enemy 0 and becomes its target in turn, so the enemy's target runs 0, 1, 2
// and stays at 2.
TEST_F(GameManagerTest, ThreeCritletsAgainstOneEnemy) {
  context.Start();
  Fight(3, 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(CritletTargetOf(i), 0);
  EXPECT_EQ(EnemyTargetOf(0), 2) << "the last Critlet assigned wins";
  EXPECT_TRUE(critletList[0]->fight);
}

TEST_F(GameManagerTest, OneCritletAgainstThreeEnemies) {
  context.Start();
  Fight(1, 3);
  EXPECT_EQ(CritletTargetOf(0), 2) << "the Critlet ends on the last extra enemy";
  for (int i = 0; i < 3; ++i) EXPECT_EQ(EnemyTargetOf(i), 0);
}

// Enemies 0 and 1 pair with the Critlets of the same index. For the two extra enemies only a valid
// target is required, not a particular one.
TEST_F(GameManagerTest, EveryParticipantGetsATargetInTheOtherSide) {
  context.Start();
  Fight(2, 4);
  EXPECT_EQ(EnemyTargetOf(0), 0);
  EXPECT_EQ(EnemyTargetOf(1), 1);
  for (int i = 0; i < 4; ++i) EXPECT_GE(EnemyTargetOf(i), 0);
  for (int i = 0; i < 2; ++i) EXPECT_GE(CritletTargetOf(i), 0);
}

// The fixture's enemyList is never shortened, so index 1 still means the second enemy after the
// first has left the manager's list. That is why Critlet 0 moves from target 0 to target 1.
TEST_F(GameManagerTest, RemovingParticipantsRePairsAndTheLastEndsTheFight) {
  context.Start();
  Fight(2, 2);
  game->RestartFight(enemyList[0]);
  EXPECT_EQ(spawn->enemys.size(), 1u) << "the shortened list goes back to the spawn";
  EXPECT_TRUE(game->attack);
  EXPECT_EQ(CritletTargetOf(0), 1);
  game->RestartFight(enemyList[0]);  // not in the list any more: nothing changes
  EXPECT_EQ(game->enemys.size(), 1u);
  game->RestartFight(enemyList[1]);
  EXPECT_FALSE(game->attack);
}

// A count of 0 means the size comes from the level; any other count in the table is used as given.
struct BurstCase {
  const char* name;
  int level;
  int count;
  bool doubled;
  int expected;
};

// GameManagerTest is already a Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class CoinBurstTest : public GameManagerTest, public ::testing::WithParamInterface<BurstCase> {};

// Without a count the size is startCoins + level * plusCoinsForLevel, capped at maxCoins: level 5
// gives 10 + 5 * 4 = 30, and level 20 gives 90, cut to 50. Doubling comes after the cap, so level
// 5 doubled is 60, above the maximum.
TEST_P(CoinBurstTest, BurstSize) {
  context.Start();
  game->coinsX2 = GetParam().doubled;
  game->CreateCoinsSpawner(glm::vec3(0), GetParam().level, GetParam().count);
  EXPECT_EQ(LastBurstAmount(), GetParam().expected);
}

// startCoins 10, plusCoinsForLevel 4, maxCoins 50.
const BurstCase kBursts[] = {
    {"LevelZeroGivesStartCoins", 0, 0, false, 10},
    {"LevelFive", 5, 0, false, 30},
    {"LevelFiveDoubled", 5, 0, true, 60},
    {"CappedAtMax", 20, 0, false, 50},
    {"ExplicitCountIsNotCapped", 20, 500, false, 500},
    {"ExplicitCountDoubled", 1, 25, true, 50},
};
INSTANTIATE_TEST_SUITE_P(Sizes, CoinBurstTest, ::testing::ValuesIn(kBursts),
                         testing_support::CaseName);

struct ProgressCase {
  const char* name;
  int level;
  int zones;
  int opened;
  int expected;
};

class ProgressTest : public GameManagerTest, public ::testing::WithParamInterface<ProgressCase> {};

// The zones must exist before the start, which counts them into islandsCount. The opened number is
// written straight into progress afterwards.
TEST_P(ProgressTest, Percentage) {
  for (int i = 0; i < GetParam().zones; ++i) context.Add<UnlockingZone>("Zone" + std::to_string(i));
  game->level = GetParam().level;
  context.Start();
  EXPECT_EQ(game->islandsCount, GetParam().zones);
  game->progress = GetParam().opened;
  EXPECT_EQ(game->GetProgress(), GetParam().expected);
}

// Two of three is 66.67 percent, cut to 66. With no zones there is nothing to divide by, and the
// answer is 100.
const ProgressCase kProgress[] = {
    {"LevelOneIsAlwaysComplete", 1, 4, 0, 100},
    {"ThreeOfFour", 2, 4, 3, 75},
    {"TwoOfThreeTruncates", 2, 3, 2, 66},
    {"NoZonesCountsAsComplete", 2, 0, 0, 100},
};
INSTANTIATE_TEST_SUITE_P(Levels, ProgressTest, ::testing::ValuesIn(kProgress),
                         testing_support::CaseName);

// Reading changes the state, so the order of these lines matters: the first read returns 2 and
// leaves the counter at 0. The third continue is never read on its own, yet the total is 3, so
// GetAllContinue includes what is still pending.
TEST_F(GameManagerTest, ContinueCountersMoveIntoTheTotalWhenRead) {
  context.Start();
  game->Continue();
  game->Continue();
  EXPECT_EQ(game->GetContinueTimes(), 2);
  EXPECT_EQ(game->GetContinueTimes(), 0);
  game->Continue();
  EXPECT_EQ(game->GetAllContinue(), 3);
}

// The flag is raised by hand so that its being false afterwards can only come from Continue, which
// knows the spawn from StartFight.
TEST_F(GameManagerTest, ContinueLetsTheSpawnEngageAgain) {
  context.Start();
  Fight(1, 1);
  spawn->fight = true;
  game->Continue();
  EXPECT_FALSE(spawn->fight);
}

// The save file is written by hand after the start, so its absence at the end is the work of
// FinishLevel. Spawner 3 is set as well to show where the clearing stops.
TEST_F(GameManagerTest, FinishingALevelRemovesTheSaveAndClearsTheLevelFlags) {
  context.Add<SaveManager>("SaveManager");
  context.Start();
  std::ofstream(SaveSystem::FilePath()) << "saved";
  for (int spawner : {0, 1, 2, 3}) context.Settings().SetInt(keys::SpawnEnemyCritlet(spawner), 1);
  context.Settings().SetInt(keys::kCoachDead, 1);
  game->level = 2;
  game->FinishLevel();
  EXPECT_FALSE(std::filesystem::exists(SaveSystem::FilePath()));
  EXPECT_EQ(SaveManager::Find(), nullptr) << "no later pause may write the file again";
  for (int spawner : {0, 1, 2}) EXPECT_EQ(context.Settings().GetInt(keys::SpawnEnemyCritlet(spawner)), 0);
  EXPECT_EQ(context.Settings().GetInt(keys::SpawnEnemyCritlet(3)), 1) << "only spawner numbers 0 to 2";
  EXPECT_EQ(context.Settings().GetInt(keys::kCoachDead), 0);
  const auto names = context.Analytics().Names();
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.back(), "level_finish");
}

// The events of StartLevel are cleared so that the wait ends on the first new one. A count of 120
// also shows that LoseRes reports nothing at once, and all four events must arrive in that same
// frame, as the names are read right after it.
TEST_F(GameManagerTest, DecliningTheReviveRestartsTheLevelTwoSecondsLater) {
  context.Start();
  game->StartLevel();
  context.Analytics().events.clear();
  game->LoseRes();
  const int frames = context.UpdateUntil(200, [&] { return !context.Analytics().events.empty(); });
  EXPECT_EQ(frames, 120) << "2 s at 60 frames per second";
  const auto names = context.Analytics().Names();
  EXPECT_EQ(names, (std::vector<std::string>{"stage_finish", "level_finish", "level_start", "stage_start"}));
}

}  // namespace
