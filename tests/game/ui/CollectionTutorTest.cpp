#include <gtest/gtest.h>

#include "game/core/StoredKeys.h"
#include "game/ui/CollectionTutor.h"
#include "tests/fixtures/TableCases.h"
#include "tests/game/progression/ProgressionScene.h"

namespace {

using namespace critlets;
using progression_test::ProgressionScene;
using testing_support::GameTestContext;
using testing_support::PrintTo;

/// Species 0 and 1 in the team; the tip and the collection button on the HUD.
class CollectionTutorTest : public ::testing::Test {
 protected:
  void Build(bool waiting, bool buttonShown = true, int tutorDone = 0) {
    scene.game->level = buttonShown ? 2 : 1;  // the HUD shows the collection button from level 2
    scene.Own({{0, 0}, {1, 0}});
    if (waiting) scene.Own({{5, 0}});
    context.Settings().SetInt(keys::kTutor, tutorDone);
    scene.Slots({0, 1, -1, -1, -1, -1});
    scene.hud->collectionButton = &context.Create("CollectionButton");
    GameObject& tip = context.Create("TutorToCollection");
    tip.SetActive(false);
    scene.hud->tutorToCollection = &tip;
    tutor = &context.Add<CollectionTutor>("Tutorials");
    tutor->screen = &tip;
    context.Start();
  }
  [[nodiscard]] bool TipShown() const { return scene.hud->tutorToCollection->ActiveSelf(); }

  GameTestContext context;
  ProgressionScene scene{context};
  CollectionTutor* tutor = nullptr;
};

struct TipCase {
  const char* name;
  bool waiting;       // an owned species outside the team
  bool buttonShown;   // the way into the collection is on the HUD (level 2 on)
  int tutorDone;      // stored "Tutor"
  bool shows;
};

class TipTest : public CollectionTutorTest, public ::testing::WithParamInterface<TipCase> {};

TEST_P(TipTest, TheTipComesWhenACaughtSpeciesWaitsOutsideTheTeam) {
  Build(GetParam().waiting, GetParam().buttonShown, GetParam().tutorDone);
  context.StepFrames(60);
  EXPECT_EQ(TipShown(), GetParam().shows);
  EXPECT_EQ(scene.character->move, !GetParam().shows) << "the tip holds the player while it shows";
}

INSTANTIATE_TEST_SUITE_P(Cases, TipTest,
                         ::testing::Values(TipCase{"ASpeciesWaits", true, true, 0, true},
                                           TipCase{"TheWholeCollectionIsInTheTeam", false, true, 0, false},
                                           TipCase{"NoCollectionButtonYet", true, false, 0, false},
                                           TipCase{"AlreadySwappedOnce", true, true, 1, false}),
                         testing_support::CaseName);

TEST_F(CollectionTutorTest, ItWaitsForACalmMomentAndLeadsIntoTheCollection) {
  Build(true);
  scene.hud->ShowCritletMenu(0);
  context.StepFrames(60);
  EXPECT_FALSE(TipShown()) << "not over another screen";
  scene.hud->HideCritletMenu();
  context.StepFrames(31);
  ASSERT_TRUE(TipShown());
  tutor->Open();
  EXPECT_FALSE(TipShown());
  EXPECT_TRUE(ProgressionScene::Shown(scene.collection));
  EXPECT_FALSE(scene.character->move) << "the collection holds the player now";
}

TEST_F(CollectionTutorTest, PutOffItComesNoMoreInTheSceneAndASwapEndsItForGood) {
  Build(true);
  context.StepFrames(60);
  ASSERT_TRUE(TipShown());
  tutor->Later();
  EXPECT_TRUE(scene.character->move);
  context.StepFrames(120);
  EXPECT_FALSE(TipShown());

  scene.hud->tutorToCollection->SetActive(true);
  context.Settings().SetInt(keys::kTutor, 1);
  scene.hud->CheckTutor();  // a team swap
  EXPECT_FALSE(TipShown());
}

}  // namespace
