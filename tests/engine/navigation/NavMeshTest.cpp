/*
 * Checks ground queries on small island scenes: how far the nearest ground may lie, which islands
 * count, and what comes back in the hit record. The tests build islands, start the scene, then
 * call the static query, which takes no scene argument and works on the system the scene
 * installed. A miss must leave the record's flag false, and a null record is accepted.
 */
#include "engine/navigation/NavMesh.h"

#include <gtest/gtest.h>

#include "tests/engine/navigation/NavigationTestScene.h"

namespace {

using namespace engine;
using testing_support::ExpectNear;
using testing_support::NavigationTestScene;

TEST(NavMeshTest, SamplePositionMeasuresTheDistanceInThreeDimensions) {
  NavigationTestScene scene;
  scene.Disc("Island", {0, 1, 0}, 3);
  scene.context.Start();
  NavMeshHit hit;
  // The disc's edge is 1 unit across and 2 units down from the point, so a range of 2.2 falls just
  // short and 2.3 reaches.
  EXPECT_FALSE(NavMesh::SamplePosition({4, 3, 0}, 2.2f, NavMesh::kWalkable, &hit)) << "sqrt(1 + 4) = 2.24 away";
  EXPECT_FALSE(hit.hit);
  ASSERT_TRUE(NavMesh::SamplePosition({4, 3, 0}, 2.3f, NavMesh::kWalkable, &hit));
  EXPECT_TRUE(hit.hit);
  ExpectNear(hit.position, {3, 1, 0}, 1e-5f, "nearest ground point");
  EXPECT_NEAR(hit.distance, std::sqrt(5.0f), 1e-5f);
  EXPECT_EQ(hit.mask, NavMesh::kWalkable);
}

TEST(NavMeshTest, AHiddenIslandHasNoGroundButItsShownNeighbourIsFoundWithinRange) {
  NavigationTestScene scene;
  scene.Disc("Shown", {0, 0, 0}, 2);
  NavSurface& hidden = scene.Disc("Hidden", {6, 0, 0}, 2);
  hidden.GetGameObject().SetActive(false);
  scene.context.Start();
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition({6, 0, 0}, 1.0f, NavMesh::kWalkable, &hit)) << "the hidden island's own centre";
  // The shown disc ends at x 2, so from x 6 the ground is 4 units away and inside the 4.5 range.
  ASSERT_TRUE(NavMesh::SamplePosition({6, 0, 0}, 4.5f, NavMesh::kWalkable, &hit));
  ExpectNear(hit.position, {2, 0, 0}, 1e-5f, "edge of the shown island");
  EXPECT_NEAR(hit.distance, 4.0f, 1e-5f);
}

TEST(NavMeshTest, TheMaskMustIncludeTheWalkableArea) {
  NavigationTestScene scene;
  scene.Disc("Island", {0, 0, 0}, 2);
  scene.context.Start();
  EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, 1.0f, NavMesh::kAllAreas, nullptr));
  EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, 1.0f, 1, nullptr));
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 1.0f, 0, nullptr));
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 1.0f, 2, nullptr)) << "no other area exists";
}

TEST(NavMeshTest, OfOverlappingIslandsTheNearestGroundWins) {
  NavigationTestScene scene;
  scene.Rect("Low", {0, 0, 0}, {10, 10});
  scene.Rect("High", {4, 2, 0}, {4, 4});
  scene.context.Start();
  NavMeshHit hit;
  // High spans x 2..6, so both levels lie under this point: High is 0.2 away and Low 1.8. From
  // height 0.3 the distances are 1.7 and 0.3, and Low answers.
  ASSERT_TRUE(NavMesh::SamplePosition({4, 1.8f, 0}, 1.0f, NavMesh::kWalkable, &hit));
  EXPECT_NEAR(hit.position.y, 2.0f, 1e-5f);
  ASSERT_TRUE(NavMesh::SamplePosition({4, 0.3f, 0}, 1.0f, NavMesh::kWalkable, &hit));
  EXPECT_NEAR(hit.position.y, 0.0f, 1e-5f);
}

}  // namespace
