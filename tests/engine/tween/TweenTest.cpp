/*
 * Steps a scene frame by frame, at 60 frames a second, and checks tweens for their values over
 * time, their completion, their end on request or with their target, and when a newly made one
 * first moves. A table test compares the engine's easings with the curves of the tweeny library.
 * Callbacks write into locals captured by reference, and the tests read those after stepping the
 * scene.
 */
#include <gtest/gtest.h>
#include <tweeny/tweeny.h>

#include <ostream>
#include <vector>

#include "engine/core/Objects.h"
#include "engine/tween/TweenRunner.h"
#include "tests/fixtures/SceneTestContext.h"
#include "tests/fixtures/TableCases.h"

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
  // Half a second is 30 frames. After 15 of them the mover is halfway from 0 to 6, and the wait
  // below must report the other 15.
  context.StepFrames(15);
  EXPECT_NEAR(t.GetPosition().x, 3.0f, 1e-3f) << "halfway after 0.25 s";
  const int frames = context.UpdateUntil(60, [&] { return completions > 0; });
  EXPECT_EQ(frames, 15);
  EXPECT_FLOAT_EQ(t.GetPosition().x, 6.0f);
  // More frames after the end would expose a completion callback that fires again.
  context.StepFrames(5);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(Tween::IsActive(h));
}

TEST(TweenTest, EasingShapesTheCurveButNotTheEnds) {
  SceneTestContext context;
  Transform& t = context.Create("Grower").GetTransform();
  context.Start();
  // Set before the tween is made, so the scale grows from 0. Out-quad at half time gives 1 - (1 -
  // 0.5)^2 = 0.75, and 0.75 of 2 is 1.5.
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
  // The tween needs 30 frames and has had 3, which put its value near 0.1. Forty more would finish
  // it if it had outlived its target.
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
  // With true, the tween jumps to its end value, so b reads 10 after a single frame; the first,
  // killed without it, stays near 0.17.
  Tween::Kill(second, true);
  context.StepFrames(5);
  EXPECT_LT(a, 1.0f);
  EXPECT_FLOAT_EQ(b, 10.0f);
}

/// Each easing against the curve library's own tween of the same curve, frame by frame.
struct EaseCase {
  const char* name;
  Ease ease;
  tweeny::tween<float> curve;
};
using testing_support::PrintTo;

// A length of 1000 makes the library count in thousandths of the whole, whatever the engine
// tween's duration in seconds: a progress of 1/60 falls on step 16 and not on 16.67.
template <class Easing>
tweeny::tween<float> Curve(Easing easing) {
  return tweeny::from(0.0f).to(1.0f).during(1000).via(easing);
}

class TweenEaseTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(TweenEaseTest, EveryFrameMatchesTheCurveLibrary) {
  SceneTestContext context;
  GameObject& holder = context.Create("Holder");
  context.Start();
  std::vector<float> values;
  Tween::Value(holder, 0, 1, 0.75f, [&](float v) { values.push_back(v); }, GetParam().ease);
  // 0.75 s is 45 frames; the 5 extra ones show that the callback stops with the tween.
  context.StepFrames(50);
  ASSERT_EQ(values.size(), 45u) << "0.75 s at 1/60 s";
  // A copy is needed because seek moves the tween, while the parameter is const.
  tweeny::tween<float> curve = GetParam().curve;
  // Element 0 is the value after the first frame, hence frame + 1: its progress is 1/60/0.75,
  // about 0.022. The last element is left to the check below, which wants exactly 1.
  for (std::size_t frame = 0; frame + 1 < values.size(); ++frame) {
    const float progress = static_cast<float>(static_cast<double>(frame + 1) / 60.0 / 0.75);
    EXPECT_EQ(values[frame], curve.seek(progress)) << "frame " << frame + 1;
  }
  EXPECT_EQ(values.back(), 1.0f) << "the last frame lands on the end";
}

// InBack dips below 0, and OutBack and OutElastic pass 1 on the way, so clamping the eased value
// to that range would break these cases.
INSTANTIATE_TEST_SUITE_P(
    Eases, TweenEaseTest,
    ::testing::Values(EaseCase{"Linear", Ease::Linear, Curve(tweeny::easing::linear)},
                      EaseCase{"InQuad", Ease::InQuad, Curve(tweeny::easing::quadraticIn)},
                      EaseCase{"OutQuad", Ease::OutQuad, Curve(tweeny::easing::quadraticOut)},
                      EaseCase{"InOutQuad", Ease::InOutQuad, Curve(tweeny::easing::quadraticInOut)},
                      EaseCase{"InCubic", Ease::InCubic, Curve(tweeny::easing::cubicIn)},
                      EaseCase{"OutCubic", Ease::OutCubic, Curve(tweeny::easing::cubicOut)},
                      EaseCase{"InOutCubic", Ease::InOutCubic, Curve(tweeny::easing::cubicInOut)},
                      EaseCase{"InSine", Ease::InSine, Curve(tweeny::easing::sinusoidalIn)},
                      EaseCase{"OutSine", Ease::OutSine, Curve(tweeny::easing::sinusoidalOut)},
                      EaseCase{"InOutSine", Ease::InOutSine, Curve(tweeny::easing::sinusoidalInOut)},
                      EaseCase{"InBack", Ease::InBack, Curve(tweeny::easing::backIn)},
                      EaseCase{"OutBack", Ease::OutBack, Curve(tweeny::easing::backOut)},
                      EaseCase{"OutBounce", Ease::OutBounce, Curve(tweeny::easing::bounceOut)},
                      EaseCase{"OutElastic", Ease::OutElastic, Curve(tweeny::easing::elasticOut)}),
    testing_support::CaseName);

TEST(TweenTest, ATweenStartedByAnotherTweensCallbackStartsNextFrame) {
  SceneTestContext context;
  GameObject& holder = context.Create("Holder");
  context.Start();
  std::vector<float> second;
  // The outer tween lasts one frame, so its callback runs once: it starts the inner tween and then
  // adds -1. An inner tween stepped in that same frame would add a second element.
  Tween::Value(holder, 0, 1, 1.0f / 60.0f, [&](float) {
    if (second.empty()) Tween::Value(holder, 0, 10, 1.0f, [&](float v) { second.push_back(v); });
    second.push_back(-1);
  });
  context.StepFrame();
  EXPECT_EQ(second, std::vector<float>{-1}) << "not stepped in the frame it was made";
  context.StepFrame();
  ASSERT_EQ(second.size(), 2u);
  EXPECT_NEAR(second[1], 0.16f, 1e-5f) << "one frame of a second: 16 thousandths, as the curve library counts";
}

}  // namespace
