#include <gtest/gtest.h>

#include "engine/core/Objects.h"
#include "engine/tween/TweenRunner.h"
#include "tests/fixtures/SceneTestContext.h"

namespace {

using namespace engine;
using testing_support::SceneTestContext;

TEST(TweenTest, MoveReachesItsEndAfterItsDurationAndCompletesOnce) {
  SceneTestContext context;
  Transform& t = context.Create("Mover").GetTransform();
  context.Start();
  int completions = 0;
  TweenHandle h = Tween::Move(t, {6, 0, 0}, 0.5f);
  Tween::OnComplete(h, [&] { ++completions; });
  context.StepFrames(15);
  EXPECT_NEAR(t.GetPosition().x, 3.0f, 1e-3f) << "halfway after 0.25 s";
  const int frames = context.UpdateUntil(60, [&] { return completions > 0; });
  EXPECT_EQ(frames, 15);
  EXPECT_FLOAT_EQ(t.GetPosition().x, 6.0f);
  context.StepFrames(5);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(Tween::IsActive(h));
}

TEST(TweenTest, EasingShapesTheCurveButNotTheEnds) {
  SceneTestContext context;
  Transform& t = context.Create("Grower").GetTransform();
  context.Start();
  t.SetLocalScale(glm::vec3(0));
  Tween::Scale(t, glm::vec3(2), 1.0f, Ease::OutQuad);
  context.StepFrames(30);
  EXPECT_NEAR(t.GetLocalScale().x, 1.5f, 1e-3f) << "out-quad at half time is 3/4 of the way";
  context.StepFrames(30);
  EXPECT_FLOAT_EQ(t.GetLocalScale().x, 2.0f);
}

TEST(TweenTest, ATweenDiesWithItsTargetWithoutCompleting) {
  SceneTestContext context;
  GameObject& target = context.Create("Target");
  context.Start();
  bool completed = false;
  float last = 0;
  TweenHandle h = Tween::Value(target, 0, 1, 0.5f, [&](float v) { last = v; });
  Tween::OnComplete(h, [&] { completed = true; });
  context.StepFrames(3);
  Destroy(target);
  context.StepFrames(40);
  EXPECT_FALSE(completed);
  EXPECT_LT(last, 0.2f);
  EXPECT_EQ(context.GetEngine().GetTweens().ActiveCount(), 0u);
}

TEST(TweenTest, KillStopsATweenOrFinishesItOnRequest) {
  SceneTestContext context;
  GameObject& target = context.Create("Target");
  context.Start();
  float a = 0;
  float b = 0;
  TweenHandle first = Tween::Value(target, 0, 10, 1, [&](float v) { a = v; });
  TweenHandle second = Tween::Value(target, 0, 10, 1, [&](float v) { b = v; });
  context.StepFrame();
  Tween::Kill(first);
  Tween::Kill(second, true);
  context.StepFrames(5);
  EXPECT_LT(a, 1.0f);
  EXPECT_FLOAT_EQ(b, 10.0f);
}

}  // namespace
