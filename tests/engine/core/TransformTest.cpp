#include <gtest/gtest.h>

#include "engine/core/Objects.h"
#include "engine/math/Math.h"
#include "tests/fixtures/SceneTestContext.h"
#include "tests/fixtures/TableCases.h"

namespace {

using namespace engine;
using testing_support::PrintTo;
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

TEST(TransformTest, AReadWorldPlacementFollowsLaterChangesUpTheTree) {
  SceneTestContext context;
  Transform& root = context.Create("Root").GetTransform();
  Transform& arm = context.Create("Arm", &root).GetTransform();
  Transform& hand = context.Create("Hand", &arm).GetTransform();
  hand.SetLocalPosition({0, 0, 1});
  ExpectNear(hand.GetPosition(), {0, 0, 1}, "read once: the cache is filled");
  root.SetPosition({5, 0, 0});
  ExpectNear(hand.GetPosition(), {5, 0, 1}, "a grandparent's move");
  arm.SetLocalRotation(math::Euler(0, 90, 0));
  ExpectNear(hand.GetPosition(), {6, 0, 0}, "a parent's turn");
  EXPECT_NEAR(hand.GetRotation().y, math::Euler(0, 90, 0).y, 1e-6f);
  root.SetLocalScale({2, 2, 2});
  ExpectNear(hand.GetPosition(), {7, 0, 0}, "a grandparent's scale");
  ExpectNear(hand.GetLossyScale(), {2, 2, 2}, "scale");
}

// Each setter, given the placement a parent holds or another one.
struct SetAgainCase {
  const char* name;
  void (*set)(Transform& parent, bool other);
};

void SetPosition(Transform& parent, bool other) { parent.SetPosition({1, 2, other ? 3.5f : 3.0f}); }
void SetSignedZero(Transform& parent, bool other) { parent.SetLocalPosition({other ? -0.0f : 0.0f, 2, 3}); }
void SetRotation(Transform& parent, bool other) { parent.SetRotation(math::Euler(0, other ? 31.0f : 30.0f, 0)); }
void SetScale(Transform& parent, bool other) { parent.SetLocalScale({1, 1, other ? 2.0f : 1.0f}); }

class SetAgain : public ::testing::TestWithParam<SetAgainCase> {};

TEST_P(SetAgain, TheVeryBitsItHoldsCountNoChangeAndAnythingElseMovesTheChildToo) {
  SceneTestContext context;
  Transform& parent = context.Create("Parent").GetTransform();
  Transform& child = context.Create("Child", &parent).GetTransform();
  parent.SetRotation(math::Euler(0, 30, 0));
  GetParam().set(parent, false);
  child.SetLocalPosition({0, 0, 1});
  const glm::vec3 before = child.GetPosition();
  const uint32_t parentChanges = parent.ChangeCount();
  const uint32_t childChanges = child.ChangeCount();
  GetParam().set(parent, false);
  EXPECT_EQ(parent.ChangeCount(), parentChanges) << "set to the bits it holds";
  EXPECT_EQ(child.ChangeCount(), childChanges);
  EXPECT_TRUE(math::SameBits(child.GetPosition(), before));
  GetParam().set(parent, true);
  EXPECT_NE(parent.ChangeCount(), parentChanges) << "equal is not enough: -0 is not 0";
  EXPECT_NE(child.ChangeCount(), childChanges) << "the child's world placement moves with its parent";
  EXPECT_TRUE(math::SameBits(child.GetPosition(), parent.TransformPoint({0, 0, 1}))) << "read again after the change";
}

const SetAgainCase kSetAgain[] = {
    {"Position", SetPosition},
    {"SignedZero", SetSignedZero},
    {"Rotation", SetRotation},
    {"Scale", SetScale},
};
INSTANTIATE_TEST_SUITE_P(Cases, SetAgain, ::testing::ValuesIn(kSetAgain), testing_support::CaseName);

}  // namespace
