/*
 * Opens the evolution, new-creature and duplicate screens through the HUD and checks what they
 * show, how they close and what they pay. The fixture starts a fresh scene for each test, after
 * which a test steps frames or presses a button and reads the screen's own fields. The duplicate
 * tests follow one pending amount through claiming, closing, hiding, replacing and a scene change,
 * and expect it to be paid exactly once each time.
 */
#include <gtest/gtest.h>

#include "engine/settings/SettingsStore.h"
#include "game/core/StoredKeys.h"
#include "tests/game/progression/ProgressionScene.h"

namespace {

using namespace critlets;
using progression_test::ProgressionScene;
using testing_support::GameTestContext;

class ShowCritletMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene.Slots({0, -1, -1, -1, -1, -1});
    // Species 0 has to be owned before the start, since the duplicate tests offer it a second
    // time. Its level of 0 leaves the level key unwritten.
    scene.Own({{0, 0}});
    context.Start();
    context.StepFrames(40);  // past the HUD's start-up check
  }
  [[nodiscard]] CritletConfig* Species(int i) { return scene.speciesList[static_cast<std::size_t>(i)].get(); }
  // A missing model gives -1, so a check on the form fails with a readable value and does not
  // dereference null.
  [[nodiscard]] static int FormOf(const Ref<GameObject>& model) {
    return model.Get() ? model->GetComponent<Critlet>()->evolutionID : -1;
  }

  // The scene keeps a reference to the context, so the context must be declared first; it is then
  // built first and destroyed last.
  GameTestContext context;
  ProgressionScene scene{context};
};

TEST_F(ShowCritletMenuTest, TheEvolutionShowsTheOldFormThenTurnsIntoTheNewOneMidTurn) {
  scene.hud->ShowEvolutionMenu(Species(5), 1);
  ShowCritletMenu& screen = *scene.evolution;
  EXPECT_TRUE(screen.GetGameObject().ActiveSelf());
  EXPECT_EQ(FormOf(screen.oldCritlet), 0);
  EXPECT_EQ(screen.newCritlet.Get(), nullptr);
  EXPECT_TRUE(screen.fx1->ActiveSelf());
  EXPECT_FALSE(screen.fx2->ActiveSelf());
  for (const auto& button : screen.buttons) EXPECT_FALSE(button->ActiveSelf());
  EXPECT_EQ(ProgressionScene::TextOf(screen.rarityText), "Common");
  EXPECT_FALSE(scene.character->move) << "the player waits";

  // 1.5 s at 60 frames a second: the old form turns for 90 frames.
  glm::vec3 angles(0.0f);
  // The condition also records the old form's angles as long as that model exists. When it finally
  // holds, angles still has the last turn before the swap, which the new form is compared with
  // below.
  const int frames = context.UpdateUntil(200, [&] {
    if (screen.oldCritlet.Get()) angles = screen.oldCritlet->GetTransform().GetLocalEulerAngles();
    return screen.newCritlet.Get() != nullptr;
  });
  EXPECT_EQ(frames, 90);
  EXPECT_EQ(screen.oldCritlet.Get(), nullptr) << "one model at a time";
  EXPECT_EQ(FormOf(screen.newCritlet), 1);
  EXPECT_EQ(screen.target.Get(), &screen.newCritlet->GetTransform()) << "the new form is the one that turns";
  const glm::vec3 now = screen.newCritlet->GetTransform().GetLocalEulerAngles();
  // At 60 degrees a second one frame turns the model by 60 / 60 = 1 degree; the extra 0.01 covers
  // rounding.
  EXPECT_NEAR(now.y, angles.y, 1.01f) << "the turn goes on without a jump (one frame at 60 degrees a second)";
  EXPECT_FALSE(screen.fx1->ActiveSelf());
  EXPECT_TRUE(screen.fx2->ActiveSelf());
  for (const auto& button : screen.buttons) EXPECT_TRUE(button->ActiveSelf());

  screen.HideMenu(false);
  EXPECT_FALSE(screen.GetGameObject().ActiveSelf());
  EXPECT_TRUE(scene.character->move);
}

TEST_F(ShowCritletMenuTest, TheRaysAndTheModelTurnWhileTheScreenShows) {
  scene.hud->ShowNewCritletMenu(Species(12), false);
  ShowCritletMenu& screen = *scene.newCritlet;
  ASSERT_NE(screen.target.Get(), nullptr);
  // The dot product of two equal unit rotations is 1, so a distance from 1 means a turn. After 30
  // frames the model has turned 30 degrees, and cos(15 degrees) is about 0.966, far beyond the
  // 1e-4 limit.
  const glm::quat model = screen.target->GetLocalRotation();
  const glm::quat rays = screen.rays->GetLocalRotation();
  context.StepFrames(30);
  EXPECT_GT(std::fabs(glm::dot(model, screen.target->GetLocalRotation()) - 1.0f), 1e-4f);
  EXPECT_GT(std::fabs(glm::dot(rays, screen.rays->GetLocalRotation()) - 1.0f), 1e-4f);
  EXPECT_EQ(ProgressionScene::TextOf(screen.rarityText), "Epic");
  EXPECT_EQ(screen.back->sprite.id, "Epic-back");
  EXPECT_EQ(screen.rarityIcon->sprite.id, "Epic");
  EXPECT_EQ(ProgressionScene::TextOf(screen.nameText), "Species12Form0");
  EXPECT_EQ(screen.newCritlet->GetTransform().GetLocalScale(), glm::vec3(200.0f));
}

TEST_F(ShowCritletMenuTest, TheWayIntoTheCollectionShowsWheneverItIsOffered) {
  ShowCritletMenu& screen = *scene.newCritlet;
  // Without the way into the collection, the close button moves to the middle, x = 0. The second
  // showing uses the same screen, so it has to undo both the hidden button and the moved one.
  scene.hud->ShowNewCritletMenu(Species(3), false);
  EXPECT_FALSE(screen.buttons[0]->ActiveSelf());
  EXPECT_EQ(screen.buttons[1]->GetComponent<RectTransform>()->anchoredPosition, glm::vec2(0, 44));
  screen.HideMenu(false);
  scene.hud->ShowNewCritletMenu(Species(4), true);
  EXPECT_TRUE(screen.buttons[0]->ActiveSelf()) << "an earlier screen without it does not hide it now";
  EXPECT_EQ(screen.buttons[1]->GetComponent<RectTransform>()->anchoredPosition, glm::vec2(200, 44));
  screen.HideMenu(true);
  EXPECT_FALSE(screen.GetGameObject().ActiveSelf());
  EXPECT_TRUE(scene.collection->GetGameObject().ActiveSelf()) << "the player goes on into the collection";
}

// However the duplicate screen goes, its coins are paid, and only once.
TEST_F(ShowCritletMenuTest, TheClaimButtonPaysTheDuplicateOnce) {
  scene.hud->ShowFreeCritletMenu(Species(0));
  ShowCritletMenu& screen = *scene.duplicate;
  const int payout = scene.game->GetCoinsForCritlet();
  EXPECT_EQ(ProgressionScene::TextOf(screen.coinsText), "+" + std::to_string(payout));
  EXPECT_EQ(screen.PendingCoins(), payout);
  EXPECT_EQ(scene.BurstCoins(), 0) << "nothing is paid before the claim";
  // The claim pays and clears the pending amount. That is why neither the closing after it nor the
  // second press adds to the bursts.
  screen.FreeCritlet();
  screen.HideMenu(false);
  EXPECT_EQ(scene.BurstCoins(), payout);
  screen.FreeCritlet();
  EXPECT_EQ(scene.BurstCoins(), payout) << "a second press pays nothing";
  EXPECT_EQ(screen.PendingCoins(), 0);
}

TEST_F(ShowCritletMenuTest, ADuplicateClosedAnyOtherWayStillPaysOnce) {
  ShowCritletMenu& screen = *scene.duplicate;
  const int payout = scene.game->GetCoinsForCritlet();
  // The bursts stay in the scene, so the expected total grows by one payout at each step.
  scene.hud->ShowFreeCritletMenu(Species(0));
  screen.HideMenu(false);  // the close mark
  EXPECT_EQ(scene.BurstCoins(), payout);

  scene.hud->ShowFreeCritletMenu(Species(0));
  screen.GetGameObject().SetActive(false);  // hidden from outside
  EXPECT_EQ(scene.BurstCoins(), 2 * payout);

  scene.hud->ShowFreeCritletMenu(Species(0));
  // Opening the screen again pays the first duplicate before it takes on the second. The total is
  // then three payouts, with one more still pending.
  scene.hud->ShowFreeCritletMenu(Species(0));  // a second duplicate before the first was claimed
  EXPECT_EQ(scene.BurstCoins(), 3 * payout);
  EXPECT_EQ(screen.PendingCoins(), payout);
}

TEST_F(ShowCritletMenuTest, ADuplicateStillOpenWhenTheSceneGoesIsCredited) {
  const int payout = scene.game->GetCoinsForCritlet();
  scene.Coins(40);
  scene.hud->ShowFreeCritletMenu(Species(0));
  // The scene is gone at once, with no frames in which coins could fly. The amount therefore has
  // to reach the stored balance directly, and the test reads it from the settings.
  context.GetEngine().LoadSceneNow("Next", 1, nullptr);
  EXPECT_EQ(context.Settings().GetInt(keys::kCoins), 40 + payout);
}

}  // namespace
