/*
 * Runs agents through whole frames and compares where they end up with positions worked out by
 * hand. A destination set on an agent turns into steps of speed times frame time, cut off where
 * the ground ends; overlapping agents are then pushed apart by priority, also within the ground.
 * Islands may open or close along the way, and agents must respond without a new order. The last
 * tests cover the system's counts, the registered component names and copying from a template.
 */
#include "engine/navigation/Navigation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/core/Time.h"
#include "tests/engine/navigation/NavigationTestScene.h"

namespace {

using namespace engine;
using testing_support::CaseName;
using testing_support::ExpectNear;
using testing_support::NavigationTestScene;

/// Table cases print as their names in failure messages.
using testing_support::PrintTo;

// Seconds per stepped frame that the expected positions and frame counts rely on: speed 3 covers
// 0.05 units a frame, speed 4 about 0.067.
constexpr float kFrameStep = 1.0f / 60.0f;

/// Sets its agent's destination in Update of frame `frame`, as game code does.
class SendInUpdate : public Component {
 public:
  static constexpr const char* TypeName = "SendInUpdate";
  void Update() override {
    // Needs a NavMeshAgent on the same object, as the result is used unchecked. Comparing for
    // equality sends the order in one frame and doesn't repeat it in later ones.
    if (Time::FrameCount() == frame) GetComponent<NavMeshAgent>()->SetDestination(target);
  }
  // Set to the first frame stepped after the start.
  uint64_t frame = 1;
  glm::vec3 target{0.0f};
};

TEST(NavigationTest, ADestinationSetInUpdateIsWalkedFromTheNextFrame) {
  NavigationTestScene scene;
  scene.Disc("Island", {0, 0, 0}, 10);
  NavMeshAgent& agent = scene.Agent("Walker", {0, 0, 0}, 3.0f);
  agent.GetGameObject().AddComponent<SendInUpdate>().target = {5, 0, 0};
  scene.context.Start();
  scene.context.StepFrame();
  ExpectNear(agent.GetTransform().GetPosition(), {0, 0, 0}, 1e-6f, "frame 1: agents moved before Update asked");
  scene.context.StepFrames(2);
  ExpectNear(agent.GetTransform().GetPosition(), {2 * 3.0f * kFrameStep, 0, 0}, 1e-5f, "frames 2 and 3 walk");
}

struct JoinCase {
  const char* name;
  // Negative values make the squares overlap.
  float gap;     // between the two squares
  bool crosses;  // the agent reaches the second square
};

class IslandJoinTest : public ::testing::TestWithParam<JoinCase> {};

// The second square is shifted along with the gap, yet x 12 lies on it in all the rows, so the gap
// alone decides whether the agent arrives. The height must come from the ground under the agent
// plus its base offset: 1 + 0.25 on the second square, 0 + 0.25 on the first.
TEST_P(IslandJoinTest, IslandsThatTouchAreWalkedAcrossAndTheHeightFollowsTheGround) {
  const JoinCase& c = GetParam();
  NavigationTestScene scene;
  scene.Rect("First", {0, 0, 0}, {10, 10});                 // x -5..5 at height 0
  scene.Rect("Second", {10 + c.gap, 1, 0}, {10, 10});       // from x = 5 + gap, at height 1
  NavMeshAgent& agent = scene.Agent("Walker", {0, 0, 0}, 4.0f);
  agent.baseOffset = 0.25f;
  scene.context.Start();
  agent.SetDestination({12, 1, 0});
  // The path ends on arrival, so the count is the walking time: 12 units at 4 per second take 180
  // frames. An agent stuck at the edge keeps its path, the 400 frames run out, and the result is
  // -1.
  const int frames = scene.context.UpdateUntil(400, [&] { return !agent.HasPath(); });
  if (c.crosses) {
    EXPECT_EQ(frames, static_cast<int>(std::ceil(12.0f / (4.0f * kFrameStep))));  // 180
    ExpectNear(agent.GetTransform().GetPosition(), {12, 1.25f, 0}, 1e-4f, "on the second island");
  } else {
    EXPECT_EQ(frames, -1);
    ExpectNear(agent.GetTransform().GetPosition(), {5, 0.25f, 0}, 1e-4f, "waiting at the first island's edge");
  }
}

// The two gaps bracket the joining tolerance: 0.0005 must be bridged and 0.2 must not.
INSTANTIATE_TEST_SUITE_P(Joins, IslandJoinTest,
                         ::testing::Values(JoinCase{"Touching", 0.0f, true}, JoinCase{"Overlapping", -0.5f, true},
                                           JoinCase{"HairlineGap", 0.0005f, true}, JoinCase{"Apart", 0.2f, false}),
                         CaseName);

TEST(NavigationTest, OpeningTheNextIslandLetsTheAgentGoOn) {
  NavigationTestScene scene;
  scene.Disc("First", {0, 0, 0}, 3);
  NavSurface& next = scene.Disc("Next", {5, 0, 0}, 3);
  next.GetGameObject().SetActive(false);
  NavMeshAgent& agent = scene.Agent("Walker", {0, 0, 0}, 6.0f);
  scene.context.Start();
  agent.SetDestination({7, 0, 0});
  // At 0.1 units a frame the edge at x 3 is reached after 30 frames; the other 30 show that the
  // agent holds there instead of leaving the ground.
  scene.context.StepFrames(60);
  ExpectNear(agent.GetTransform().GetPosition(), {3, 0, 0}, 1e-4f, "held at the edge while the island is hidden");
  next.GetGameObject().SetActive(true);
  // No new destination is given, so the agent must have kept the old one. The 4 units left take 40
  // of these 60 frames.
  scene.context.StepFrames(60);
  ExpectNear(agent.GetTransform().GetPosition(), {7, 0, 0}, 1e-4f, "walked on once it is shown");
}

struct AvoidanceCase {
  const char* name;
  // A lower number means a more important agent, which holds its place while the other gives way.
  int priorityA;
  int priorityB;
  float endA;  // x after one step; A starts at 0, B at 0.4, radii 0.5 each
  float endB;
};

class AvoidanceTest : public ::testing::TestWithParam<AvoidanceCase> {};

// Neither agent has a destination, so the push alone moves them. The radii add up to 1 and the
// centres are 0.4 apart, leaving 0.6 to clear. The less important agent takes it all, B going to
// 0.4 + 0.6 = 1 or A to -0.6; equal priorities take 0.3 each, ending at -0.3 and 0.7.
TEST_P(AvoidanceTest, OverlappingAgentsArePushedApartAndTheLessImportantOneYields) {
  const AvoidanceCase& c = GetParam();
  NavigationTestScene scene;
  scene.Disc("Island", {0, 0, 0}, 10);
  NavMeshAgent& a = scene.Agent("A", {0, 0, 0});
  NavMeshAgent& b = scene.Agent("B", {0.4f, 0, 0});
  a.avoidancePriority = c.priorityA;
  b.avoidancePriority = c.priorityB;
  scene.context.Start();
  scene.context.StepFrame();
  ExpectNear(a.GetTransform().GetPosition(), {c.endA, 0, 0}, 1e-5f, "A");
  ExpectNear(b.GetTransform().GetPosition(), {c.endB, 0, 0}, 1e-5f, "B");
  // Further frames must not widen the gap: at exactly the sum of the radii there is nothing left
  // to push.
  scene.context.StepFrames(5);
  EXPECT_NEAR(glm::distance(a.GetTransform().GetPosition(), b.GetTransform().GetPosition()), 1.0f, 1e-5f)
      << "apart, they stay put";
}

INSTANTIATE_TEST_SUITE_P(Priorities, AvoidanceTest,
                         ::testing::Values(AvoidanceCase{"FirstMoreImportant", 1, 50, 0.0f, 1.0f},
                                           AvoidanceCase{"SecondMoreImportant", 100, 2, -0.6f, 0.4f},
                                           AvoidanceCase{"EqualShare", 50, 50, -0.3f, 0.7f}),
                         CaseName);

TEST(NavigationTest, AWalkingAgentYieldsToAMoreImportantOneStandingInItsWay) {
  NavigationTestScene scene;
  scene.Disc("Island", {0, 0, 0}, 10);
  NavMeshAgent& player = scene.Agent("Player", {3, 0, 0});
  player.avoidancePriority = 2;
  NavMeshAgent& critlet = scene.Agent("Critlet", {0, 0, 0}, 3.0f, 0.3f);
  critlet.avoidancePriority = 50;
  scene.context.Start();
  // The target is the player's own spot, so the critlet keeps pressing on for the rest of the run.
  // It can get no closer than 0.5 + 0.3 = 0.8, which is x 2.2, and gets there after about 44 of
  // the 120 frames.
  critlet.SetDestination({3, 0, 0});
  scene.context.StepFrames(120);
  ExpectNear(player.GetTransform().GetPosition(), {3, 0, 0}, 1e-5f, "the important one never moved");
  ExpectNear(critlet.GetTransform().GetPosition(), {2.2f, 0, 0}, 1e-4f, "held at the sum of the radii");
}

TEST(NavigationTest, PushesNeverPutAnAgentOffTheGround) {
  NavigationTestScene scene;
  scene.Rect("Island", {0, 0, 0}, {4, 4});  // x -2..2
  NavMeshAgent& wall = scene.Agent("Important", {1.4f, 0, 0});
  wall.avoidancePriority = 1;
  NavMeshAgent& pushed = scene.Agent("Pushed", {1.8f, 0, 0});
  scene.context.Start();
  scene.context.StepFrame();
  // The overlap of 0.6 would take the agent to x 2.4, but the ground ends at 2. The rest of the
  // overlap stays; it isn't handed to the important agent.
  ExpectNear(pushed.GetTransform().GetPosition(), {2, 0, 0}, 1e-5f, "pushed only as far as the edge");
  ExpectNear(wall.GetTransform().GetPosition(), {1.4f, 0, 0}, 1e-5f, "the important one does not give way");
}

TEST(NavigationTest, AgentsOnDifferentLevelsDoNotPushEachOther) {
  NavigationTestScene scene;
  scene.Disc("Low", {0, 0, 0}, 5);
  scene.Disc("High", {0, 3, 0}, 5);
  NavMeshAgent& low = scene.Agent("Low", {0, 0, 0});
  // Just 0.2 apart on the ground plane, far less than the radii's sum of 1, so the height
  // difference is all that keeps them from pushing.
  NavMeshAgent& high = scene.Agent("High", {0.2f, 3, 0});
  scene.context.Start();
  scene.context.StepFrame();
  ExpectNear(low.GetTransform().GetPosition(), {0, 0, 0}, 1e-6f, "low");
  ExpectNear(high.GetTransform().GetPosition(), {0.2f, 3, 0}, 1e-6f, "3 units up: more than half their heights");
}

TEST(NavigationTest, SystemCountsFollowEnablingAndDestroying) {
  NavigationTestScene scene;
  NavSurface& island = scene.Disc("Island", {0, 0, 0}, 5);
  NavMeshAgent& agent = scene.Agent("Walker", {0, 0, 0});
  scene.context.Start();
  EXPECT_EQ(scene.navigation.SurfaceCount(), 1u);
  EXPECT_EQ(scene.navigation.AgentCount(), 1u);
  Destroy(agent.GetGameObject());
  island.GetGameObject().SetActive(false);
  // The counts are read after a full frame, so the test doesn't depend on whether a destroyed
  // object goes at once or when the frame ends.
  scene.context.StepFrame();
  EXPECT_EQ(scene.navigation.SurfaceCount(), 0u);
  EXPECT_EQ(scene.navigation.AgentCount(), 0u);
}

TEST(NavigationTest, ContentTypesAreRegisteredAndCopiesKeepTheirFields) {
  ComponentRegistry registry;
  RegisterNavigationComponents(registry);
  EXPECT_NE(registry.Find("NavSurface"), nullptr);
  EXPECT_NE(registry.Find("NavMeshAgent"), nullptr);
  NavigationTestScene scene;
  GameObject& island = scene.context.CreateTemplate("Island");
  auto& surface = island.AddComponent<NavSurface>();
  surface.shape = NavShapeKind::Box;
  surface.size = {6, 4};
  // Covers x 3.5..6.5, while the box stops at x 3. The probe at 6.4 at the end can therefore
  // succeed through this shape alone, which shows that the copied list is used for ground and not
  // merely stored.
  surface.extraShapes.push_back(NavShape{NavShapeKind::Disc, {5, 0, 0}, 1.5f, {1, 1}});
  auto& agent = island.AddComponent<NavMeshAgent>();
  agent.speed = 7.0f;
  agent.avoidancePriority = 3;
  agent.stoppingDistance = 0.5f;
  agent.baseOffset = 0.1f;
  scene.context.Start();
  GameObject& copy = Instantiate(island);
  const auto* copiedSurface = copy.GetComponent<NavSurface>();
  ASSERT_NE(copiedSurface, nullptr);
  EXPECT_EQ(copiedSurface->shape, NavShapeKind::Box);
  EXPECT_EQ(copiedSurface->size, glm::vec2(6, 4));
  ASSERT_EQ(copiedSurface->extraShapes.size(), 1u);
  EXPECT_EQ(copiedSurface->extraShapes[0].radius, 1.5f);
  const auto* copiedAgent = copy.GetComponent<NavMeshAgent>();
  EXPECT_EQ(copiedAgent->speed, 7.0f);
  EXPECT_EQ(copiedAgent->avoidancePriority, 3);
  EXPECT_EQ(copiedAgent->stoppingDistance, 0.5f);
  EXPECT_EQ(copiedAgent->baseOffset, 0.1f);
  EXPECT_TRUE(NavigationTestScene::Walkable({6.4f, 0, 0})) << "the copy's extra disc is ground";
}

}  // namespace
