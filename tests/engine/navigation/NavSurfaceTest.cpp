/*
 * Checks which points count as ground for an island, given its shapes, its transform and whether
 * it is shown. The table test builds one island per row and probes one point; the other tests
 * change a running scene and probe again, mostly without stepping a frame, since changes must show
 * in the very next query. The probes go through the scene helper's narrow range, so a point at the
 * wrong height fails like one beside the island. The last test leaves the navigation system out.
 */
#include "engine/navigation/NavSurface.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/engine/navigation/NavigationTestScene.h"

namespace {

using namespace engine;
using testing_support::CaseName;
using testing_support::NavigationTestScene;

/// Table cases print as their names in failure messages.
using testing_support::PrintTo;

/// Hides its own object during set-up, as every island but the first does.
class HideInAwake : public Component {
 public:
  static constexpr const char* TypeName = "HideInAwake";
  void Awake() override { GetGameObject().SetActive(false); }
};

// One island and one probe. The disc rows use the radius and the box rows use the size; the other
// value is filled in but has no bearing on the expected result.
struct SurfaceCase {
  const char* name;
  NavShapeKind kind;
  float radius;
  // Full side lengths, not halves: a size of 4 reaches 2 either way from the centre.
  glm::vec2 size;
  // Offset in the object's own space, so the object's scale multiplies it.
  glm::vec3 center;
  glm::vec3 position;
  // Degrees about the vertical axis; 90 swaps the ground directions of a box's sides.
  float yaw;
  glm::vec3 scale;
  std::vector<NavShape> extras;
  // Probe in world space. The horizontal probes near an edge keep at least 0.05 from it, well
  // beyond the 0.001 range of the query, so rounding can't flip a row.
  glm::vec3 point;
  bool walkable;
};

class NavSurfaceShapeTest : public ::testing::TestWithParam<SurfaceCase> {};

TEST_P(NavSurfaceShapeTest, TheGroundFollowsShapeAndTransform) {
  const SurfaceCase& c = GetParam();
  NavigationTestScene scene;
  GameObject& island = scene.context.Create("Island");
  island.GetTransform().SetPosition(c.position);
  island.GetTransform().SetEulerAngles({0, c.yaw, 0});
  island.GetTransform().SetLocalScale(c.scale);
  auto& surface = island.AddComponent<NavSurface>();
  surface.shape = c.kind;
  surface.radius = c.radius;
  surface.size = c.size;
  surface.center = c.center;
  surface.extraShapes = c.extras;
  scene.context.Start();
  EXPECT_EQ(NavigationTestScene::Walkable(c.point), c.walkable);
}

const glm::vec3 kOne{1.0f};
// Its centre is relative to the island, and it leaves a gap from x 1 to x 2 beside the radius 1
// disc it is paired with.
const NavShape kPier{NavShapeKind::Box, {3, 0, 0}, 0.5f, {2, 1}};  // x 2..4

// Worked rows: scale {1, 5, 3} gives the radius 2 disc a reach of 2 * 3 = 6, so 5.9 is ground,
// while the vertical 5 plays no part. The {4, 2} box turned by 90 spans z -2..2 and x -1..1, so z
// 1.9 is in and x 1.5 is out. An offset of 1 under scale 2 puts a disc of reach 2 at x 2, covering
// x 0..4: 3.9 is in and -0.1 is out.
INSTANTIATE_TEST_SUITE_P(
    Shapes, NavSurfaceShapeTest,
    ::testing::Values(
        SurfaceCase{"DiscInside", NavShapeKind::Disc, 2, {1, 1}, {}, {}, 0, kOne, {}, {1.9f, 0, 0}, true},
        SurfaceCase{"DiscOutside", NavShapeKind::Disc, 2, {1, 1}, {}, {}, 0, kOne, {}, {1.45f, 0, 1.45f}, false},
        SurfaceCase{"DiscScalesByTheLargerGroundAxis", NavShapeKind::Disc, 2, {1, 1}, {}, {}, 0, {1, 5, 3}, {},
                    {5.9f, 0, 0}, true},
        SurfaceCase{"DiscScaledToNothing", NavShapeKind::Disc, 2, {1, 1}, {}, {}, 0, {0, 0, 0}, {}, {0, 0, 0}, false},
        SurfaceCase{"BoxTurnedAQuarterAlongZ", NavShapeKind::Box, 0, {4, 2}, {}, {}, 90, kOne, {}, {0, 0, 1.9f}, true},
        SurfaceCase{"BoxTurnedAQuarterNotAlongX", NavShapeKind::Box, 0, {4, 2}, {}, {}, 90, kOne, {}, {1.5f, 0, 0}, false},
        SurfaceCase{"BoxScaled", NavShapeKind::Box, 0, {2, 2}, {}, {}, 0, {3, 1, 0.5f}, {}, {2.9f, 0, 0.45f}, true},
        SurfaceCase{"ExtraShapeIsGround", NavShapeKind::Disc, 1, {1, 1}, {}, {}, 0, kOne, {kPier}, {3.9f, 0, 0}, true},
        SurfaceCase{"BetweenShapesIsNoGround", NavShapeKind::Disc, 1, {1, 1}, {}, {}, 0, kOne, {kPier}, {1.5f, 0, 0}, false},
        SurfaceCase{"CentreOffsetScalesWithTheObject", NavShapeKind::Disc, 1, {1, 1}, {1, 0, 0}, {}, 0, {2, 2, 2}, {},
                    {3.9f, 0, 0}, true},
        SurfaceCase{"CentreOffsetMovesTheGround", NavShapeKind::Disc, 1, {1, 1}, {1, 0, 0}, {}, 0, {2, 2, 2}, {},
                    {-0.1f, 0, 0}, false},
        SurfaceCase{"GroundAtTheObjectsHeight", NavShapeKind::Disc, 1, {1, 1}, {}, {0, 3, 0}, 0, kOne, {}, {0, 3, 0}, true},
        SurfaceCase{"NotBelowTheObjectsHeight", NavShapeKind::Disc, 1, {1, 1}, {}, {0, 3, 0}, 0, kOne, {}, {0, 0, 0},
                    false}),
    CaseName);

TEST(NavSurfaceTest, HidingAnIslandTakesItsGroundAwayAndShowingItGivesItBackAtOnce) {
  NavigationTestScene scene;
  NavSurface& island = scene.Disc("Island", {0, 0, 0}, 3);
  scene.context.Start();
  ASSERT_TRUE(NavigationTestScene::Walkable({0, 0, 0}));
  island.GetGameObject().SetActive(false);
  EXPECT_FALSE(NavigationTestScene::Walkable({0, 0, 0})) << "no frame needed";
  island.GetGameObject().SetActive(true);
  EXPECT_TRUE(NavigationTestScene::Walkable({0, 0, 0}));
  // Disabling the component is a second way to lose the ground, with the object itself still
  // active. The surface count shows that it leaves the system's list too.
  island.SetEnabled(false);
  EXPECT_FALSE(NavigationTestScene::Walkable({0, 0, 0}));
  EXPECT_EQ(scene.navigation.SurfaceCount(), 0u);
}

TEST(NavSurfaceTest, AnIslandHiddenDuringSetUpIsNoGroundUntilShown) {
  NavigationTestScene scene;
  NavSurface& island = scene.Disc("Island", {10, 0, 0}, 3);
  island.GetGameObject().AddComponent<HideInAwake>();
  scene.context.Start();
  // A full frame passes first, so the island must stay out of the ground beyset-up as well, not
  // just at the moment it hides itself.
  scene.context.StepFrame();
  EXPECT_FALSE(NavigationTestScene::Walkable({10, 0, 0}));
  island.GetGameObject().SetActive(true);
  EXPECT_TRUE(NavigationTestScene::Walkable({10, 0, 0}));
}

TEST(NavSurfaceTest, AGrowingIslandsGroundGrowsWithItsScale) {
  NavigationTestScene scene;
  NavSurface& island = scene.Disc("Island", {0, 0, 0}, 4);
  island.GetTransform().SetLocalScale(glm::vec3(0.0f));
  scene.context.Start();
  EXPECT_FALSE(NavigationTestScene::Walkable({0, 0, 0})) << "scale 0: no ground at all";
  // Half scale turns radius 4 into 2, which puts 1.9 inside and 2.1 outside. No frame runs between
  // the scale change and the probes, so a query has to see the current transform.
  island.GetTransform().SetLocalScale(glm::vec3(0.5f));
  EXPECT_TRUE(NavigationTestScene::Walkable({1.9f, 0, 0}));
  EXPECT_FALSE(NavigationTestScene::Walkable({2.1f, 0, 0}));
  island.GetTransform().SetLocalScale(glm::vec3(1.0f));
  EXPECT_TRUE(NavigationTestScene::Walkable({3.9f, 0, 0}));
}

TEST(NavSurfaceTest, WithoutTheNavigationSystemThereIsNoGround) {
  // Uses the plain context because the navigation scene's constructor would install the system.
  testing_support::SceneTestContext context;
  context.Create("Island").AddComponent<NavSurface>().radius = 5;
  context.Start();
  NavMeshHit hit;
  // Set beforehand so the last check proves that a failing query clears the flag, rather than
  // finding it false from the start.
  hit.hit = true;
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 10.0f, NavMesh::kAllAreas, &hit));
  EXPECT_FALSE(hit.hit);
}

}  // namespace
