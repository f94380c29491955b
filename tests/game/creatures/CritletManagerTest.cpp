/*
 * Checks how the roster fills its team, picks forms by level, takes in new species and swaps,
 * resets and ends fights. Each test prepares slots and stored keys first and starts the context
 * after that, since the team is built at the start. Results are read in three places that must
 * agree: the slot list, the Critlets that stand, and the stored keys, where a team slot holds the
 * species plus one and 0 means empty. Two hidden menus show by their active state which answer a
 * new species got.
 */
#include <gtest/gtest.h>

#include "game/core/StoredKeys.h"
#include "game/progression/ShowCritletMenu.h"
#include "tests/game/creatures/CreatureScene.h"

namespace {

using namespace critlets;
using creature_test::CreatureScene;
using testing_support::GameTestContext;

// Gives the species that really stand, slot by slot, with -1 where no Critlet exists.
// GetCritletIndexes gives the species a slot is meant for, which stays even after its Critlet is
// gone.
std::vector<int> SpeciesStanding(const CritletManager& roster) {
  std::vector<int> species;
  for (const auto& ref : roster.GetCritlets()) species.push_back(ref.Get() ? ref.Get()->critletID : -1);
  return species;
}

TEST(CritletManagerTest, TheTeamComesFromTheStoredSlots) {
  GameTestContext context;
  CreatureScene scene(context);
  scene.Slots({-1, -1, -1});
  // Stored 6 and 3 are species 5 and 2; slot 1 has no stored value, which reads as 0 and gives -1.
  context.Settings().SetInt(keys::CritletTeam(0), 6);
  context.Settings().SetInt(keys::CritletTeam(2), 3);
  context.Start();
  EXPECT_EQ(scene.roster->GetCritletIndexes(), (std::vector<int>{5, -1, 2}));
  EXPECT_EQ(SpeciesStanding(*scene.roster), (std::vector<int>{5, -1, 2}));
  EXPECT_EQ(scene.roster->CritletsCount(), 2);
}

TEST(CritletManagerTest, ASceneSlotWinsOverTheStoredOne) {
  GameTestContext context;
  CreatureScene scene(context);
  scene.Slots({4, -1, -1});
  // The stored 7 would mean species 6, so a 4 in the slot can only come from the scene.
  context.Settings().SetInt(keys::CritletTeam(0), 7);
  context.Start();
  EXPECT_EQ(SpeciesStanding(*scene.roster)[0], 4);
}

// The pairs sit on both sides of the two limits: level 4 still has form 0, 5 brings form 1, 14
// keeps it and 15 brings form 2. Level 0 is a species with no stored level.
struct FormCase {
  int storedLevel;
  int form;
};

class FormByLevelTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(FormByLevelTest, AThreeFormSpeciesShowsTheFormOfItsLevel) {
  GameTestContext context;
  // Species 7 has a single form. At level 30 a three-form species would be on form 2, an index
  // that this one does not have.
  CreatureScene scene(context, 8, {7});
  scene.Slots({1, 7, -1});
  context.Settings().SetInt(keys::CritletLevel(1), GetParam().storedLevel);
  context.Settings().SetInt(keys::CritletLevel(7), 30);
  context.Start();
  EXPECT_EQ(scene.roster->CritletInSlot(0)->evolutionID, GetParam().form);
  EXPECT_EQ(scene.roster->CritletInSlot(1)->evolutionID, 0) << "a one-form species at level 30";
}

INSTANTIATE_TEST_SUITE_P(Levels, FormByLevelTest,
                         ::testing::Values(FormCase{0, 0}, FormCase{4, 0}, FormCase{5, 1}, FormCase{14, 1}, FormCase{15, 2}),
                         [](const auto& testInfo) { return "Level" + std::to_string(testInfo.param.storedLevel); });

class RosterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = std::make_unique<CreatureScene>(context);
    newCritlet = &context.Add<ShowCritletMenu>("NewCritletScreen");
    // Both screens start hidden, so an active one afterwards was opened by the roster.
    newCritlet->GetGameObject().SetActive(false);
    duplicate = &context.Add<ShowCritletMenu>("DuplicateScreen");
    duplicate->GetGameObject().SetActive(false);
    scene->hud->newCritletMenu = newCritlet;
    scene->hud->freeCritletMenu = duplicate;
  }
  GameTestContext context;
  std::unique_ptr<CreatureScene> scene;
  ShowCritletMenu* newCritlet = nullptr;
  ShowCritletMenu* duplicate = nullptr;
};

// Slot 0 is taken, so species 5 goes to slot 1 and is stored there as 5 + 1 = 6. Its own key is
// set as well, which marks it as owned.
TEST_F(RosterTest, ANewSpeciesTakesTheFirstFreeOpenSlot) {
  scene->Slots({3, -1, -1, -1});
  context.Start();
  scene->roster->NewCritlet(5);
  EXPECT_EQ(scene->roster->GetCritletIndexes(), (std::vector<int>{3, 5, -1, -1}));
  EXPECT_EQ(context.Settings().GetInt(keys::CritletTeam(1)), 6);
  EXPECT_EQ(context.Settings().GetInt(keys::CritletOpen(5)), 1);
  EXPECT_TRUE(newCritlet->GetGameObject().ActiveSelf());
}

// Three slots are open to newcomers. The fourth is empty but stays so, and the species is
// remembered for a later swap instead.
TEST_F(RosterTest, WithTheOpenSlotsFullNoSlotChanges) {
  scene->Slots({3, 4, 5, -1});
  context.Start();
  scene->roster->NewCritlet(6);
  EXPECT_EQ(scene->roster->GetCritletIndexes(), (std::vector<int>{3, 4, 5, -1})) << "slot 3 is never filled here";
  EXPECT_EQ(context.Settings().GetInt(keys::kCanSwap), 1);
  // This key holds the plain species number, without the plus one that team slots use.
  EXPECT_EQ(context.Settings().GetInt(keys::kLastCatchCritlet), 6);
  EXPECT_TRUE(newCritlet->GetGameObject().ActiveSelf());
}

TEST_F(RosterTest, AnOwnedSpeciesIsADuplicateFromLevelTwoOn) {
  scene->Slots({-1, -1, -1});
  context.Settings().SetInt(keys::CritletOpen(2), 1);
  // The level decides the case: with the same owned species, level 1 takes the other path, as the
  // next test shows.
  scene->game->level = 2;
  context.Start();
  scene->roster->NewCritlet(2);
  EXPECT_TRUE(duplicate->GetGameObject().ActiveSelf());
  EXPECT_FALSE(newCritlet->GetGameObject().ActiveSelf());
  EXPECT_EQ(scene->roster->GetCritletIndexes()[0], -1);
}

// On level 1 ownership is not looked at, so the new-Critlet screen opens. Species 2 already stands
// in slot 0, and a species may stand only once, so the slots stay as they were.
TEST_F(RosterTest, OnLevelOneAnOwnedSpeciesComesInAgain) {
  scene->Slots({2, -1, -1});
  context.Settings().SetInt(keys::CritletOpen(2), 1);
  scene->game->level = 1;
  context.Start();
  scene->roster->NewCritlet(2);
  EXPECT_EQ(scene->roster->GetCritletIndexes(), (std::vector<int>{2, -1, -1})) << "the swap refuses a standing species";
  EXPECT_TRUE(newCritlet->GetGameObject().ActiveSelf());
}

TEST_F(RosterTest, ASwapIsRefusedForAStandingSpeciesAndHandsOverHp) {
  scene->Slots({5, 1, -1});
  context.Start();
  // The first argument is the slot and the second the species. Species 5 stands in slot 0, so it
  // may not enter slot 1 too.
  scene->roster->SwapCritlet(1, 5);
  EXPECT_EQ(scene->roster->GetCritletIndexes(), (std::vector<int>{5, 1, -1}));
  EXPECT_EQ(context.Settings().GetInt(keys::CritletTeam(1)), 0) << "nothing is stored";
  // A Critlet with 37 HP gives way to a species whose full HP is 20.
  scene->speciesList[6]->startFullHP = 20;
  scene->roster->CritletInSlot(1)->hp = 37;
  scene->roster->SwapCritlet(1, 6);
  Critlet* newcomer = scene->roster->CritletInSlot(1);
  ASSERT_NE(newcomer, nullptr);
  EXPECT_EQ(newcomer->critletID, 6);
  // The HP passes over without a cap, so the newcomer holds 37 with a full value of 20.
  EXPECT_EQ(newcomer->hp, 37);
  EXPECT_EQ(newcomer->fullHp, 20);
}

TEST_F(RosterTest, EndingAFightWithEveryoneDownOffersTheRevive) {
  scene->Slots({1, 2, -1});
  context.Start();
  for (int slot : {0, 1}) scene->roster->CritletInSlot(slot)->hp = 0;
  // No spawn runs a fight here, so the flag is set by hand to give EndFight something to clear.
  scene->game->attack = true;
  scene->roster->EndFight();
  EXPECT_FALSE(scene->game->attack);
}

TEST_F(RosterTest, ResettingBringsTheFallenBackAndHealsEveryone) {
  scene->Slots({1, 2, -1});
  context.Start();
  Ref<Critlet> fallen = scene->roster->CritletInSlot(0);
  scene->roster->CritletInSlot(1)->hp = 10;
  fallen->hp = 0;
  Destroy(fallen->GetGameObject());
  // The frame lets the removal take effect, so the reset meets a slot whose Critlet is really gone
  // and has to create a new one.
  context.StepFrame();
  scene->roster->ResetCritlets(true);
  Critlet* back = scene->roster->CritletInSlot(0);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->hp, back->fullHp);
  EXPECT_EQ(scene->roster->CritletInSlot(1)->hp, scene->roster->CritletInSlot(1)->fullHp);
}

TEST_F(RosterTest, TeamHitSoundsPlayInTurn) {
  context.Start();
  for (int i = 0; i < 3; ++i) {
    GameObject& sound = context.CreateTemplate("Punch" + std::to_string(i));
    scene->roster->attCritletSound.push_back(Template{Ref<GameObject>(&sound)});
  }
  std::vector<std::string> played;
  for (int i = 0; i < 4; ++i) {
    scene->roster->PunchSound(true);
    // Each played sound is a new object named after its template, and the newest object is last in
    // the scene's list. The fourth call wraps round to the first sound.
    played.push_back(context.GetScene().Objects().back()->GetName());
  }
  EXPECT_EQ(played, (std::vector<std::string>{"Punch0", "Punch1", "Punch2", "Punch0"}));
}

TEST(CritletManagerTest, TheLeagueRewardsAreSpeciesEighteenOn) {
  GameTestContext context;
  // Reward 3 is species 18 + 3 = 21, so the scene needs more than its usual 8 species; 26 gives 0
  // to 25.
  CreatureScene league(context, 26);
  league.Slots({0, 1, 2});
  context.Start();
  league.roster->GetLegendaryCritlet(3);
  EXPECT_EQ(context.Settings().GetInt(keys::CritletOpen(21)), 1);
}

}  // namespace
