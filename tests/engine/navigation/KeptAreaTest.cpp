// The walkable area is kept between asks: whatever changes a surface between two asks shows in the second.
#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/navigation/NavigationTestScene.h"

namespace {

using namespace engine;
using testing_support::NavigationTestScene;
using testing_support::PrintTo;

struct Change {
  const char* name;
  bool walkable;  // the point (3, 0, 0) after the change
  std::function<void(NavSurface& island, GameObject& holder)> apply;
};

// An island of radius 2 under a holder; the point 3 units out is off it until the island changes.
const Change kChanges[] = {
    {"Grown", true, [](NavSurface& i, GameObject&) { i.GetTransform().SetLocalScale(glm::vec3(2)); }},
    {"HolderMoved", true, [](NavSurface&, GameObject& h) { h.GetTransform().SetPosition({1.4f, 0, 0}); }},
    {"RadiusWritten", false, [](NavSurface& i, GameObject&) { i.radius = 1; }},
    {"Hidden", false, [](NavSurface& i, GameObject&) { i.GetGameObject().SetActive(false); }},
    {"Destroyed", false, [](NavSurface& i, GameObject&) { Destroy(i.GetGameObject()); }},
    {"SurfaceAdded", true, [](NavSurface&, GameObject& h) { h.AddComponent<NavSurface>().radius = 3.5f; }},
    {"ReplacedBySmaller", false,
     [](NavSurface& i, GameObject& h) {
       Destroy(i.GetGameObject());
       h.AddComponent<NavSurface>().radius = 1;
     }},
};

class KeptAreaTest : public ::testing::TestWithParam<Change> {};

TEST_P(KeptAreaTest, AChangeBetweenTwoAsksShowsInTheSecond) {
  NavigationTestScene scene;
  GameObject& holder = scene.context.Create("Holder");
  NavSurface& island = scene.Disc("Island", {0, 0, 0}, 2);
  island.GetTransform().SetParent(&holder.GetTransform());
  NavSurface& far = scene.Disc("Far island", {50, 0, 0}, 1);
  scene.context.Start();
  scene.context.StepFrame();
  ASSERT_FALSE(NavigationTestScene::Walkable({3, 0, 0}));
  ASSERT_TRUE(NavigationTestScene::Walkable({50, 0, 0}));
  ASSERT_TRUE(NavigationTestScene::Walkable({1.5f, 0, 0}));
  GetParam().apply(island, holder);
  EXPECT_EQ(NavigationTestScene::Walkable({3, 0, 0}), GetParam().walkable) << "asked in the same frame";
  EXPECT_EQ(NavigationTestScene::Walkable({1.5f, 0, 0}), GetParam().walkable) << "asked in the same frame";
  EXPECT_TRUE(NavigationTestScene::Walkable({50, 0, 0})) << far.GetName() << " stays";
}

INSTANTIATE_TEST_SUITE_P(Changes, KeptAreaTest, ::testing::ValuesIn(kChanges), testing_support::CaseName);

struct StandChange {
  const char* name;
  float height;  // of the agent's object after the change and one step
  std::function<void(NavSurface& high, NavMeshAgent& agent)> apply;
};

// An idle agent on a high island (height 2) that lies over a low one (height 0); each change
// alters what the agent stands on or where it stands from, nothing else.
const StandChange kStandChanges[] = {
    {"HighIslandRaised", 3, [](NavSurface& h, NavMeshAgent&) { h.GetTransform().SetPosition({0, 3, 0}); }},
    {"HighIslandHidden", 0, [](NavSurface& h, NavMeshAgent&) { h.GetGameObject().SetActive(false); }},
    {"AgentPutDown", 0, [](NavSurface&, NavMeshAgent& a) { a.GetTransform().SetPosition({0.5f, 0.2f, 0}); }},
    {"OffsetRaised", 2, [](NavSurface&, NavMeshAgent& a) { a.baseOffset = 2; }},
    {"NothingChanged", 2, [](NavSurface&, NavMeshAgent&) {}},
};

class KeptStandTest : public ::testing::TestWithParam<StandChange> {};

// An agent standing still is not looked up again: whatever changes under it, or where it stands
// from, shows at the next step.
TEST_P(KeptStandTest, AStillAgentFollowsEveryChangeAtTheNextStep) {
  NavigationTestScene scene;
  scene.Disc("Low", {0, 0, 0}, 5);
  NavSurface& high = scene.Disc("High", {0, 2, 0}, 3);
  NavMeshAgent& agent = scene.Agent("Agent", {0.5f, 2, 0});
  scene.context.Start();
  scene.context.StepFrames(3);
  ASSERT_FLOAT_EQ(agent.GetTransform().GetPosition().y, 2);
  GetParam().apply(high, agent);
  scene.context.StepFrame();
  EXPECT_FLOAT_EQ(agent.GetTransform().GetPosition().y, GetParam().height);
  EXPECT_FLOAT_EQ(agent.GetTransform().GetPosition().x, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Changes, KeptStandTest, ::testing::ValuesIn(kStandChanges), testing_support::CaseName);

// Standing still on the ground it is not set again, so neither it nor what it carries has anything
// new for its readers; set off the ground, it is put back at the next step.
TEST(KeptPlaceTest, AStillAgentIsNotSetAgainUntilItIsMoved) {
  NavigationTestScene scene;
  scene.Disc("Ground", {0, 0, 0}, 5);
  NavMeshAgent& agent = scene.Agent("Agent", {0.5f, 0, 0});
  Transform& model = scene.context.Create("Model").GetTransform();
  model.SetParent(&agent.GetTransform(), false);
  scene.context.Start();
  scene.context.StepFrames(2);
  const uint32_t agentChanges = agent.GetTransform().ChangeCount();
  const uint32_t modelChanges = model.ChangeCount();
  scene.context.StepFrames(3);
  EXPECT_EQ(agent.GetTransform().ChangeCount(), agentChanges);
  EXPECT_EQ(model.ChangeCount(), modelChanges);
  agent.GetTransform().SetPosition({0.5f, 0.7f, 0});
  scene.context.StepFrame();
  EXPECT_EQ(agent.GetTransform().GetPosition().y, 0.0f);
  EXPECT_EQ(model.GetPosition().y, 0.0f);
}

}  // namespace
