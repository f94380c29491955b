/*
 * Puts an agent on disc and rectangle surfaces and checks where it stands after a known number of
 * frames. A test builds the ground and the agent, starts the context, gives an order and then
 * steps. SetDestination is walked off over the following frames, while Move and Warp show in the
 * position at once. An order that leads beyond the ground ends at its edge, and without ground or
 * while disabled the agent stays where it is.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "tests/engine/navigation/NavigationTestScene.h"

namespace {

using namespace engine;
using testing_support::CaseName;
using testing_support::ExpectNear;
using testing_support::NavigationTestScene;

/// Table cases print as their names in failure messages.
using testing_support::PrintTo;

// Expected distances and frame counts take this as the length of one context frame, so it must
// match the step the context uses.
constexpr float kStep = 1.0f / 60.0f;

TEST(NavMeshAgentTest, WalksStraightToItsDestinationInTheComputedNumberOfFrames) {
  NavigationTestScene scene;
  scene.Disc("Island", {0, 0, 0}, 10);
  NavMeshAgent& agent = scene.Agent("Walker", {0, 0, 0}, 2.0f);
  scene.context.Start();
  ASSERT_TRUE(agent.SetDestination({3, 0, 4}));
  // The distance, sqrt(3² + 4²) = 5, is known as soon as the destination is set, before any frame.
  EXPECT_NEAR(agent.GetRemainingDistance(), 5.0f, 1e-5f);
  // 5 units at 2 units per second: 150 frames of 1/30 unit.
  const int frames = scene.context.UpdateUntil(400, [&] { return !agent.HasPath(); });
  // Rounded up because a last step shorter than 1/30 still takes a whole frame.
  EXPECT_EQ(frames, static_cast<int>(std::ceil(5.0f / (2.0f * kStep))));
  ExpectNear(agent.GetTransform().GetPosition(), {3, 0, 4}, 1e-5f, "arrived exactly");
  EXPECT_EQ(agent.GetRemainingDistance(), 0.0f);
}

TEST(NavMeshAgentTest, VelocityIsTheLastStepsWalkPerSecond) {
  NavigationTestScene scene;
  scene.Disc("Island", {0, 0, 0}, 10);
  NavMeshAgent& agent = scene.Agent("Walker", {0, 0, 0}, 2.0f);
  scene.context.Start();
  agent.SetDestination({0, 0, 5});
  scene.context.StepFrame();
  ExpectNear(agent.GetVelocity(), {0, 0, 2}, 1e-4f, "velocity");
  // The next step covers no distance, so the velocity is 0 and the position keeps the 2/60 unit
  // walked in the first frame.
  agent.isStopped = true;
  scene.context.StepFrame();
  ExpectNear(agent.GetVelocity(), {0, 0, 0}, 1e-6f, "stopped");
  EXPECT_TRUE(agent.HasPath()) << "stopping keeps the path";
  ExpectNear(agent.GetTransform().GetPosition(), {0, 0, 2.0f * kStep}, 1e-5f, "held where it was");
}

TEST(NavMeshAgentTest, StopsAtTheStoppingDistance) {
  NavigationTestScene scene;
  scene.Disc("Island", {0, 0, 0}, 10);
  NavMeshAgent& agent = scene.Agent("Walker", {0, 0, 0}, 3.0f);
  agent.stoppingDistance = 1.5f;
  scene.context.Start();
  agent.SetDestination({6, 0, 0});
  // At 3 / 60 = 0.05 units a frame, the 4.5 units take 90 frames. The rest of the 200 would show
  // an agent creeping on, and reaching the stopping distance must also have dropped the path.
  scene.context.StepFrames(200);
  ExpectNear(agent.GetTransform().GetPosition(), {4.5f, 0, 0}, 1e-5f, "1.5 short of the destination");
  EXPECT_FALSE(agent.HasPath());
}

struct EdgeCase {
  const char* name;
  bool disc;         // else a 10 × 10 square; both reach x = 5
  bool byMove;       // driven by Move each frame, else by a destination beyond the edge
};

/// Drives its agent by Move in Update, as the player's joystick does.
class Driver : public Component {
 public:
  static constexpr const char* TypeName = "Driver";
  void Update() override {
    // Scaling by the frame time turns units per second into this frame's distance, here 3 / 60 =
    // 0.05. The driver keeps pushing after the edge is reached, which is what tests that the edge
    // holds.
    if (auto* agent = GetComponent<NavMeshAgent>()) agent->Move(direction * (speed * Time::DeltaTime()));
  }
  glm::vec3 direction{1, 0, 0};
  float speed = 3.0f;  // units per second
};

class NavMeshAgentEdgeTest : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(NavMeshAgentEdgeTest, NeverLeavesTheWalkableAreaAndStopsAtTheEdge) {
  const EdgeCase& c = GetParam();
  NavigationTestScene scene;
  if (c.disc) {
    scene.Disc("Island", {0, 0, 0}, 5);
  } else {
    scene.Rect("Island", {0, 0, 0}, {10, 10});
  }
  NavMeshAgent& agent = scene.Agent("Walker", {0, 0, 0}, 3.0f);
  // The driver is added before Start, while the destination is set after it, as in the other
  // tests.
  if (c.byMove) agent.GetGameObject().AddComponent<Driver>();
  scene.context.Start();
  if (!c.byMove) agent.SetDestination({12, 0, 0});
  float furthest = 0.0f;
  for (int frame = 0; frame < 240; ++frame) {
    scene.context.StepFrame();
    const glm::vec3 p = agent.GetTransform().GetPosition();
    // Checked after each frame, so a brief step off the ground fails even if the agent returns.
    ASSERT_TRUE(NavigationTestScene::Walkable(p)) << "left the island in frame " << scene.context.Frame();
    furthest = std::max(furthest, p.x);
  }
  // 5 units at 3 units per second take 100 frames; the rest of the 240 it waits at the edge.
  ExpectNear(agent.GetTransform().GetPosition(), {5, 0, 0}, 1e-4f, "at the edge");
  // Catches an overshoot in some earlier frame that the final position would not show.
  EXPECT_LE(furthest, 5.0f + 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Edges, NavMeshAgentEdgeTest,
                         ::testing::Values(EdgeCase{"DiscByMove", true, true}, EdgeCase{"DiscByDestination", true, false},
                                           EdgeCase{"SquareByMove", false, true},
                                           EdgeCase{"SquareByDestination", false, false}),
                         CaseName);

TEST(NavMeshAgentTest, MoveSlidesAlongAStraightEdge) {
  NavigationTestScene scene;
  scene.Rect("Island", {0, 0, 0}, {10, 10});
  NavMeshAgent& agent = scene.Agent("Walker", {4.5f, 0, 0});
  scene.context.Start();
  // Only the part of the move that leads off the square is cut: x stops at 4.5 + 0.5 = 5, while z
  // keeps its full 1.
  ASSERT_TRUE(agent.Move({1, 0, 1}));
  ExpectNear(agent.GetTransform().GetPosition(), {5, 0, 1}, 1e-5f, "half a unit to the edge, then along it");
  // Move returns true although nothing moved. In these tests it returns false when there is no
  // ground or the agent is disabled.
  ASSERT_TRUE(agent.Move({1, 0, 0}));
  ExpectNear(agent.GetTransform().GetPosition(), {5, 0, 1}, 1e-5f, "straight into the edge: no progress");
}

TEST(NavMeshAgentTest, AWalkBeyondARoundEdgeSlidesAroundItToTheNearestPoint) {
  NavigationTestScene scene;
  scene.Disc("Island", {0, 0, 0}, 5);
  NavMeshAgent& agent = scene.Agent("Walker", {4, 0, 0}, 3.0f);
  scene.context.Start();
  agent.SetDestination({10, 0, 10});
  float furthestFromCentre = 0.0f;
  for (int frame = 0; frame < 600; ++frame) {
    scene.context.StepFrame();
    // The length of the position serves as the distance from the centre because the disc is
    // centred on the origin.
    furthestFromCentre = std::max(furthestFromCentre, glm::length(agent.GetTransform().GetPosition()));
  }
  // The destination lies at 45° from the centre, so the nearest edge point has x = z = 5 /
  // sqrt(2), about 3.54.
  const float diagonal = 5.0f / std::sqrt(2.0f);
  ExpectNear(agent.GetTransform().GetPosition(), {diagonal, 0, diagonal}, 1e-3f, "the edge point nearest the destination");
  EXPECT_LE(furthestFromCentre, 5.0f + 1e-4f);
}

TEST(NavMeshAgentTest, WarpSnapsToTheNearestWalkablePointAndDropsThePath) {
  NavigationTestScene scene;
  scene.Disc("Island", {0, 1, 0}, 5);
  NavMeshAgent& agent = scene.Agent("Walker", {0, 1, 0});
  agent.baseOffset = 0.5f;
  scene.context.Start();
  agent.SetDestination({-3, 1, 0});
  // The disc lies at height 1 with radius 5, so the point nearest (8, 4, 0) is (5, 1, 0). The base
  // offset of 0.5 raises the agent to 1.5.
  ASSERT_TRUE(agent.Warp({8, 4, 0}));
  ExpectNear(agent.GetTransform().GetPosition(), {5, 1.5f, 0}, 1e-5f, "edge point, standing baseOffset above the ground");
  EXPECT_FALSE(agent.HasPath());
  // If the old path had survived, these frames would walk the agent away towards x = -3.
  scene.context.StepFrames(5);
  ExpectNear(agent.GetTransform().GetPosition(), {5, 1.5f, 0}, 1e-5f, "it stays put");
}

TEST(NavMeshAgentTest, WithoutGroundWarpAndMoveFailAndTheAgentStaysPut) {
  NavigationTestScene scene;
  NavSurface& island = scene.Disc("Island", {0, 0, 0}, 5);
  // Hidden before Start, so there is no walkable ground at any time in this test.
  island.GetGameObject().SetActive(false);
  NavMeshAgent& agent = scene.Agent("Walker", {1, 2, 3});
  scene.context.Start();
  EXPECT_FALSE(agent.Warp({0, 0, 0}));
  EXPECT_FALSE(agent.Move({1, 0, 0}));
  scene.context.StepFrames(3);
  EXPECT_FALSE(agent.IsOnNavMesh());
  ExpectNear(agent.GetTransform().GetPosition(), {1, 2, 3}, 1e-6f, "unmoved");
}

TEST(NavMeshAgentTest, AnAgentAboveTheGroundIsPutOnItInTheFirstStep) {
  NavigationTestScene scene;
  scene.Disc("Island", {0, 0, 0}, 5);
  NavMeshAgent& agent = scene.Agent("Critlet", {1, 0.75f, 2});  // raised by half its scale when created
  scene.context.Start();
  scene.context.StepFrame();
  EXPECT_TRUE(agent.IsOnNavMesh());
  // Only the height changes, from 0.75 to 0; x and z were already over the island.
  ExpectNear(agent.GetTransform().GetPosition(), {1, 0, 2}, 1e-6f, "on the ground");
}

TEST(NavMeshAgentTest, ADisabledAgentDoesNotMoveAndIsPutOnTheGroundOnceEnabledAgain) {
  NavigationTestScene scene;
  scene.Disc("Island", {0, 0, 0}, 5);
  NavMeshAgent& agent = scene.Agent("Critlet", {0, 0, 0});
  scene.context.Start();
  agent.SetDestination({4, 0, 0});
  scene.context.StepFrame();
  agent.SetEnabled(false);
  // This writes the transform directly, so it works while the agent is disabled, unlike the two
  // orders below.
  agent.GetTransform().SetPosition({9, 3, 0});  // off the island, as the game does before enabling again
  EXPECT_FALSE(agent.SetDestination({0, 0, 0}));
  EXPECT_FALSE(agent.Move({1, 0, 0}));
  scene.context.StepFrames(3);
  ExpectNear(agent.GetTransform().GetPosition(), {9, 3, 0}, 1e-6f, "left where the game put it");
  agent.SetEnabled(true);
  // Asked before any step, so the path must already be gone when the agent is enabled.
  EXPECT_FALSE(agent.HasPath()) << "disabling dropped the old destination";
  scene.context.StepFrame();
  // The point of the disc nearest (9, 3, 0) is (5, 0, 0). One step is enough, since the agent is
  // placed there and does not walk.
  ExpectNear(agent.GetTransform().GetPosition(), {5, 0, 0}, 1e-5f, "the ground point nearest where it was put");
}

}  // namespace
