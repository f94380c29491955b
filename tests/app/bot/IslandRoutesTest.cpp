// The walker's ways across islands: the necks between joined islands, a route's length, and a kept
// route list that holds only the latest walk.
#include <gtest/gtest.h>

#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "app/bot/IslandRoutes.h"

namespace {

using app::IslandDisc;
using app::IslandRoutes;

float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// A chain of three islands along x (each joined to the next), and one far off on its own.
IslandRoutes Chain() {
  return IslandRoutes({{{0, 0, 0}, 5}, {{9, 0, 0}, 5}, {{18, 0, 0}, 5}, {{0, 0, 40}, 5}});
}

TEST(IslandRoutesTest, RoutesGoThroughTheNecksOfJoinedIslandsOnly) {
  const IslandRoutes routes = Chain();
  const glm::vec3 from(-1, 0, 0);
  const glm::vec3 across(19, 0, 1);
  const std::vector<glm::vec3> route = routes.Route(from, across);
  ASSERT_EQ(route.size(), 3u) << "two necks, then the goal";
  EXPECT_NEAR(route[0].x, 4.5f, 1e-4f);
  EXPECT_NEAR(route[1].x, 13.5f, 1e-4f);
  EXPECT_EQ(route[2], across);
  EXPECT_EQ(routes.Route(from, glm::vec3(2, 0, 1)), std::vector<glm::vec3>{glm::vec3(2, 0, 1)}) << "same island: straight";
  EXPECT_TRUE(routes.Route(from, glm::vec3(0, 0, 40)).empty()) << "an island joined to nothing";
  EXPECT_TRUE(routes.Route(from, glm::vec3(0, 0, 20)).empty()) << "open sea";

  const float length = Flat(from, route[0]) + Flat(route[0], route[1]) + Flat(route[1], across);
  EXPECT_FLOAT_EQ(routes.RouteLength(from, across), length);
  EXPECT_LT(routes.RouteLength(from, glm::vec3(0, 0, 40)), 0.0f);
}

TEST(IslandRoutesTest, AKeptRouteListHoldsOnlyTheLatestWalk) {
  const IslandRoutes routes = Chain();
  const glm::vec3 from(-1, 0, 0);
  std::vector<glm::vec3> kept;
  routes.Route(from, glm::vec3(19, 0, 0), kept);
  ASSERT_EQ(kept.size(), 3u);
  // Asked in between, a length leaves the next route as it would be on its own.
  EXPECT_GT(routes.RouteLength(glm::vec3(18, 0, 0), from), 0.0f);
  routes.Route(from, glm::vec3(10, 0, 0), kept);
  EXPECT_EQ(kept, routes.Route(from, glm::vec3(10, 0, 0)));
  EXPECT_EQ(kept.size(), 2u);
  routes.Route(from, glm::vec3(0, 0, 40), kept);
  EXPECT_TRUE(kept.empty()) << "no way there leaves nothing of the last walk";
}

}  // namespace
