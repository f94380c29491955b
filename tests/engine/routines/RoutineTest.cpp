#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Objects.h"
#include "engine/routines/FramePool.h"
#include "tests/fixtures/SceneTestContext.h"

namespace {

using namespace engine;
using testing_support::SceneTestContext;

/// Runs routines chosen by each test and writes what happens with the frame number.
class Runner : public Component {
 public:
  static constexpr const char* TypeName = "Runner";

  Routine WaitSeconds(float seconds) {
    Note("waiting");
    co_await Seconds(seconds);
    Note("resumed");
  }
  Routine Ticker() {
    for (;;) {
      Note("tick");
      co_await NextFrame();
    }
  }
  Routine Child(std::string name) {
    Note(name + " starts");
    co_await Frames(2);
    Note(name + " ends");
  }
  Routine Parent() {
    Note("parent starts");
    co_await Child("child");
    Note("parent resumes");
    co_await Child("second child");
    Note("parent ends");
  }
  Routine Named(std::string name, float seconds) {
    co_await Seconds(seconds);
    Note(name);
  }
  Routine WaitUntil(const bool* flag) {
    co_await Until([flag] { return *flag; });
    Note("condition met");
  }
  Routine StartsAnother() {
    StartRoutine(Child("inner"));
    Note("outer goes on");
    co_await NextFrame();
    Note("outer next frame");
  }
  Routine StopsItself() {
    Note("before stop");
    StopAllRoutines();
    co_await NextFrame();
    Note("never");
  }
  Routine DestroysItsObject() {
    Destroy(GetGameObject());
    Note("runs to its wait");
    co_await NextFrame();
    Note("never");
  }

  void Note(const std::string& what) { journal.push_back(what + " @" + std::to_string(Time::FrameCount())); }
  std::vector<std::string> journal;
};

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runner = &context.Create("Runner").AddComponent<Runner>();
    context.Start();
  }
  SceneTestContext context;
  Runner* runner = nullptr;
};

TEST_F(RoutineTest, SecondsResumesInTheFirstFrameAtOrAfterTheWait) {
  context.StepFrame();  // frame 1
  runner->StartRoutine(runner->WaitSeconds(0.25f));
  context.StepFrames(20);
  EXPECT_EQ(runner->journal, (std::vector<std::string>{"waiting @1", "resumed @16"})) << "0.25 s at 1/60 s is 15 frames";
}

TEST_F(RoutineTest, ZeroSecondsAndNextFrameResumeInTheFollowingFrame) {
  runner->StartRoutine(runner->WaitSeconds(0.0f));
  runner->StartRoutine(runner->Ticker());
  context.StepFrames(2);
  EXPECT_EQ(runner->journal, (std::vector<std::string>{"waiting @0", "tick @0", "resumed @1", "tick @1", "tick @2"}));
}

TEST_F(RoutineTest, AwaitingASubRoutineRunsItInsideAndResumesWhenItEnds) {
  runner->StartRoutine(runner->Parent());
  context.StepFrames(6);
  EXPECT_EQ(runner->journal, (std::vector<std::string>{"parent starts @0", "child starts @0", "child ends @2",
                                                        "parent resumes @2", "second child starts @2",
                                                        "second child ends @4", "parent ends @4"}));
}

TEST_F(RoutineTest, StoppingAParentStopsTheChildItAwaits) {
  const size_t before = FramePool::LiveBlocks();
  RoutineHandle parent = runner->StartRoutine(runner->Parent());
  context.StepFrame();
  EXPECT_EQ(FramePool::LiveBlocks(), before + 2);
  runner->StopRoutine(parent);
  EXPECT_FALSE(parent.IsRunning());
  EXPECT_EQ(FramePool::LiveBlocks(), before) << "both frames are freed at once";
  context.StepFrames(5);
  EXPECT_EQ(runner->journal.back(), "child starts @0");
}

TEST_F(RoutineTest, UntilIsTestedEachFrameFromTheNextOn) {
  bool flag = true;
  runner->StartRoutine(runner->WaitUntil(&flag));
  EXPECT_TRUE(runner->journal.empty()) << "never resumed in the frame it started waiting";
  context.StepFrame();
  EXPECT_EQ(runner->journal, (std::vector<std::string>{"condition met @1"}));
}

TEST_F(RoutineTest, ARoutineCanStartAnotherFromInside) {
  runner->StartRoutine(runner->StartsAnother());
  context.StepFrames(3);
  EXPECT_EQ(runner->journal, (std::vector<std::string>{"inner starts @0", "outer goes on @0", "outer next frame @1",
                                                        "inner ends @2"}));
  EXPECT_EQ(runner->RunningRoutineCount(), 0);
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutines) {
  runner->StartRoutine(runner->Ticker());
  context.StepFrame();
  runner->GetGameObject().SetActive(false);
  runner->GetGameObject().SetActive(true);
  context.StepFrames(2);
  EXPECT_EQ(runner->journal, (std::vector<std::string>{"tick @0", "tick @1"}));
  EXPECT_EQ(runner->RunningRoutineCount(), 0);
}

TEST_F(RoutineTest, DisablingTheComponentKeepsItsRoutines) {
  runner->StartRoutine(runner->Ticker());
  runner->SetEnabled(false);
  context.StepFrame();
  EXPECT_EQ(runner->RunningRoutineCount(), 1);
}

TEST_F(RoutineTest, DestroyingTheOwnerFromInsideARoutineEndsItAtItsNextWait) {
  const size_t before = FramePool::LiveBlocks();
  runner->StartRoutine(runner->DestroysItsObject());
  EXPECT_EQ(runner->journal, (std::vector<std::string>{"runs to its wait @0"}));
  EXPECT_EQ(FramePool::LiveBlocks(), before);
  EXPECT_EQ(context.GetEngine().GetRoutines().RunningCount(), 0u);
}

TEST_F(RoutineTest, ARoutineStoppingItselfGoesAtItsNextWait) {
  runner->StartRoutine(runner->StopsItself());
  context.StepFrames(2);
  EXPECT_EQ(runner->journal, (std::vector<std::string>{"before stop @0"}));
}

TEST_F(RoutineTest, AnInactiveObjectCannotStartRoutines) {
  runner->GetGameObject().SetActive(false);
  RoutineHandle handle = runner->StartRoutine(runner->Ticker());
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_TRUE(runner->journal.empty());
}

TEST_F(RoutineTest, WaitsLongerThanATurnOfTheTimeWheelResumeOnTime) {
  runner->StartRoutine(runner->Named("20 s", 20.0f));
  runner->StartRoutine(runner->Named("40 s", 40.0f));
  context.StepFrames(2500);
  EXPECT_EQ(runner->journal, (std::vector<std::string>{"20 s @1200", "40 s @2400"}));
}

TEST_F(RoutineTest, TimeWaitsOverInOneFrameResumeEarliestEndFirst) {
  context.StepFrame();  // frame 1
  runner->StartRoutine(runner->Named("later end", 0.51f));
  runner->StartRoutine(runner->Named("earlier end", 0.505f));
  runner->StartRoutine(runner->Named("same end, waited last", 0.505f));
  context.StepFrames(40);
  EXPECT_EQ(runner->journal, (std::vector<std::string>{"earlier end @32", "same end, waited last @32", "later end @32"}))
      << "all end between frames 31 and 32";
}

}  // namespace
