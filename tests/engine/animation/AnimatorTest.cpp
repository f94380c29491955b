/*
 * Steps an animator frame by frame through small hand-made clip sets and checks which clip plays
 * and how far it has got. Triggers and bools are parameters of the animator, while the clip set
 * says which clip answers them, so either can change without the other. A clip started by a
 * trigger plays out before the bools choose again, and a set swapped in takes up the parameters as
 * they stand. The last test covers what is registered for content to use.
 */
#include "engine/animation/Animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/AnimationComponents.h"
#include "engine/core/Objects.h"
#include "tests/fixtures/SceneTestContext.h"

namespace {

using namespace engine;
using testing_support::SceneTestContext;

// At 1/60 s a frame: attack lasts 30 frames, die 48, idle wraps every 60.
AnimationSet CritletSet() {
  // As the tests show, a clip gives its name, its length in seconds, whether it loops, the trigger
  // and the bool that select it, and whether it holds its last frame.
  AnimationSet set;
  set.clips = {
      {"idle", 1.0f, true, "", "", false},
      {"run", 0.6f, true, "", "isRunning", false},
      {"attack", 0.5f, false, "Attack", "", false},
      {"die", 0.8f, false, "Die", "", true},
  };
  set.defaultClip = "idle";
  return set;
}

// Names no default clip and answers no trigger. "sit", which has no condition, is what plays when
// "isRunning" is false.
AnimationSet RideSet() {
  AnimationSet set;
  set.clips = {
      {"sit", 2.0f, true, "", "", false},
      {"pedal", 0.4f, true, "", "isRunning", false},
  };
  return set;
}

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    animator = &context.Create("Sparky").AddComponent<Animator>();
    animator->SetController(&critlet);
    context.Start();
  }
  // Members are destroyed in reverse order, so the sets must stay declared above `context`: the
  // animators in it point to them until it is gone.
  AnimationSet critlet = CritletSet();  // assets outlive the scene, as the content library's do
  AnimationSet ride = RideSet();
  SceneTestContext context;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, WithoutAControllerThereIsNoClip) {
  // This animator never gets a set, so each getter has to answer without a clip: null, an empty
  // name or 0.
  Animator& bare = context.Create("Bare").AddComponent<Animator>();
  bare.SetTrigger("Attack");
  context.StepFrames(3);
  EXPECT_EQ(bare.GetCurrentClip(), nullptr);
  EXPECT_EQ(bare.GetCurrentClipName(), "");
  EXPECT_EQ(bare.GetCurrentClipLength(), 0.0f);
  EXPECT_EQ(bare.GetNormalizedTime(), 0.0f);
  EXPECT_EQ(bare.TriggerLog().size(), 1u) << "triggers are recorded all the same";
}

struct ReturnCase {
  const char* name;
  bool running;          // "isRunning" while the attack plays
  const char* returnTo;  // the clip after the attack
};

// Adds the parameter to the existing fixture, so these cases start from the same animator as the
// plain tests.
class AttackReturns : public AnimatorTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(AttackReturns, ATriggerStartsItsClipAtOnceAndHandsBackAfterItsLength) {
  animator->SetBool("isRunning", GetParam().running);
  context.StepFrames(10);
  // No frame is stepped between this call and the checks, so the switch and the taking of the
  // trigger must happen inside the call.
  animator->SetTrigger("Attack");
  EXPECT_EQ(animator->GetCurrentClipName(), "attack") << "at once, not next frame";
  EXPECT_FLOAT_EQ(animator->GetCurrentClipLength(), 0.5f);
  EXPECT_FALSE(animator->IsTriggerSet("Attack")) << "the clip took the trigger";
  // The result is the number of frames stepped until the clip changed. The limit of 120 ends the
  // wait if the attack never hands back.
  const int frames = context.UpdateUntil(120, [&] { return animator->GetCurrentClipName() != "attack"; });
  EXPECT_EQ(frames, 30) << "0.5 s at 1/60 s";
  EXPECT_EQ(animator->GetCurrentClipName(), GetParam().returnTo);
  EXPECT_EQ(animator->GetNormalizedTime(), 0.0f) << "the clip handed back to starts from its beginning";
}

const ReturnCase kReturns[] = {
    {"Standing", false, "idle"},
    {"Running", true, "run"},
};

INSTANTIATE_TEST_SUITE_P(Cases, AttackReturns, ::testing::ValuesIn(kReturns),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(AnimatorTest, ABoolSelectsItsClipButDoesNotCutATriggeredOneShort) {
  EXPECT_EQ(animator->GetCurrentClipName(), "idle");
  animator->SetBool("isRunning", true);
  EXPECT_EQ(animator->GetCurrentClipName(), "run");
  animator->SetTrigger("Attack");
  // The bool was true when the attack began and is false when it ends. Landing on "idle" shows
  // that the clip to return to is not remembered at the start.
  animator->SetBool("isRunning", false);
  EXPECT_EQ(animator->GetCurrentClipName(), "attack");
  context.StepFrames(30);
  EXPECT_EQ(animator->GetCurrentClipName(), "idle") << "the bool read when the attack ended";
}

TEST_F(AnimatorTest, ADyingClipHoldsItsLastFrame) {
  animator->SetTrigger("Die");
  // The clip is over after 48 frames, so it has long been holding when the bool changes. Neither
  // time nor a bool leads out of it.
  context.StepFrames(200);
  animator->SetBool("isRunning", true);
  EXPECT_EQ(animator->GetCurrentClipName(), "die");
  EXPECT_EQ(animator->GetNormalizedTime(), 1.0f);
}

TEST_F(AnimatorTest, ClipTimeAdvancesByFrameTimeTimesSpeed) {
  context.StepFrames(6);
  EXPECT_NEAR(animator->GetNormalizedTime(), 0.1f, 1e-5f) << "6 frames into a 1 s clip";
  // 6 + 69 frames are 75, or 1.25 s: the looping clip is a quarter into its second round.
  context.StepFrames(69);
  EXPECT_NEAR(animator->GetNormalizedTime(), 0.25f, 1e-5f) << "a looping clip wraps round after 60 frames";

  animator->speed = 2;
  animator->SetTrigger("Attack");
  // At double speed the 0.5 s clip needs 0.25 s, which is 15 frames.
  EXPECT_EQ(context.UpdateUntil(120, [&] { return animator->GetCurrentClipName() != "attack"; }), 15);
}

TEST_F(AnimatorTest, SwappingTheSetKeepsTheParameters) {
  animator->SetBool("isRunning", true);
  animator->SetFloat("blend", 0.5f);
  // The bool is not set again after the swap: the new set's clip is chosen at once from the values
  // the animator already holds.
  animator->SetController(&ride);
  EXPECT_EQ(animator->GetCurrentClipName(), "pedal") << "the ride's clip for the same bool";
  EXPECT_TRUE(animator->GetBool("isRunning"));
  EXPECT_EQ(animator->GetFloat("blend"), 0.5f);
  animator->SetBool("isRunning", false);
  EXPECT_EQ(animator->GetCurrentClipName(), "sit");

  animator->SetTrigger("Attack");
  // An unanswered trigger stays set, and SetController looks at it again with the new set, without
  // a frame in between.
  EXPECT_TRUE(animator->IsTriggerSet("Attack")) << "no ride clip answers it: it waits";
  animator->SetController(&critlet);
  EXPECT_EQ(animator->GetCurrentClipName(), "attack") << "the walking set takes the waiting trigger";
}

TEST_F(AnimatorTest, ClipLengthIsReportedForLayerZeroOnly) {
  EXPECT_FLOAT_EQ(animator->GetCurrentClipLength(0), 1.0f);
  animator->SetBool("isRunning", true);
  EXPECT_FLOAT_EQ(animator->GetCurrentClipLength(), 0.6f);
  // Another layer gives 0 instead of the length of the clip that is playing.
  EXPECT_EQ(animator->GetCurrentClipLength(1), 0.0f);
}

TEST_F(AnimatorTest, TheTriggerLogRecordsEveryTriggerWithItsFrame) {
  animator->SetTrigger("Attack");
  context.StepFrames(4);
  // No clip in this set answers "Idle", so the trigger stays pending until the reset takes it
  // back. The log keeps the entry all the same: it records calls, not what came of them.
  animator->SetTrigger("Idle");
  animator->ResetTrigger("Idle");
  context.StepFrame();
  animator->SetTrigger("Attack");
  ASSERT_EQ(animator->TriggerLog().size(), 3u);
  EXPECT_EQ(animator->TriggerLog()[0].name, "Attack");
  EXPECT_EQ(animator->TriggerLog()[0].frame, 0u) << "set before the first frame";
  EXPECT_EQ(animator->TriggerLog()[1].name, "Idle");
  EXPECT_EQ(animator->TriggerLog()[1].frame, 4u);
  EXPECT_EQ(animator->TriggerLog()[2].frame, 5u);
  EXPECT_FALSE(animator->IsTriggerSet("Idle"));
}

TEST_F(AnimatorTest, ACopyKeepsItsSetAndSpeedAndStartsItsOwnClip) {
  GameObject& original = context.CreateTemplate("Enemy");
  Animator& templateAnimator = original.AddComponent<Animator>();
  // Only the asset pointer is set, so the copy has to pick its first clip by itself, with no call
  // to SetController.
  templateAnimator.controller.asset = &critlet;  // as content sets it, without SetController
  templateAnimator.speed = 1.5f;
  Animator& copy = *Instantiate(original).GetComponent<Animator>();
  EXPECT_EQ(copy.GetController(), &critlet);
  EXPECT_EQ(copy.speed, 1.5f);
  EXPECT_EQ(copy.GetCurrentClipName(), "idle");
  copy.SetTrigger("Attack");
  // `animator` is the fixture's own, which shares the set with the copy and must not react to the
  // copy's trigger.
  EXPECT_EQ(animator->GetCurrentClipName(), "idle") << "parameters are per animator";
}

/// Stands in for the content loader's asset registry.
struct AssetNames {
  // The registration function is a template over the registry it is given, so a type with a
  // matching `Add` is enough to collect the names.
  template <class T>
  void Add() {
    names.emplace_back(T::TypeName);
  }
  std::vector<std::string> names;
};

TEST(AnimationRegistration, RegistersTheAnimatorAndItsContentFields) {
  ComponentRegistry registry;
  RegisterAnimationComponents(registry);
  const ComponentType* type = registry.Find("Animator");
  ASSERT_NE(type, nullptr);
  std::vector<std::string> fields;
  for (const FieldInfo& field : type->fields) fields.push_back(field.name);
  // Compares the whole list in order, so a field added to or dropped from the registration fails
  // here.
  EXPECT_EQ(fields, (std::vector<std::string>{"controller", "speed"}));
  // Clip time moves on in the late pass of a frame, and the animator has no part in the ordinary
  // update.
  EXPECT_TRUE(type->hasLateUpdate);
  EXPECT_FALSE(type->hasUpdate);

  AssetNames assets;
  RegisterAnimationAssets(assets);
  EXPECT_EQ(assets.names, (std::vector<std::string>{"AnimationSet"}));
}

}  // namespace
