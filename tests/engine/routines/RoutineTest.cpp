/*
 * Checks when coroutine routines run, wait, resume and stop. Each test starts routines on a Runner
 * component, steps frames, and compares the Runner's journal, in which each note ends with its
 * frame number. A routine runs inside StartRoutine up to its first wait, so notes can appear
 * before any frame is stepped. Some tests also count live frame blocks or running routines, to
 * show that stopped ones are really gone.
 */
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
  // The name is taken by value because the coroutine's frame then owns it; a reference to a
  // temporary would dangle after the first wait.
  Routine Child(std::string name) {
    Note(name + " starts");
    co_await Frames(2);
    Note(name + " ends");
  }
  Routine Parent() {
    Note("parent starts");
    // Awaiting runs the child as part of this routine, without StartRoutine, and the parent
    // resumes in the very frame the child ends.
    co_await Child("child");
    Note("parent resumes");
    co_await Child("second child");
    Note("parent ends");
  }
  Routine Named(std::string name, float seconds) {
    co_await Seconds(seconds);
    Note(name);
  }
  // The flag is read through the pointer at each test, so it must outlive the wait.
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
    // A running routine is not cut off in mid-step: the code up to the next co_await still runs,
    // and nothing after it.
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

  Routine Tagged(std::string name) {
    for (;;) {
      Note(name);
      co_await NextFrame();
    }
  }
  Routine StartsItsStopper() {
    // This wait lets StartRoutine return, so the test can store the handle in outer before
    // StopsItsStarter uses it.
    co_await NextFrame();
    StartRoutine(StopsItsStarter());
    Note("outer runs to its wait");
    co_await NextFrame();
    Note("never");
  }
  Routine StopsItsStarter() {
    Note("inner stops outer");
    StopRoutine(outer);
    co_await NextFrame();
    Note("inner goes on");
  }

  void Note(const std::string& what) { journal.push_back(what + " @" + std::to_string(Time::FrameCount())); }
  /// The notes written in one frame, in order.
  std::vector<std::string> NotesOf(uint64_t frame) const {
    // The space and @ belong to the suffix, so frame 2 does not also match a note from frame 12.
    const std::string suffix = " @" + std::to_string(frame);
    std::vector<std::string> notes;
    for (const std::string& note : journal) {
      if (note.size() >= suffix.size() && note.compare(note.size() - suffix.size(), suffix.size(), suffix) == 0) {
        notes.push_back(note);
      }
    }
    return notes;
  }
  std::vector<std::string> journal;
  RoutineHandle outer;  // for StopsItsStarter
};

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The scene owns the component; this pointer is good only as long as its object lives.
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
  // The wait starts in frame 1, and 0.25 · 60 = 15 frames later is frame 16.
  EXPECT_EQ(runner->journal, (std::vector<std::string>{"waiting @1", "resumed @16"})) << "0.25 s at 1/60 s is 15 frames";
}

TEST_F(RoutineTest, ZeroSecondsAndNextFrameResumeInTheFollowingFrame) {
  runner->StartRoutine(runner->WaitSeconds(0.0f));
  runner->StartRoutine(runner->Ticker());
  context.StepFrames(2);
  // A wait of zero seconds still gives up the rest of the current frame, so its second note
  // carries frame 1 and not 0.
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
  // Two blocks: one for the parent's coroutine frame and one for the child it is awaiting.
  EXPECT_EQ(FramePool::LiveBlocks(), before + 2);
  runner->StopRoutine(parent);
  EXPECT_FALSE(parent.IsRunning());
  EXPECT_EQ(FramePool::LiveBlocks(), before) << "both frames are freed at once";
  context.StepFrames(5);
  EXPECT_EQ(runner->journal.back(), "child starts @0");
}

TEST_F(RoutineTest, UntilIsTestedEachFrameFromTheNextOn) {
  // The condition holds from the start, so only the rule that a wait lasts at least until the next
  // frame can delay the note.
  bool flag = true;
  runner->StartRoutine(runner->WaitUntil(&flag));
  EXPECT_TRUE(runner->journal.empty()) << "never resumed in the frame it started waiting";
  context.StepFrame();
  EXPECT_EQ(runner->journal, (std::vector<std::string>{"condition met @1"}));
}

TEST_F(RoutineTest, ARoutineCanStartAnotherFromInside) {
  runner->StartRoutine(runner->StartsAnother());
  context.StepFrames(3);
  // The inner routine runs to its first wait inside StartRoutine, so its note comes before the
  // outer one goes on.
  EXPECT_EQ(runner->journal, (std::vector<std::string>{"inner starts @0", "outer goes on @0", "outer next frame @1",
                                                        "inner ends @2"}));
  EXPECT_EQ(runner->RunningRoutineCount(), 0);
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutines) {
  runner->StartRoutine(runner->Ticker());
  context.StepFrame();
  runner->GetGameObject().SetActive(false);
  // Activating the object again does not bring stopped routines back, so no tick follows frame 1.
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
  // The journal is read before any frame is stepped: the object is marked as destroyed, but the
  // runner can still be reached.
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
  // Calling Ticker only creates the routine. Its body would note a tick before waiting, so the
  // empty journal shows that it was never begun.
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_TRUE(runner->journal.empty());
}

TEST_F(RoutineTest, WaitsLongerThanATurnOfTheTimeWheelResumeOnTime) {
  runner->StartRoutine(runner->Named("20 s", 20.0f));
  runner->StartRoutine(runner->Named("40 s", 40.0f));
  // At 60 frames a second the waits end at 20 · 60 = 1200 and 40 · 60 = 2400, both within the 2500
  // frames stepped.
  context.StepFrames(2500);
  EXPECT_EQ(runner->journal, (std::vector<std::string>{"20 s @1200", "40 s @2400"}));
}

TEST_F(RoutineTest, TimeWaitsOverInOneFrameResumeEarliestEndFirst) {
  context.StepFrame();  // frame 1
  // Counted in frames from frame 1, this wait ends at 31.6 and the other two at 31.3, so all are
  // due in frame 32. The later one is started first to show that the end time decides, and the
  // order of waiting only breaks ties.
  runner->StartRoutine(runner->Named("later end", 0.51f));
  runner->StartRoutine(runner->Named("earlier end", 0.505f));
  runner->StartRoutine(runner->Named("same end, waited last", 0.505f));
  context.StepFrames(40);
  EXPECT_EQ(runner->journal, (std::vector<std::string>{"earlier end @32", "same end, waited last @32", "later end @32"}))
      << "all end between frames 31 and 32";
}

TEST_F(RoutineTest, FrameWaitsKeepTheOrderTheyFirstWaitedInThroughStopsAndNewcomers) {
  std::vector<RoutineHandle> handles;
  for (int i = 0; i < 40; ++i) handles.push_back(runner->StartRoutine(runner->Tagged("r" + std::to_string(i))));
  context.StepFrame();  // frame 1
  for (int i = 0; i < 40; ++i) {
    // Survivors from the start, middle and end of the list show that closing the gaps keeps their
    // order.
    if (i != 5 && i != 17 && i != 39) runner->StopRoutine(handles[static_cast<size_t>(i)]);
  }
  runner->StartRoutine(runner->Tagged("late"));
  context.StepFrames(3);  // frames 2 to 4; the stopped ones' places are reclaimed after frame 2
  runner->StartRoutine(runner->Tagged("last"));
  context.StepFrame();
  EXPECT_EQ(runner->NotesOf(2), (std::vector<std::string>{"r5 @2", "r17 @2", "r39 @2", "late @2"}));
  EXPECT_EQ(runner->NotesOf(5), (std::vector<std::string>{"r5 @5", "r17 @5", "r39 @5", "late @5", "last @5"}));
  EXPECT_EQ(runner->RunningRoutineCount(), 5);
}

TEST_F(RoutineTest, ARoutineStoppedByOneItStartedGoesAtItsWait) {
  runner->outer = runner->StartRoutine(runner->StartsItsStopper());
  context.StepFrames(3);
  // In frame 1 the outer routine starts the inner one, which stops it while it is still on the
  // call stack. It therefore finishes its step, writes its note and goes at its wait, while the
  // inner one lives on into frame 2.
  EXPECT_EQ(runner->journal, (std::vector<std::string>{"inner stops outer @1", "outer runs to its wait @1",
                                                        "inner goes on @2"}));
  EXPECT_FALSE(runner->outer.IsRunning());
  EXPECT_EQ(runner->RunningRoutineCount(), 0);
}

}  // namespace
