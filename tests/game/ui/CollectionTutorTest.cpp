/*
 * Checks when the tip leading to the collection appears: after a new-Critlet screen offered the
 * way in and was closed without the player taking it. Build makes a full team, CatchAFourth puts
 * up the screen with the offer, and the argument of HideMenu says whether the player went in. The
 * tutor acts on this in the frames that follow, so tests step the context before they look. A
 * stored kTutor of 1 means the team was changed once, and keeps the tip away.
 */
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

/// Level 2 (the HUD shows the collection button) with species 0, 1 and 2 in the three open slots and
/// the tip on the HUD.
class CollectionTutorTest : public ::testing::Test {
 protected:
  void Build(int tutorDone = 0) {
    scene.game->level = 2;
    scene.Own({{0, 0}, {1, 0}, {2, 0}});
    context.Settings().SetInt(keys::kTutor, tutorDone);
    scene.Slots({0, 1, 2, -1, -1, -1});
    scene.hud->collectionButton = &context.Create("CollectionButton");
    GameObject& tip = context.Create("TutorToCollection");
    // The HUD and the tutor are given this same object, so TipShown, which asks the HUD, sees what
    // the tutor does.
    tip.SetActive(false);
    scene.hud->tutorToCollection = &tip;
    tutor = &context.Add<CollectionTutor>("Tutorials");
    tutor->screen = &tip;
    context.Start();
    context.StepFrames(40);
  }
  /// A fourth species is caught: the team is full, so its screen offers the way into the collection.
  void CatchAFourth() {
    scene.Own({{5, 0}});
    // The true makes the screen offer the way in. It is also why the species is given first: the
    // team's three open slots are already taken.
    scene.hud->ShowNewCritletMenu(scene.speciesList[5].get(), true);
    context.StepFrame();
  }
  [[nodiscard]] bool TipShown() const { return scene.hud->tutorToCollection->ActiveSelf(); }

  GameTestContext context;
  ProgressionScene scene{context};
  CollectionTutor* tutor = nullptr;
};

struct TipCase {
  const char* name;
  int tutorDone;     // stored "Tutor"
  bool offered;      // the new-Critlet screen offered the way in
  bool wentIn;       // its collection button was taken
  bool shows;
};

class TipTest : public CollectionTutorTest, public ::testing::WithParamInterface<TipCase> {};

TEST_P(TipTest, TheTipFollowsAWayInThatWasOfferedAndNotTaken) {
  const TipCase& c = GetParam();
  Build(c.tutorDone);
  if (c.offered) {
    CatchAFourth();
  } else {
    scene.hud->ShowNewCritletMenu(scene.speciesList[5].get(), false);
    context.StepFrame();
  }
  scene.newCritlet->HideMenu(c.wentIn);
  context.StepFrames(2);
  EXPECT_EQ(TipShown(), c.shows);
  // Fails only when the tip is expected and the player can move; cases without a tip leave the
  // player's state unchecked.
  EXPECT_FALSE(scene.character->move && c.shows) << "the tip holds the player while it shows";
}

// The first case is the one that shows the tip. Each of the others changes a single condition of
// it, so each condition is shown to matter by itself.
INSTANTIATE_TEST_SUITE_P(Cases, TipTest,
                         ::testing::Values(TipCase{"DeclinedTheWayIn", 0, true, false, true},
                                           TipCase{"WentIntoTheCollection", 0, true, true, false},
                                           TipCase{"TheNewCritletJoinedTheTeam", 0, false, false, false},
                                           TipCase{"AlreadyChangedTheTeamOnce", 1, true, false, false}),
                         testing_support::CaseName);

TEST_F(CollectionTutorTest, ItWaitsForACalmMomentAndLeadsIntoTheCollection) {
  Build();
  CatchAFourth();
  scene.newCritlet->HideMenu(false);
  // Opened before a frame has run, so the tutor finds another screen in the way from its first
  // look. The offer must survive the wait, as the tip is due one frame after this menu closes.
  scene.hud->ShowCritletMenu(0);
  context.StepFrames(30);
  EXPECT_FALSE(TipShown()) << "not over another screen";
  scene.hud->HideCritletMenu();
  context.StepFrame();
  ASSERT_TRUE(TipShown());
  tutor->Open();
  EXPECT_FALSE(TipShown());
  EXPECT_TRUE(ProgressionScene::Shown(scene.collection));
  EXPECT_FALSE(scene.character->move) << "the collection holds the player now";
}

TEST_F(CollectionTutorTest, PutOffItWaitsForTheNextCatchAndATeamChangeEndsIt) {
  Build();
  CatchAFourth();
  scene.newCritlet->HideMenu(false);
  context.StepFrame();
  ASSERT_TRUE(TipShown());
  tutor->Later();
  EXPECT_TRUE(scene.character->move);
  // Two seconds with nothing in the way: putting the tip off uses up the offer.
  context.StepFrames(120);
  EXPECT_FALSE(TipShown()) << "once per declined offer";

  // The catch below repeats the one that brought up the tip above, so the stored flag is what
  // keeps it away.
  context.Settings().SetInt(keys::kTutor, 1);  // a swap in the collection
  scene.hud->CheckTutor();
  CatchAFourth();
  scene.newCritlet->HideMenu(false);
  context.StepFrames(2);
  EXPECT_FALSE(TipShown()) << "taught for good";
  EXPECT_TRUE(tutor->Done());
}

}  // namespace
