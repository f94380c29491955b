#include <gtest/gtest.h>

#include "engine/core/Objects.h"
#include "engine/math/Math.h"
#include "tests/fixtures/SceneTestContext.h"

namespace {

using namespace engine;
using testing_support::SceneTestContext;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST(TransformTest, WorldPlacementFollowsParents) {
  SceneTestContext context;
  Transform& parent = context.Create("Parent").GetTransform();
  Transform& child = context.Create("Child", &parent).GetTransform();
  parent.SetPosition({1, 0, 0});
  parent.SetRotation(math::Euler(0, 90, 0));
  parent.SetLocalScale({2, 2, 2});
  child.SetLocalPosition({0, 0, 1});
  ExpectNear(child.GetPosition(), {3, 0, 0}, "forward of a parent turned 90 degrees is +X, scaled by 2");
  ExpectNear(child.Forward(), {1, 0, 0}, "forward");
  ExpectNear(child.Right(), {0, 0, -1}, "right");
  ExpectNear(child.GetLossyScale(), {2, 2, 2}, "scale");
  child.SetPosition({1, 0, 4});
  ExpectNear(child.GetLocalPosition(), {-2, 0, 0}, "local from world");
}

TEST(TransformTest, SetParentKeepsWorldOrLocalPlacement) {
  SceneTestContext context;
  Transform& a = context.Create("A").GetTransform();
  Transform& b = context.Create("B").GetTransform();
  Transform& item = context.Create("Item").GetTransform();
  a.SetPosition({10, 0, 0});
  item.SetPosition({1, 2, 3});
  item.SetParent(&a, true);
  ExpectNear(item.GetPosition(), {1, 2, 3}, "world kept");
  ExpectNear(item.GetLocalPosition(), {-9, 2, 3}, "local derived");
  item.SetParent(&b, false);
  ExpectNear(item.GetLocalPosition(), {-9, 2, 3}, "local kept");
  item.SetParent(nullptr);
  EXPECT_EQ(item.GetParent(), nullptr);
  EXPECT_EQ(b.ChildCount(), 0);
}

TEST(TransformTest, ParentInsideItsOwnSubtreeIsRefused) {
  SceneTestContext context;
  Transform& root = context.Create("Root").GetTransform();
  Transform& leaf = context.Create("Leaf", &root).GetTransform();
  root.SetParent(&leaf);
  EXPECT_EQ(root.GetParent(), nullptr);
  EXPECT_EQ(leaf.GetParent(), &root);
}

TEST(TransformTest, FindWalksRelativePathsAndIncludesInactiveChildren) {
  SceneTestContext context;
  Transform& root = context.Create("Root").GetTransform();
  Transform& hand = context.Create("Hand", &root).GetTransform();
  Transform& ball = context.Create("Ball", &hand).GetTransform();
  hand.GetGameObject().SetActive(false);
  EXPECT_EQ(root.Find("Hand/Ball"), &ball);
  EXPECT_EQ(root.Find("Hand/Nothing"), nullptr);
  EXPECT_FALSE(ball.GetGameObject().ActiveInHierarchy());
  EXPECT_TRUE(ball.GetGameObject().ActiveSelf());
}

TEST(TransformTest, EulerAnglesRoundTrip) {
  SceneTestContext context;
  Transform& t = context.Create("T").GetTransform();
  t.SetEulerAngles({30, 45, 10});
  ExpectNear(t.GetEulerAngles(), {30, 45, 10}, "euler");
  t.SetLocalEulerAngles({-30, 0, 0});
  ExpectNear(t.GetLocalEulerAngles(), {330, 0, 0}, "negative angles come back in [0, 360)");
}

}  // namespace
