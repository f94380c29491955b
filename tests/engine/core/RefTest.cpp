#include <gtest/gtest.h>

#include "engine/core/Objects.h"
#include "tests/fixtures/SceneTestContext.h"

namespace {

using namespace engine;
using testing_support::SceneTestContext;

class Marker : public Component {
 public:
  static constexpr const char* TypeName = "Marker";
};

TEST(RefTest, HandlesReadAbsentFromTheDestroyCallOn) {
  SceneTestContext context;
  GameObject& object = context.Create("Thing");
  Marker& marker = object.AddComponent<Marker>();
  Ref<GameObject> objectRef(&object);
  Ref<Marker> markerRef(&marker);
  Ref<Transform> transformRef(&object.GetTransform());
  context.Start();
  Destroy(object);
  EXPECT_FALSE(objectRef);
  EXPECT_FALSE(markerRef) << "a component of a destroyed object is destroyed too";
  EXPECT_EQ(transformRef.Get(), nullptr);
  context.StepFrame();
  EXPECT_EQ(markerRef.Get(), nullptr);
}

TEST(RefTest, AReusedSlotDoesNotReviveAnOldHandle) {
  SceneTestContext context;
  context.Start();
  GameObject& first = context.Create("First");
  Ref<GameObject> stale(&first);
  Destroy(first);
  context.StepFrame();
  GameObject& second = context.Create("Second");
  EXPECT_EQ(stale.Get(), nullptr);
  EXPECT_EQ(Ref<GameObject>(&second).Get(), &second);
}

TEST(RefTest, EqualityComparesTargetsAndAllAbsentHandlesAreEqual) {
  SceneTestContext context;
  GameObject& a = context.Create("A");
  GameObject& b = context.Create("B");
  Ref<GameObject> ra(&a);
  Ref<GameObject> rb(&b);
  EXPECT_FALSE(ra == rb);
  EXPECT_TRUE(ra == Ref<GameObject>(&a));
  Destroy(a);
  Destroy(b);
  EXPECT_TRUE(ra == rb);
  EXPECT_TRUE(ra == nullptr);
  EXPECT_TRUE(ra.WasSet());
}

TEST(RefDeathTest, DereferencingAStaleHandleIsAContractViolation) {
  // Under an emulator the test program cannot start itself again; this one has no threads to fork away from.
  GTEST_FLAG_SET(death_test_style, *CRITLETS_EMULATOR ? "fast" : "threadsafe");
  EXPECT_DEBUG_DEATH(
      {
        SceneTestContext context;
        GameObject& object = context.Create("Gone");
        Ref<GameObject> ref(&object);
        Destroy(object);
        (void)ref->GetName();
      },
      "stale Ref");
}

}  // namespace
