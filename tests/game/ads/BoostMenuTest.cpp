/*
 * Drives the boost offer through a whole ads scene: stored settings are written first, the scene
 * is started, the offer is opened through the HUD, and the texts, the model or the stored levels
 * are read back. The first suite checks which species the offer picks, the single tests check what
 * it shows, and the last suite watches the video and checks the levels, the form and the screens
 * that follow. Settings have to be in place before the start, because the scene builds its state
 * from them. Species 0 takes part without being owned, so tests about another species give it a
 * high level first.
 */
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "game/core/StoredKeys.h"
#include "tests/game/ads/AdsScene.h"
#include "tests/fixtures/TableCases.h"

namespace {

using namespace critlets;
using ads_test::AdsScene;
using testing_support::GameTestContext;

struct Owned {
  int species;
  int storedLevel;
};

struct IndexCase {
  const char* name;
  std::vector<Owned> owned;  // species 0 is listed only for its level: it always takes part
  std::vector<int> notOwned; // stored levels of species the player does not own, same numbering
  int weakest;
};

class WeakestSpeciesTest : public ::testing::TestWithParam<IndexCase> {};

TEST_P(WeakestSpeciesTest, TheBoostTakesTheOwnedSpeciesWithTheLowestLevel) {
  GameTestContext context;
  AdsScene scene(context);
  // An owned species needs two keys, its open flag and its level. Both are written before Start().
  for (const Owned& o : GetParam().owned) {
    context.Settings().SetInt(keys::CritletOpen(o.species), 1);
    context.Settings().SetInt(keys::CritletLevel(o.species), o.storedLevel);
  }
  // These entries are used as species numbers, and each gets level 1 without an open flag. That
  // level is below the owned ones in the table, so a choice that ignored ownership would land on
  // one of them.
  for (int species : GetParam().notOwned) context.Settings().SetInt(keys::CritletLevel(species), 1);
  context.Start();
  EXPECT_EQ(BoostMenu::GetCritletIndex(), GetParam().weakest);
}

// In the first row species 4 and 7 tie at level 3 and the lower number wins. In the second,
// species 0 has no stored level and still beats species 3 at level 2. In the third, species 2 and
// 11 sit at level 1 but are not owned, so species 5 wins with 6 against 9.
INSTANTIATE_TEST_SUITE_P(
    Rosters, WeakestSpeciesTest,
    ::testing::Values(IndexCase{"TiesKeepTheLowerSpecies", {{0, 5}, {4, 3}, {7, 3}}, {}, 4},
                      IndexCase{"SpeciesZeroAlwaysTakesPart", {{3, 2}}, {}, 0},
                      IndexCase{"UnownedSpeciesDoNotCount", {{0, 9}, {5, 6}}, {2, 11}, 5}),
    testing_support::CaseName);

// With the default boost of 5, stored level 12 is offered as 12 to 17. The model stands in form 1,
// the form of level 12, although level 17 would already reach form 2.
TEST(BoostMenuTest, TheOfferShowsTheLevelsAndAModelOfTheForm) {
  GameTestContext context;
  AdsScene scene(context);
  context.Settings().SetInt(keys::CritletLevel(0), 12);
  scene.StartWithVideo();
  scene.creatures.hud->BoostMenuActive(true);
  BoostMenu& boost = *scene.boost;
  EXPECT_EQ(boost.topLevelText->GetText(), "+5 Levels");
  EXPECT_EQ(boost.currentLevel->GetText(), "12");
  EXPECT_EQ(boost.nextLevel->GetText(), "17");
  GameObject* model = boost.critlet.Get();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->GetComponent<Critlet>()->evolutionID, 1);
  EXPECT_EQ(model->GetTransform().GetParent(), boost.critletPos.Get());
  EXPECT_EQ(model->GetLayer(), LayerMask::NameToLayer("UI"));
  EXPECT_EQ(model->GetTransform().GetLocalScale(), glm::vec3(90.0f));
  EXPECT_EQ(model->GetTransform().GetLocalPosition(), glm::vec3(0, -60, -100));
  EXPECT_FALSE(model->GetComponent<NavMeshAgent>()->IsEnabled()) << "a model on a screen does not walk";

  // Closing and opening again must not leave two models under the same parent, so the one from the
  // first opening has to be gone.
  scene.creatures.hud->BoostMenuActive(false);
  scene.creatures.hud->BoostMenuActive(true);
  EXPECT_TRUE(model->IsDestroyed()) << "a new opening replaces the model";
}

TEST(BoostMenuTest, SpeciesTwoStandsCloser) {
  GameTestContext context;
  AdsScene scene(context);
  // Level 20 keeps species 0 out of the way, so that species 2 at level 1 is the weakest and its
  // own model position is used.
  context.Settings().SetInt(keys::CritletLevel(0), 20);
  context.Settings().SetInt(keys::CritletOpen(2), 1);
  context.Settings().SetInt(keys::CritletLevel(2), 1);
  scene.StartWithVideo();
  scene.creatures.hud->BoostMenuActive(true);
  ASSERT_EQ(scene.boost->index, 2);
  EXPECT_EQ(scene.boost->critlet->GetTransform().GetLocalPosition(), glm::vec3(0, -80, -10));
}

// At level 16 a species with several forms is already in form 2, as the 4 plus 12 row further down
// shows. Species 20 has a single form, so the lookup has to settle on that one and still produce a
// model.
TEST(BoostMenuTest, ASingleFormSpeciesShowsItsOneFormAtAnyLevel) {
  GameTestContext context;
  AdsScene scene(context);
  context.Settings().SetInt(keys::CritletLevel(0), 30);
  context.Settings().SetInt(keys::CritletOpen(20), 1);
  context.Settings().SetInt(keys::CritletLevel(20), 16);
  scene.StartWithVideo();
  scene.creatures.hud->BoostMenuActive(true);
  ASSERT_NE(scene.boost->critlet.Get(), nullptr);
  EXPECT_EQ(scene.boost->critlet->GetComponent<Critlet>()->critletID, 20);
}

struct BoostCase {
  const char* name;
  int species;
  int storedLevel;
  int boostLevel;
  bool inTeam;
  int form;             // of the team Critlet afterwards (-1: no team Critlet)
  bool evolutionShown;
  bool menuShown;       // the Critlet menu
};

class BoostUpgradeTest : public ::testing::TestWithParam<BoostCase> {};

TEST_P(BoostUpgradeTest, TheBoostAddsLevelsAndTheEvolutionTheyReach) {
  const BoostCase& c = GetParam();
  GameTestContext context;
  AdsScene scene(context);
  scene.creatures.adsConfig->boostLevel = c.boostLevel;
  // Species 0 competes without an open flag. Level 30 is above the stored levels in the table, so
  // the offer falls on the species of the case.
  context.Settings().SetInt(keys::CritletLevel(0), 30);
  context.Settings().SetInt(keys::CritletOpen(c.species), 1);
  context.Settings().SetInt(keys::CritletLevel(c.species), c.storedLevel);
  // A slot of -1 is empty, so outside the team the species is owned but has no Critlet on the
  // field.
  scene.creatures.Slots({c.inTeam ? c.species : -1, -1, -1});
  scene.StartWithVideo();
  scene.creatures.hud->BoostMenuActive(true);
  ASSERT_EQ(scene.boost->index, c.species);
  scene.WatchFor("boost_widget", &scene.boost->GetGameObject());
  EXPECT_EQ(context.Settings().GetInt(keys::CritletLevel(c.species)), c.storedLevel + c.boostLevel);
  const Critlet* member = scene.creatures.roster->CritletInSlot(0);
  // Both sides must agree: a team Critlet exists exactly when the case names a form. The check
  // also protects the reads below from a null member.
  ASSERT_EQ(member != nullptr, c.form >= 0);
  if (member) {
    EXPECT_EQ(member->evolutionID, c.form);
    EXPECT_EQ(member->level, c.storedLevel + c.boostLevel);
  }
  EXPECT_EQ(scene.evolution->GetGameObject().ActiveSelf(), c.evolutionShown);
  EXPECT_EQ(scene.critletMenu->GetGameObject().ActiveSelf(), c.menuShown);
  EXPECT_FALSE(scene.boost->GetGameObject().ActiveSelf()) << "the offer closes";
}

// The rows bracket the thresholds. Level 4 is still below form 1 and level 6 is in it, while 14 is
// still form 1 and 16 is form 2. Going from 4 to 16 crosses both steps and ends directly in form
// 2. The Critlet menu opens just for a team member that did not evolve; outside the team an
// evolution is still shown, and without one neither screen opens.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoostUpgradeTest,
    ::testing::Values(BoostCase{"Level4Plus10ReachesFormOne", 3, 4, 10, true, 1, true, false},
                      BoostCase{"Level12Plus5ReachesFormTwo", 3, 12, 5, true, 2, true, false},
                      BoostCase{"Level4Plus12TakesOnlyTheStepToFormTwo", 3, 4, 12, true, 2, true, false},
                      BoostCase{"Level6Plus5StaysInFormOne", 3, 6, 5, true, 1, false, true},
                      BoostCase{"SingleFormSpecies20NeverEvolves", 20, 3, 5, true, 0, false, true},
                      BoostCase{"OutsideTheTeamTheCollectionEvolves", 3, 4, 10, false, -1, true, false},
                      BoostCase{"OutsideTheTeamBelowAThreshold", 3, 6, 5, false, -1, false, false},
                      BoostCase{"SingleFormOutsideTheTeam", 20, 3, 5, false, -1, false, false}),
    testing_support::CaseName);

}  // namespace
