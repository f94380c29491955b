/*
 * Follows the costs of a level's slots through saving and loading. LevelWithSlots loads a small
 * level, a pause, a quit or a changed cost writes the file, and a second LevelWithSlots on the
 * same context shows what the next start makes of it. The file on disk and the stored settings are
 * what the two loads share. Files that cannot be used are expected to be renamed and kept, with
 * the level starting from its own costs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "game/core/SaveManager.h"
#include "game/core/SaveSystem.h"
#include "game/core/StoredKeys.h"
#include "game/world/PlayerResource.h"
#include "game/world/UnlockingResource.h"
#include "tests/fixtures/GameTestContext.h"

namespace {

using namespace critlets;
using testing_support::GameTestContext;
namespace fs = std::filesystem;

/// A level as content gives it: coordinator, save keeper, a coin counter and price slots.
class LevelWithSlots {
 public:
  // Loads the level at once, so the slot costs are already restored or raised when the constructor
  // returns. A fresh start adds 50 x (difficulty - 1) to each cost, which is nothing at the
  // default difficulty of 1.
  LevelWithSlots(GameTestContext& context, std::vector<int> sceneCosts, int difficulty = 1) {
    context.GetEngine().LoadSceneNow("Level", 3, [&](Scene& scene) {
      scene.CreateObject("Config").AddComponent<Config>().plusIslandPrice = 50;
      GameManager& gm = scene.CreateObject("GameManager").AddComponent<GameManager>();
      gm.difficult = difficulty;
      scene.CreateObject("SaveManager").AddComponent<SaveManager>();
      coins = &scene.CreateObject("Coins").AddComponent<PlayerResource>();
      for (std::size_t i = 0; i < sceneCosts.size(); ++i) {
        UnlockingResource& slot = scene.CreateObject("Slot" + std::to_string(i)).AddComponent<UnlockingResource>();
        slot.cost = sceneCosts[i];
        slots.push_back(&slot);
      }
    });
  }
  [[nodiscard]] std::vector<int> Costs() const {
    std::vector<int> costs;
    for (const UnlockingResource* slot : slots) costs.push_back(slot->cost);
    return costs;
  }
  // Held in creation order, which is the order of the costs in the file. The pointers belong to
  // the loaded scene, so an instance should not be used after another scene has been loaded.
  std::vector<UnlockingResource*> slots;
  PlayerResource* coins = nullptr;
};

TEST(SaveManagerTest, AFirstVisitRaisesTheSceneCostsByTheDifficulty) {
  GameTestContext context;
  LevelWithSlots level(context, {100, 30}, 3);
  EXPECT_EQ(level.Costs(), (std::vector<int>{200, 130})) << "100 + 50 x (3 - 1)";
  EXPECT_FALSE(fs::exists(SaveSystem::FilePath())) << "nothing is written before a pause";
}

// Without the file, difficulty 5 would raise the costs to 300 and 280, so 35 and 0 can come from
// nowhere but the save. A cost of 0 must survive as paid and not be mistaken for a missing value.
TEST(SaveManagerTest, PausingSavesAndTheNextStartRestoresPartlyAndFullyPaidZones) {
  GameTestContext context;
  {
    LevelWithSlots level(context, {100, 80});
    level.slots[0]->cost = 35;
    level.slots[1]->cost = 0;
    level.coins->count = 12;
    context.GetEngine().Pause(true);
  }
  ASSERT_TRUE(fs::exists(SaveSystem::FilePath()));
  LevelWithSlots again(context, {100, 80}, 5);
  EXPECT_EQ(again.Costs(), (std::vector<int>{35, 0})) << "the file wins over the difficulty";
  ASSERT_TRUE(SaveData::globalPlayerResourcesCounts);
  EXPECT_EQ(*SaveData::globalPlayerResourcesCounts, (std::vector<int>{12}));
}

TEST(SaveManagerTest, QuittingSavesAndResumingDoesNot) {
  GameTestContext context;
  LevelWithSlots level(context, {10});
  // Pause(false) is the resume signal, which must not write a file.
  context.GetEngine().Pause(false);
  EXPECT_FALSE(fs::exists(SaveSystem::FilePath()));
  context.GetEngine().Quit();
  EXPECT_TRUE(fs::exists(SaveSystem::FilePath()));
}

/// The files kept aside in the data folder, oldest name first.
std::vector<std::string> KeptAside() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(SaveSystem::FilePath().parent_path())) {
    const std::string name = entry.path().filename().string();
    // A match at position 0 means the name begins with the prefix, so the live save file is not
    // counted. The full path is stored so that FirstLine can open it.
    if (name.rfind(std::string(SaveSystem::FileName) + ".bad-", 0) == 0) names.push_back(entry.path().string());
  }
  // Directory order is unspecified; sorting lets tests rely on index 0 being the file set aside
  // first.
  std::sort(names.begin(), names.end());
  return names;
}

// Gives an empty string when the file cannot be opened, so a lost file fails a comparison with its
// expected text.
std::string FirstLine(const std::string& file) {
  std::string line;
  std::getline(std::ifstream(file), line);
  return line;
}

// Tries both mismatches: eight costs for four slots, then two for three. Using just the first four
// zeros of the longer file would open all four islands for free. Instead the first level gets its
// own costs plus 50 for difficulty 2, and the second gets them unchanged.
TEST(SaveManagerTest, AFileWhoseCostsDoNotFitTheSceneIsKeptAsideAndTheLevelStartsFresh) {
  GameTestContext context;
  const std::vector<int> none;
  const std::vector<int> eight{0, 0, 0, 0, 0, 0, 0, 0};
  ASSERT_TRUE(SaveSystem::Save(&eight, &none));
  LevelWithSlots fewer(context, {50, 60, 70, 80}, 2);
  EXPECT_EQ(fewer.Costs(), (std::vector<int>{100, 110, 120, 130})) << "an 8-slot file opens no island of a 4-slot scene";
  EXPECT_EQ(KeptAside().size(), 1u);
  EXPECT_FALSE(fs::exists(SaveSystem::FilePath()));

  const std::vector<int> two{1, 2};
  ASSERT_TRUE(SaveSystem::Save(&two, &none));
  LevelWithSlots more(context, {50, 60, 70});
  EXPECT_EQ(more.Costs(), (std::vector<int>{50, 60, 70}));
  EXPECT_EQ(KeptAside().size(), 2u) << "each file kept aside has a name of its own";
}

TEST(SaveManagerTest, AFileLeftFromAFinishedLevelIsNotTakenForTheNextOne) {
  GameTestContext context;
  {
    LevelWithSlots level(context, {100, 80});
    level.slots[0]->cost = 0;
    context.GetEngine().Pause(true);
  }
  // The portal stored the next level, and the process was killed before the file was removed.
  context.Settings().SetInt(keys::kLevel, 2);
  LevelWithSlots next(context, {100, 80});
  EXPECT_EQ(next.Costs(), (std::vector<int>{100, 80}));
  EXPECT_EQ(KeptAside().size(), 1u);
}

TEST(SaveManagerTest, ARemovedSlotKeepsItsPlaceAndANegativeStoredCostReadsPaid) {
  GameTestContext context;
  {
    LevelWithSlots level(context, {100, 80, 60});
    level.slots[2]->cost = 7;
    // The slots vector still holds a pointer to the destroyed slot, so this test reads the file
    // from here on and does not call Costs() on this level.
    Destroy(level.slots[1]->GetGameObject());
    context.StepFrame();
    context.GetEngine().Pause(true);
  }
  std::string reason;
  const auto saved = SaveSystem::ReadFile(SaveSystem::FilePath(), &reason);
  ASSERT_TRUE(saved) << reason;
  // Had the removed slot been dropped, the file would hold two costs and no longer fit a scene
  // with three slots.
  EXPECT_EQ(saved->islandsResourcesCosts, (std::vector<int>{100, 80, 7})) << "later costs do not shift into its place";

  // Two costs fit the two slots below, so the file is accepted and just the negative value is
  // corrected, to 0.
  const std::vector<int> tampered{-5, 3};
  const std::vector<int> none;
  ASSERT_TRUE(SaveSystem::Save(&tampered, &none));
  LevelWithSlots again(context, {100, 80});
  EXPECT_EQ(again.Costs(), (std::vector<int>{0, 3}));
}

TEST(SaveManagerTest, AChangedCostIsWrittenAtTheEndOfItsFrame) {
  GameTestContext context;
  LevelWithSlots level(context, {30, 20});
  context.StepFrame();
  EXPECT_FALSE(fs::exists(SaveSystem::FilePath())) << "nothing changed, nothing written";
  // The change goes through ChangeCost and needs no pause, unlike the tests that assign cost
  // directly and then pause to get it written.
  level.slots[1]->ChangeCost(19);
  context.StepFrame();
  std::string reason;
  const auto saved = SaveSystem::ReadFile(SaveSystem::FilePath(), &reason);
  ASSERT_TRUE(saved) << reason;
  EXPECT_EQ(saved->islandsResourcesCosts, (std::vector<int>{30, 19}));
}

// The later pause matters because the finished scene is still loaded with its slots; writing them
// again would hand the old costs to the next level.
TEST(SaveManagerTest, FinishingRemovesTheFileAndALaterPauseWritesNone) {
  GameTestContext context;
  LevelWithSlots level(context, {10});
  context.GetEngine().Pause(true);
  ASSERT_TRUE(fs::exists(SaveSystem::FilePath()));
  GameManager::Instance().FinishLevel();
  EXPECT_FALSE(fs::exists(SaveSystem::FilePath()));
  context.StepFrame();
  context.GetEngine().Pause(true);
  EXPECT_FALSE(fs::exists(SaveSystem::FilePath()));
}

TEST(SaveManagerTest, AnUnreadableFileIsKeptAsideAndTheLevelStartsFromItsOwnCosts) {
  GameTestContext context;
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // level loads.
  std::ofstream(SaveSystem::FilePath(), std::ios::binary) << "not a save file";
  LevelWithSlots level(context, {100}, 2);
  EXPECT_EQ(level.Costs(), (std::vector<int>{150}));
  // Must be an assertion, since the lines below index into the list.
  ASSERT_EQ(KeptAside().size(), 1u);
  EXPECT_FALSE(fs::exists(SaveSystem::FilePath()));
  // Writes a new, valid save under the normal name, which must leave the renamed file as it was.
  context.GetEngine().Pause(true);
  EXPECT_EQ(FirstLine(KeptAside()[0]), "not a save file") << "the next pause does not destroy the evidence";
  std::ofstream(SaveSystem::FilePath(), std::ios::binary) << "nor this";
  LevelWithSlots again(context, {100}, 2);
  ASSERT_EQ(KeptAside().size(), 2u);
  EXPECT_EQ(FirstLine(KeptAside()[0]), "not a save file") << "a second unreadable file does not overwrite the first";
}

// The start scene has no save keeper, so quitting there has nothing to write with. An empty list
// of costs written at that point would replace the level's file and lose the 35 already paid down
// to.
TEST(SaveManagerTest, ASceneWithoutSlotsKeepsNoSaveAndQuittingThereLeavesTheLevelsFile) {
  GameTestContext context;
  {
    LevelWithSlots level(context, {100, 80});
    level.slots[0]->cost = 35;
    context.GetEngine().Pause(true);
  }
  // The start scene: a coordinator and a coin counter, no zones.
  context.GetEngine().LoadSceneNow("Start", 0, [](Scene& scene) {
    scene.CreateObject("Config").AddComponent<Config>();
    scene.CreateObject("GameManager").AddComponent<GameManager>();
    scene.CreateObject("Coins").AddComponent<PlayerResource>();
  });
  EXPECT_EQ(SaveManager::Find(), nullptr);
  context.GetEngine().Quit();
  LevelWithSlots again(context, {100, 80});
  EXPECT_EQ(again.Costs(), (std::vector<int>{35, 80})) << "what was paid in the level survives";
}

}  // namespace
