/*
 * Checks the mapping from world points to screen x, y and depth. A simple unturned camera gives
 * results that can be worked out by hand, including the cut at the near plane and the size of a
 * unit at a given depth. A moved and turned camera is then compared with the engine's own camera
 * maths, which has to agree to a fraction of a pixel.
 */
#include "app/desktop/Projection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <ostream>

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "tests/fixtures/SceneTestContext.h"
#include "tests/fixtures/TableCases.h"

namespace {

using app::Projection;

constexpr float kTolerance = 1e-3f;

// A 90 degree field of view on a 400 x 200 viewport: one unit across at depth 1 is 100 pixels.
Projection Straight() { return Projection(glm::vec3(0.0f), glm::quat(1, 0, 0, 0), 90.0f, glm::vec2(400, 200), 0.3f); }

struct PointCase {
  const char* name;
  glm::vec3 world;
  glm::vec3 expected;  // screen x, y and depth
};

// GoogleTest calls this to print the parameter, so a failure shows the case's name instead of raw
// bytes.
void PrintTo(const PointCase& c, std::ostream* os) { *os << c.name; }

// The centre is (200, 100), y grows downwards and offsets are 100 pixels per unit divided by
// depth. For (-2, -0.5, 4) that is 200 - 200 / 4 = 150 across and 100 + 50 / 4 = 112.5 down.
const PointCase kPoints[] = {
    {"AheadLandsInTheCentre", {0, 0, 5}, {200, 100, 5}},
    {"RightIsRightAndScalesWithDepth", {1, 0, 2}, {250, 100, 2}},
    {"UpIsUpTheScreen", {0, 1, 1}, {200, 0, 1}},
    {"LeftAndDownTogether", {-2, -0.5f, 4}, {150, 112.5f, 4}},
};

class ProjectionPointTest : public ::testing::TestWithParam<PointCase> {};

TEST_P(ProjectionPointTest, AWorldPointLandsWhereThePerspectivePutsIt) {
  const PointCase& c = GetParam();
  const auto screen = Straight().Project(c.world);
  ASSERT_TRUE(screen.has_value()) << "the point is in front of the camera";
  EXPECT_NEAR(screen->x, c.expected.x, kTolerance);
  EXPECT_NEAR(screen->y, c.expected.y, kTolerance);
  EXPECT_NEAR(screen->z, c.expected.z, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Table, ProjectionPointTest, ::testing::ValuesIn(kPoints),
                         testing_support::CaseName);

TEST(ProjectionTest, PointsBeforeTheNearPlaneAreNotProjected) {
  EXPECT_FALSE(Straight().Project({0, 0, 0.2f}).has_value());
  EXPECT_FALSE(Straight().Project({0, 0, -3}).has_value());
  // The near plane itself, at 0.3, still counts as in front.
  EXPECT_TRUE(Straight().Project({0, 0, 0.3f}).has_value());
}

TEST(ProjectionTest, PixelsPerUnitShrinkWithDepth) {
  EXPECT_NEAR(Straight().PixelsPerUnitAt(1), 100.0f, kTolerance);
  // 100 pixels at depth 1, divided by 4, leave 25.
  EXPECT_NEAR(Straight().PixelsPerUnitAt(4), 25.0f, kTolerance);
}

// The desktop draws what the game's own camera maths say is on the screen (taps and world canvases
// depend on it), for a camera that is moved and turned like the game's.
TEST(ProjectionTest, AgreesWithTheEngineCameraForATurnedCamera) {
  testing_support::SceneTestContext context;
  // The engine's screen size must equal the viewport given to FromCamera below, or the two results
  // would differ in scale and centre.
  engine::Screen::SetSize(540, 960);
  engine::GameObject& object = context.Create("Main Camera");
  object.SetTag("MainCamera");
  auto& camera = object.AddComponent<engine::Camera>();
  camera.fieldOfView = 50;
  object.GetTransform().SetPosition({1, 14, -12});
  object.GetTransform().SetEulerAngles({50, 20, 0});
  const Projection projection = Projection::FromCamera(camera, glm::vec2(540, 960));
  for (const glm::vec3 world : {glm::vec3(0, 0, 0), glm::vec3(3, 1, 2), glm::vec3(-4, 0, -3)}) {
    const glm::vec3 expected = camera.WorldToScreenPoint(world);
    const auto screen = projection.Project(world);
    ASSERT_TRUE(screen.has_value());
    EXPECT_NEAR(screen->x, expected.x, 0.01f);
    EXPECT_NEAR(screen->y, expected.y, 0.01f);
    EXPECT_NEAR(screen->z, expected.z, 0.001f);
  }
}

}  // namespace
