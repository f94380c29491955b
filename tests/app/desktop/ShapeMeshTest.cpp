/*
 * Checks the meshes that the shape makers build. Closed shapes run through a table that asks for
 * no open edges and for normals that point outwards. The capsule is measured by its extents, and
 * the ring is tested apart because it is open by design and drawn from both sides.
 */
#include "app/desktop/ShapeMesh.h"
#include "tests/fixtures/TableCases.h"

#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <ostream>

namespace {

using app::ShapeMesh;

struct ClosedCase {
  const char* name;
  std::function<ShapeMesh()> make;
};

void PrintTo(const ClosedCase& c, std::ostream* os) { *os << c.name; }

// The last capsule is 0.6 tall but 1.0 wide, leaving no room for a straight side between its round
// ends.
const ClosedCase kClosed[] = {
    {"Cylinder", [] { return app::MakeCylinder(2, 1, 0.5f, 24); }},
    {"Box", [] { return app::MakeBox({1, 2, 3}); }},
    {"Sphere", [] { return app::MakeSphere({1, 1.5f, 1}, 16, 8); }},
    {"Capsule", [] { return app::MakeCapsule(0.4f, 1.8f, 12, 6); }},
    {"CapsuleShorterThanItsWidth", [] { return app::MakeCapsule(0.5f, 0.6f, 12, 6); }},
};

class ClosedShapeTest : public ::testing::TestWithParam<ClosedCase> {};

// Drawing only faces that face the camera and outlining the silhouette both rely on this.
TEST_P(ClosedShapeTest, EveryEdgeJoinsTwoFacesAndEveryFaceLooksOutwards) {
  const ShapeMesh mesh = GetParam().make();
  ASSERT_FALSE(mesh.faces.empty());
  for (const app::MeshEdge& edge : mesh.edges) {
    // An edge stores the faces it joins; a negative face1 means that there is no second one.
    EXPECT_GE(edge.face1, 0) << "edge " << edge.a << "-" << edge.b << " borders a hole";
  }
  for (const app::MeshFace& face : mesh.faces) {
    glm::vec3 middle(0.0f);
    // A face's corners are a run of indices in mesh.corners, starting at first and count long;
    // each index picks a position.
    for (int i = 0; i < face.count; ++i) middle += mesh.positions[static_cast<std::size_t>(mesh.corners[static_cast<std::size_t>(face.first + i)])];
    middle /= static_cast<float>(face.count);
    // These shapes are convex around the origin, so a normal points outwards exactly when it
    // agrees with the direction from the origin to the face's middle.
    EXPECT_GT(glm::dot(face.normal, middle), 0.0f) << "a face points into the shape";
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ClosedShapeTest, ::testing::ValuesIn(kClosed),
                         testing_support::CaseName);

TEST(ShapeMeshTest, ACapsuleIsAsTallAsAskedAndAsWideAsItsDiameter) {
  const ShapeMesh mesh = app::MakeCapsule(0.45f, 1.8f, 16, 8);
  glm::vec3 low(1e9f);
  glm::vec3 high(-1e9f);
  for (const glm::vec3& p : mesh.positions) {
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  // The height of 1.8 includes the round ends, and the radius 0.45 gives a width of 0.9.
  EXPECT_NEAR(high.y - low.y, 1.8f, 1e-4f);
  EXPECT_NEAR(high.x - low.x, 0.9f, 1e-4f);
}

TEST(ShapeMeshTest, ARingIsAnOpenFlatBandDrawnFromBothSides) {
  const ShapeMesh ring = app::MakeRing(2, 2, 0.5f, 32);
  EXPECT_TRUE(ring.twoSided);
  int border = 0;
  for (const app::MeshEdge& edge : ring.edges) border += edge.face1 < 0 ? 1 : 0;
  // 32 segments give 32 outer and 32 inner border edges.
  EXPECT_EQ(border, 64) << "the outer and the inner circle are its borders";
  for (const glm::vec3& p : ring.positions) {
    const float r = glm::length(glm::vec2(p.x, p.z));
    // The band reaches inwards from radius 2 by its width of 0.5, so every point lies at 2 or 1.5.
    EXPECT_TRUE(std::abs(r - 2.0f) < 1e-4f || std::abs(r - 1.5f) < 1e-4f) << r;
  }
}

}  // namespace
