/*
 * Plays the catch of a wild body and the scripted first Critlet frame by frame, and checks the
 * number text EggIcon makes. CatchTest hangs a hidden ball in the hand and starts the scene;
 * CatchCritlet then runs as a timed sequence that the tests advance with StepFrames, reading ball,
 * body and stored keys on the way. FirstCritletTest builds on that started scene and steers it by
 * the player's distance. Frame counts are at 60 frames a second, so 0.4 s is 24 frames.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/core/StoredKeys.h"
#include "game/creatures/FirstCritlet.h"
#include "game/ui/EggIcon.h"
#include "tests/game/creatures/CreatureScene.h"

namespace {

using namespace critlets;
using creature_test::CreatureScene;
using testing_support::GameTestContext;

/// The roster's catching ball hangs hidden in the player's hand.
class CatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = std::make_unique<CreatureScene>(context);
    scene->Slots({0, -1, -1});
    GameObject& hand = context.Create("Hand", &scene->character->GetTransform());
    hand.GetTransform().SetLocalPosition({0.4f, 1.2f, 0});
    ballObject = &context.Create("Snagball", &hand.GetTransform());
    // At rest the ball is kinematic and a trigger, so physics neither moves it nor lets it block
    // anything. The drop turns both flags off, and the return to the hand must turn them on again.
    ballObject->AddComponent<Rigidbody>().isKinematic = true;
    ballObject->AddComponent<BoxCollider>().isTrigger = true;
    ballObject->SetActive(false);
    scene->roster->snagball = ballObject;
    body = &context.Create("WildBody");
    body->GetTransform().SetPosition({3, 0, 3});
    context.Start();
  }

  GameTestContext context;
  std::unique_ptr<CreatureScene> scene;
  GameObject* ballObject = nullptr;
  GameObject* body = nullptr;
};

TEST_F(CatchTest, TheBallArrivesInTheEighthFrameAndTheBodyIsGoneInTheTwentyThird) {
  Transform& ball = ballObject->GetTransform();
  // The catch destroys the body, so the last loop asks this reference, not the raw pointer,
  // whether it still exists.
  const Ref<GameObject> bodyRef(body);
  scene->roster->CatchCritlet(body->GetTransform(), 5);
  EXPECT_TRUE(ballObject->ActiveSelf());
  const int waited = context.UpdateUntil(60, [&] { return ball.GetParent() == nullptr; });
  ASSERT_GE(waited, 23);  // 0.4 s in the hand
  const glm::vec3 above = body->GetTransform().GetPosition() + glm::vec3(0, 4, 0);
  int frame = 1;  // the throw's first frame has just run
  // The ball's goal is 4 units above the body. The cap of 20 frames ends the loop if the ball
  // misses it, and the check on the count then fails.
  while (glm::distance(ball.GetPosition(), above) > 1e-4f && frame < 20) {
    context.StepFrame();
    ++frame;
  }
  EXPECT_EQ(frame, 8);
  const glm::vec3 fullScale = body->GetTransform().GetLocalScale();
  context.UpdateUntil(60, [&] { return body->GetTransform().GetLocalScale() != fullScale; });
  frame = 1;  // the shrink's first frame
  while (bodyRef.Get() && !bodyRef->IsDestroyed() && frame < 40) {
    context.StepFrame();
    ++frame;
  }
  EXPECT_EQ(frame, 23);
  EXPECT_FALSE(scene->character->IsMoving()) << "the player waits for the catch";
}

TEST_F(CatchTest, TheSequenceDropsTheBallThenReturnsItAndAddsTheSpecies) {
  scene->roster->CatchCritlet(body->GetTransform(), 5);
  // In frames the parts make about 24 + 8 + 15 + 23 + 15 = 85, so 95 lands shortly after the drop
  // and before the species is stored.
  context.StepFrames(95);  // 0.4 s, the throw, 0.25 s, the shrink, 0.25 s
  EXPECT_FALSE(ballObject->GetComponent<Rigidbody>()->isKinematic) << "dropped";
  EXPECT_FALSE(ballObject->GetComponent<BoxCollider>()->isTrigger);
  EXPECT_EQ(context.Settings().GetInt(keys::CritletOpen(5)), 0);
  context.StepFrames(120);  // about 3.4 s in all
  EXPECT_EQ(context.Settings().GetInt(keys::CritletOpen(5)), 1);
  // A team slot stores the species plus one, so species 5 is kept as 6. Slot 0 already holds
  // species 0.
  EXPECT_EQ(context.Settings().GetInt(keys::CritletTeam(1)), 6) << "into the first free slot";
  EXPECT_EQ(ballObject->GetTransform().GetParent()->GetGameObject().GetName(), "Hand");
  EXPECT_EQ(ballObject->GetTransform().GetLocalPosition(), glm::vec3(0.0f));
  EXPECT_FALSE(ballObject->ActiveSelf());
  EXPECT_TRUE(ballObject->GetComponent<Rigidbody>()->isKinematic);
  EXPECT_TRUE(ballObject->GetComponent<BoxCollider>()->isTrigger);
}

// The first Critlet of the start scene, with its label and the hidden portal.
class FirstCritletTest : public CatchTest {
 protected:
  void SetUp() override {
    CatchTest::SetUp();
    button = &context.Create("FightButton");
    button->SetActive(false);
    scene->hud->fightButton = button;
    portal = &context.Create("Portal");
    portal->SetActive(false);
    GameObject& spot = context.Create("FirstCritlet");
    spot.GetTransform().SetPosition({0, 0, 10});
    label = &context.Create("Label", &spot.GetTransform());
    label->AddComponent<Canvas>();
    first = &spot.AddComponent<FirstCritlet>();
    first->critletTemplate = scene->speciesList[0]->evolutions[0];
    first->portal = portal;
    // The base SetUp has already started the scene, so this later component is started by hand,
    // after its template and portal are set.
    first->Start();
  }
  void PlayerAt(float distance) {
    scene->character->GetTransform().SetPosition({0, 0, 10 - distance});
    context.StepFrame();
  }

  GameObject* button = nullptr;
  GameObject* portal = nullptr;
  GameObject* label = nullptr;
  FirstCritlet* first = nullptr;
};

TEST_F(FirstCritletTest, TheButtonShowsWithinThreeStaysToFourAndTheCatchNeedsThree) {
  ASSERT_TRUE(first->critlet.Get());
  const struct {
    float distance;
    bool shown;
  } steps[] = {{3.5f, false}, {2.9f, true}, {3.5f, true}, {4.01f, false}, {3.5f, false}};
  // The order of the steps matters: 3.5 units is hidden at first, shown after 2.9 and hidden again
  // after 4.01, because between 3 and 4 the button keeps its last state.
  for (const auto& step : steps) {
    PlayerAt(step.distance);
    EXPECT_EQ(button->ActiveSelf(), step.shown) << "at " << step.distance;
  }
  scene->game->Fight(true);  // pressed at 3.5 units
  PlayerAt(3.5f);
  EXPECT_FALSE(first->catchCritlet);
  PlayerAt(2.5f);
  EXPECT_TRUE(first->catchCritlet);
  EXPECT_FALSE(label->ActiveSelf()) << "its label goes";
  // 298 + 2 frames make 300, or 5 s, so the portal has to open within the last two.
  context.StepFrames(298);
  EXPECT_FALSE(portal->ActiveSelf());
  context.StepFrames(2);
  EXPECT_TRUE(portal->ActiveSelf()) << "5 s after the catch began";
  EXPECT_EQ(context.Settings().GetInt(keys::CritletOpen(0)), 1) << "species 0 is owned";
}

TEST(EggIconTest, OneDecimalWithAPointInAnyLanguage) {
  // The returned text belongs to the C library and a later setlocale may overwrite it, so it is
  // copied. The locale holds for the whole process and is put back before the results are checked.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "scripts/setup generates de_DE.UTF-8";
  const std::string commaLocale = EggIcon::Format(3.14f);
  std::setlocale(LC_ALL, previous.c_str());
  EXPECT_EQ(commaLocale, "3.1");
  EXPECT_EQ(EggIcon::Format(12.0f), "12.0");
}

}  // namespace
