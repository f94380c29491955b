/*
 * Exercises the collection screen together with the HUD, the roster, the adverts and the stored
 * settings. Tapping a species outside the team starts a swap and tapping a slot then finishes it:
 * roster and settings change at once, and the screen follows a moment later. Other cases cover how
 * slots open, by owned species and by video, and how cells look for owned and unowned species.
 * Owned species and settings are prepared before Open, since the screen is filled from them; a
 * later change is followed by a refresh.
 */
#include <gtest/gtest.h>

#include "game/core/StoredKeys.h"
#include "tests/fixtures/TableCases.h"
#include "tests/game/progression/ProgressionScene.h"

namespace {

using namespace critlets;
using progression_test::BodySprite;
using progression_test::ProgressionScene;
using testing_support::CaseName;
using testing_support::GameTestContext;

class CollectionMenuTest : public ::testing::Test {
 protected:
  // A short team is padded with -1, the mark of an empty slot, up to six slots. The slots are set
  // before Start, and the screen is opened only after the start-up check, which would close it
  // again.
  void Open(std::vector<int> team) {
    team.resize(6, -1);
    scene.Slots(team);
    context.Start();
    context.StepFrames(40);  // past the HUD's start-up check
    scene.hud->ShowCollection(true);
  }
  // Gives the counter only while the lock is active, so a stale text on an open slot still reads
  // as open.
  [[nodiscard]] std::string Locked(int slot) {
    CritletCell& cell = scene.SlotCell(slot);
    return cell.locked->ActiveSelf() ? ProgressionScene::TextOf(cell.lockedText) : "open";
  }
  [[nodiscard]] static std::string Sprite(const CritletCell& cell) {
    const Image* button = cell.GetComponent<Image>();
    return button ? button->sprite.id : "";
  }

  GameTestContext context;
  ProgressionScene scene{context};
};

// Slots 3, 4 and 5 ask for 8, 12 and 16 species. With seven owned, slot 3 is one short, and the
// eighth species added below is what tips it.
TEST_F(CollectionMenuTest, ClosedSlotsShowOwnedAgainstNeededUntilAVideoCanOpenThem) {
  scene.Own({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}});
  Open({0, 1});
  EXPECT_EQ(ProgressionScene::TextOf(scene.collection->countText), "7");
  EXPECT_EQ(Locked(3), "7/8");
  EXPECT_EQ(Locked(4), "7/12");
  EXPECT_EQ(Locked(5), "7/16");
  EXPECT_FALSE(scene.SlotCell(3).interactable);
  EXPECT_TRUE(scene.SlotCell(2).available->ActiveSelf()) << "slot 2 is open and empty";

  scene.Own({{7, 0}});
  scene.collection->Collection();
  EXPECT_TRUE(scene.SlotCell(3).newSlot->ActiveSelf()) << "the eighth species lets a video open slot 3";
  EXPECT_FALSE(scene.SlotCell(4).newSlot->ActiveSelf());
  EXPECT_EQ(Locked(4), "8/12");
}

TEST_F(CollectionMenuTest, TheSlotVideoOpensTheLowestClosedSlot) {
  context.Settings().SetInt(keys::CritletCell(3), 1);
  Open({0});
  scene.ads->OpenCell();
  EXPECT_EQ(context.Settings().GetInt(keys::CritletCell(4)), 1);
  EXPECT_EQ(context.Settings().GetInt(keys::CritletCell(5)), 0);
  EXPECT_TRUE(scene.SlotCell(4).available->ActiveSelf()) << "the screen shows the slot open at once";
  EXPECT_TRUE(scene.SlotCell(4).interactable);
  // The first of these opens slot 5, the last closed one; the second finds none left and must
  // leave the stored values at 1.
  scene.ads->OpenCell();
  scene.ads->OpenCell();
  EXPECT_EQ(context.Settings().GetInt(keys::CritletCell(5)), 1);
  for (int slot = 3; slot <= 5; ++slot) EXPECT_EQ(context.Settings().GetInt(keys::CritletCell(slot)), 1);
}

TEST_F(CollectionMenuTest, TheSlotVideoOfAClosedScreenOpensTheSlotWithoutMakingAScreen) {
  Open({0});
  scene.collection->HideCollection();
  scene.ads->OpenCell();
  EXPECT_EQ(context.Settings().GetInt(keys::CritletCell(3)), 1);
  // The search includes inactive objects, without which the hidden screen would not be counted.
  EXPECT_EQ(FindObjectsOfType<CollectionMenu>(true).size(), 1u);
}

TEST_F(CollectionMenuTest, SwappingSpeciesNineIntoSlotOne) {
  scene.Own({{0, 0}, {4, 0}, {9, 3}});
  Open({0, 4});
  scene.SpeciesCell(9).ChooseCritlet();
  EXPECT_TRUE(scene.collection->InSwapMode());
  EXPECT_EQ(scene.collection->nonActiveCritlet, 9);
  EXPECT_TRUE(scene.collection->cellsBack[0]->ActiveSelf()) << "the swap panel";
  EXPECT_FALSE(scene.collection->cellsBack[1]->ActiveSelf()) << "the sections give way";
  EXPECT_FALSE(scene.collection->helpText->ActiveSelf());
  EXPECT_FALSE(scene.collection->scroll->IsEnabled());
  EXPECT_EQ(ProgressionScene::TextOf(scene.collection->swapCell->levelText), "level 3");
  for (int slot = 0; slot < 6; ++slot) EXPECT_EQ(Sprite(scene.SlotCell(slot)), "cell-team") << "slot " << slot;

  scene.SlotCell(1).ChooseCritlet();
  // The setting holds the species plus one, so species 9 is stored as 10. That leaves 0 for a slot
  // without a species, as species 0 is a real one.
  EXPECT_EQ(context.Settings().GetInt(keys::CritletTeam(1)), 10);
  EXPECT_EQ(context.Settings().GetInt(keys::kTutor), 1);
  EXPECT_EQ(scene.roster->GetCritletIndexes()[1], 9);
  EXPECT_TRUE(scene.collection->InSwapMode()) << "the chosen slot shows a moment";
  // UpdateUntil returns the frames it took, so this pins the delay to exactly 15. The checks after
  // it describe the screen once the swap has closed.
  EXPECT_EQ(context.UpdateUntil(60, [&] { return !scene.collection->InSwapMode(); }), 15);
  EXPECT_EQ(Sprite(scene.SpeciesCell(4)), "cell") << "species 4 is back among the others";
  EXPECT_FALSE(scene.SpeciesCell(4).arrow->ActiveSelf()) << "the tutorial is done";
  EXPECT_EQ(Sprite(scene.SpeciesCell(9)), "cell-team");
  EXPECT_EQ(Sprite(scene.SlotCell(1)), "cell");
  EXPECT_TRUE(scene.collection->cellsBack[1]->ActiveSelf());
}

TEST_F(CollectionMenuTest, ATeamMemberStartsNoSwapAndASlotAloneDoesNothing) {
  scene.Own({{0, 0}, {4, 0}});
  Open({0});
  EXPECT_TRUE(scene.SpeciesCell(4).arrow->ActiveSelf()) << "the tutorial points at a species to swap in";
  scene.SpeciesCell(0).ChooseCritlet();
  EXPECT_FALSE(scene.collection->InSwapMode());
  scene.SlotCell(1).ChooseCritlet();
  // Twice the 15 frames a real swap takes to close, so one started by mistake would have time to
  // show.
  context.StepFrames(30);
  EXPECT_EQ(scene.roster->GetCritletIndexes()[1], -1);
  EXPECT_EQ(context.Settings().GetInt(keys::kTutor), 0);
}

TEST_F(CollectionMenuTest, AnEmptyOpenSlotTakesTheChosenSpecies) {
  scene.Own({{0, 0}, {4, 0}});
  Open({0});
  scene.SpeciesCell(4).ChooseCritlet();
  scene.SlotCell(2).ChooseCritlet();
  EXPECT_EQ(scene.roster->GetCritletIndexes()[2], 4);
  ASSERT_NE(scene.roster->CritletInSlot(2), nullptr);
}

TEST_F(CollectionMenuTest, AFallenMembersSpeciesCannotBeSwappedIntoASecondSlot) {
  scene.Own({{0, 0}, {4, 0}});
  Open({0, 4});
  scene.roster->CritletInSlot(1)->Annihilate();  // fallen: removed, its slot keeps the species
  context.StepFrame();
  scene.roster->SwapCritlet(2, 4);
  // The refused swap leaves the list as it was, the fallen member's slot included, and stores
  // nothing for slot 2; otherwise species 4 would stand in two slots.
  EXPECT_EQ(scene.roster->GetCritletIndexes(), (std::vector<int>{0, 4, -1, -1, -1, -1}));
  EXPECT_EQ(context.Settings().GetInt(keys::CritletTeam(2)), 0);
  scene.SpeciesCell(4).ChooseCritlet();
  EXPECT_FALSE(scene.collection->InSwapMode()) << "a fallen member is still a member";
}

// Form and stars are indexes from 0. For a species with several forms the next form comes at
// levels 5 and 15, and the star shown has the form's index.
struct CellCase {
  const char* name;
  int storedLevel;
  const char* level;
  int form;   // picture shown
  int stars;  // star object shown
};
using testing_support::PrintTo;

class SpeciesCellTest : public CollectionMenuTest, public ::testing::WithParamInterface<CellCase> {};

TEST_P(SpeciesCellTest, AnOwnedSpeciesShowsItsLevelFormAndStars) {
  scene.Own({{0, 0}, {5, GetParam().storedLevel}});
  Open({0});
  const CritletCell& cell = scene.SpeciesCell(5);
  EXPECT_EQ(ProgressionScene::TextOf(cell.levelText), GetParam().level);
  EXPECT_EQ(cell.critletIcon->sprite.id, BodySprite(5, GetParam().form));
  EXPECT_EQ(cell.critletIcon->color, kWhite);
  EXPECT_EQ(ProgressionScene::StarsShown(cell), GetParam().stars);
  EXPECT_TRUE(cell.interactable);
  EXPECT_FALSE(cell.questionIcon->ActiveSelf());
}

// 14 and 15 lie on either side of the second change of form. A stored 0 means that no level was
// saved yet and is shown as level 1.
INSTANTIATE_TEST_SUITE_P(Levels, SpeciesCellTest,
                         ::testing::Values(CellCase{"NeverStored", 0, "level 1", 0, 0},
                                           CellCase{"Level5", 5, "level 5", 1, 1},
                                           CellCase{"Level14", 14, "level 14", 1, 1},
                                           CellCase{"Level15", 15, "level 15", 2, 2}),
                         CaseName);

TEST_F(CollectionMenuTest, UnownedSpeciesAreSilhouettesAndLeagueOnesKeepTheirBackground) {
  scene.Own({{0, 0}, {20, 7}});
  Open({0});
  const CritletCell& league = scene.SpeciesCell(21);
  EXPECT_EQ(league.critletIcon->sprite.id, BodySprite(21, 0));
  EXPECT_EQ(league.critletIcon->color, kBlack);
  EXPECT_TRUE(league.back->IsEnabled());
  EXPECT_TRUE(league.questionIcon->ActiveSelf());
  EXPECT_FALSE(league.levelText->GetGameObject().ActiveSelf());
  // -1 means that no star object is shown, as against 0, which is the first one.
  EXPECT_EQ(ProgressionScene::StarsShown(league), -1);
  EXPECT_FALSE(league.interactable);
  EXPECT_FLOAT_EQ(league.critletIcon->GetTransform().GetLocalScale().x, 0.9f);
  const CritletCell& common = scene.SpeciesCell(7);
  EXPECT_FALSE(common.back->IsEnabled());
  EXPECT_FLOAT_EQ(common.critletIcon->GetTransform().GetLocalScale().x, 0.7f);
  // A species with several forms would show star 1 at level 7; one with a single form gets index
  // 2, the last.
  const CritletCell& owned = scene.SpeciesCell(20);
  EXPECT_EQ(ProgressionScene::StarsShown(owned), 2) << "a one-form species has its three stars";
  EXPECT_FLOAT_EQ(owned.critletIcon->GetTransform().GetLocalScale().x, 0.7f);
  EXPECT_EQ(ProgressionScene::TextOf(scene.collection->countText), "2");
}

TEST_F(CollectionMenuTest, OpeningHoldsThePlayerAndClosingLetsThemGo) {
  Open({0});
  EXPECT_FALSE(scene.character->move);
  scene.collection->HideCollection();
  EXPECT_TRUE(scene.character->move);
  EXPECT_FALSE(scene.collection->GetGameObject().ActiveSelf());
}

}  // namespace
