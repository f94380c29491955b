/*
 * Writes down the lifecycle steps that components receive and compares them, in order, with exact
 * lists. Recorders append "object.step" entries to a journal owned by the fixture, while small
 * helper components spawn, destroy, hide or keep objects from inside a step. Most tests build
 * their objects first, start the context, and clear the journal when the set-up entries are not of
 * interest; then they step frames and compare. Because whole lists are compared, a step that comes
 * twice or should not come at all fails a test just as a missing one does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Objects.h"
#include "tests/fixtures/SceneTestContext.h"
#include "tests/fixtures/TableCases.h"

namespace {

using namespace engine;
using testing_support::SceneTestContext;

using Journal = std::vector<std::string>;

/// Writes every lifecycle step it receives into a journal, prefixed with its object's name.
class Recorder : public Component {
 public:
  static constexpr const char* TypeName = "Recorder";
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
  void OnApplicationQuit() override { Note("Quit"); }

  static inline Journal* defaultJournal = nullptr;  // set by the fixture: Awake runs inside AddComponent
  // Copied when the recorder is built, so resetting the shared default later does not stop a
  // living recorder from writing.
  Journal* journal = defaultJournal;

 private:
  void Note(const char* step) {
    if (journal) journal->push_back(GetName() + "." + step);
  }
};

/// Creates a recorded object during its first Update.
class SpawnOnUpdate : public Component {
 public:
  static constexpr const char* TypeName = "SpawnOnUpdate";
  void Update() override {
    // Spawns once, so the frame after the spawning one shows the child's steps and nothing else.
    if (spawned) return;
    spawned = true;
    GameObject& child = GameObject::Create("Child");
    // The child's Awake and OnEnable are in the journal before AddComponent returns, which is why
    // "spawned" comes after them.
    child.AddComponent<Recorder>().journal = journal;
    journal->push_back("spawned");
  }
  Journal* journal = nullptr;
  bool spawned = false;
};

/// Destroys a target during Update, once.
class DestroyOnUpdate : public Component {
 public:
  static constexpr const char* TypeName = "DestroyOnUpdate";
  void Update() override {
    // After the Destroy call the reference reads as null, so later updates do nothing without
    // needing a flag.
    if (GameObject* t = target.Get()) {
      Destroy(*t);
      // Asks the reference again straight after Destroy, to record whether the object is already
      // gone for lookups although its last steps have yet to run.
      journal->push_back(target.Get() ? "still there" : "absent at once");
    }
  }
  Ref<GameObject> target;
  Journal* journal = nullptr;
};

/// Hides its own object during set-up, as an island does.
class HideInAwake : public Component {
 public:
  static constexpr const char* TypeName = "HideInAwake";
  void Awake() override { GetGameObject().SetActive(false); }
};

/// Keeps its own object through scene loads during set-up, as a run-wide timer does.
class KeepInAwake : public Component {
 public:
  static constexpr const char* TypeName = "KeepInAwake";
  void Awake() override { DontDestroyOnLoad(GetGameObject()); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { Recorder::defaultJournal = &journal; }
  // The static pointer outlives the fixture and must not lead to a journal that is about to be
  // destroyed. Recorders still alive keep their own copy and can write during the context's
  // teardown.
  void TearDown() override { Recorder::defaultJournal = nullptr; }
  Recorder& Recorded(const std::string& name, Transform* parent = nullptr) {
    GameObject& object = context.Create(name, parent);
    Recorder& recorder = object.AddComponent<Recorder>();
    recorder.journal = &journal;
    return recorder;
  }
  Journal journal;  // before the context: teardown still writes OnDisable and OnDestroy
  SceneTestContext context;
};

// Awake and OnEnable come as a pair for each object, in creation order, and the Start calls form a
// second round. A Start can therefore count on the other objects having been set up.
TEST_F(LifecycleTest, EverySetUpRunsBeforeAnyStart) {
  Recorded("A");
  Recorded("B");
  context.Start();
  EXPECT_EQ(journal, (Journal{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "A.Start", "B.Start"}));
}

TEST_F(LifecycleTest, FrameRunsUpdateThenLateUpdate) {
  Recorded("A");
  context.Start();
  // Drops Awake, OnEnable and Start, which context.Start() has already caused, so that the frame's
  // own steps remain.
  journal.clear();
  context.StepFrame();
  EXPECT_EQ(journal, (Journal{"A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateIsSetUpAtOnceAndStartedBeforeItsFirstUpdate) {
  GameObject& spawner = context.Create("Spawner");
  spawner.AddComponent<SpawnOnUpdate>().journal = &journal;
  // Leaves the journal empty, since the spawner has no recorder; the entries checked first all
  // come from the frame in which the child is made.
  context.Start();
  context.StepFrame();
  EXPECT_EQ(journal, (Journal{"Child.Awake", "Child.OnEnable", "spawned"}))
      << "set-up at once; no steps in the frame it was created";
  journal.clear();
  context.StepFrame();
  EXPECT_EQ(journal, (Journal{"Child.Start", "Child.Update", "Child.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentsAndInactiveObjectsGetNoUpdate) {
  Recorder& disabled = Recorded("Disabled");
  disabled.SetEnabled(false);
  Recorder& hidden = Recorded("Hidden");
  hidden.GetGameObject().SetActive(false);
  // The inner call runs first, so the parent exists before its child. Hiding the parent below must
  // silence the child too, although the child itself was not switched off.
  Recorded("Child", &Recorded("Parent").GetTransform());
  context.GetScene().FindByPath("/Parent")->SetActive(false);
  context.Start();
  context.StepFrames(3);
  // Hidden, Parent and Child do not even get Awake: set-up waits for an active object, whereas a
  // disabled component on an active object is awakened.
  EXPECT_EQ(journal, (Journal{"Disabled.Awake"})) << "a disabled component is set up but never started or updated";
}

TEST_F(LifecycleTest, EnablingLaterStartsBeforeTheFirstUpdate) {
  Recorder& late = Recorded("Late");
  late.SetEnabled(false);
  context.Start();
  // A frame with the component still disabled, which must add nothing between Awake and OnEnable.
  context.StepFrame();
  late.SetEnabled(true);
  context.StepFrame();
  EXPECT_EQ(journal, (Journal{"Late.Awake", "Late.OnEnable", "Late.Start", "Late.Update", "Late.LateUpdate"}));
}

TEST_F(LifecycleTest, ActivatingAnObjectSetsItUpOnceAndDeactivatingDisablesIt) {
  Recorder& r = Recorded("Box");
  r.GetGameObject().SetActive(false);
  context.Start();
  r.GetGameObject().SetActive(true);
  r.GetGameObject().SetActive(false);
  r.GetGameObject().SetActive(true);
  // No frame is stepped here, so the entries after the start come from the SetActive calls
  // themselves. The second activation brings OnEnable but no second Awake, and Start is still
  // outstanding.
  EXPECT_EQ(journal, (Journal{"Box.Awake", "Box.OnEnable", "Box.OnDisable", "Box.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyIsAbsentAtOnceAndRunsOnDisableThenOnDestroyAtTheEndOfTheFrame) {
  Recorder& victim = Recorded("Victim");
  GameObject& killer = context.Create("Killer");
  auto& destroyer = killer.AddComponent<DestroyOnUpdate>();
  destroyer.target = &victim.GetGameObject();
  destroyer.journal = &journal;
  context.Start();
  journal.clear();
  context.StepFrame();
  // Victim updated before the killer (creation order); after that it is skipped.
  EXPECT_EQ(journal, (Journal{"Victim.Update", "absent at once", "Victim.OnDisable", "Victim.OnDestroy"}));
  EXPECT_EQ(context.GetScene().FindByPath("/Victim"), nullptr);
  // The killer is the one left: the victim is freed within the same frame, not merely hidden from
  // lookups.
  EXPECT_EQ(context.GetEngine().ObjectCount(), 1u);
}

// ---- A change made by one component's step, to a component later in the same pass ----

enum class Change { Disable, Enable, Hide, Show, Destroy };
// The values also serve as indexes into Changer::steps, so another entry here needs a longer array
// there.
enum class During { Update, LateUpdate };

/// Makes one change to its target in the step and frame it is given.
class Changer : public Component {
 public:
  static constexpr const char* TypeName = "Changer";
  void Update() override { Act(During::Update); }
  void LateUpdate() override { Act(During::LateUpdate); }
  // Counts each kind of step separately, and counts before comparing, so the number is right
  // whichever step was chosen. With frame 5 and During::Update, the change is made in the fifth
  // Update call and in no other.
  void Act(During now) {
    if (++steps[static_cast<int>(now)] != frame || now != during) return;
    switch (change) {
      case Change::Disable: target->SetEnabled(false); break;
      case Change::Enable: target->SetEnabled(true); break;
      case Change::Hide: target->GetGameObject().SetActive(false); break;
      case Change::Show: target->GetGameObject().SetActive(true); break;
      case Change::Destroy: Destroy(target->GetGameObject()); break;
    }
  }
  // A plain pointer that is not emptied when the target is destroyed; it must be set before the
  // chosen frame, the one time it is used.
  Component* target = nullptr;
  Change change = Change::Disable;
  During during = During::Update;
  // Left at 0 the change is not made, as the first call already counts 1.
  int frame = 0;      // counted from the changer's first step
  int steps[2] = {};  // Update and LateUpdate calls so far
};

struct PassChangeCase {
  const char* name;
  Change change;
  During during;
  Journal expected;  // the target's steps in the frame of the change and the one after
};

// Each list covers two frames. When the target is enabled in LateUpdate, the first frame's update
// pass is already over, so it gets OnEnable and LateUpdate there, then Update and LateUpdate in
// the next. Enabled in Update instead, it still catches both passes of the first frame.
const PassChangeCase kPassChanges[] = {
    {"DisabledInUpdateMissesItsUpdate", Change::Disable, During::Update, {"Target.OnDisable"}},
    {"DisabledInLateUpdateHadItsUpdate", Change::Disable, During::LateUpdate, {"Target.Update", "Target.OnDisable"}},
    {"EnabledInUpdateUpdatesAtOnce", Change::Enable, During::Update,
     {"Target.OnEnable", "Target.Update", "Target.LateUpdate", "Target.Update", "Target.LateUpdate"}},
    {"EnabledInLateUpdateHasItsLateUpdate", Change::Enable, During::LateUpdate,
     {"Target.OnEnable", "Target.LateUpdate", "Target.Update", "Target.LateUpdate"}},
    {"HiddenInUpdateMissesItsUpdate", Change::Hide, During::Update, {"Target.OnDisable"}},
    {"ShownInUpdateUpdatesAtOnce", Change::Show, During::Update,
     {"Target.OnEnable", "Target.Update", "Target.LateUpdate", "Target.Update", "Target.LateUpdate"}},
    {"DestroyedInUpdateMissesItsUpdate", Change::Destroy, During::Update, {"Target.OnDisable", "Target.OnDestroy"}},
};

using testing_support::PrintTo;

// Inherits the journal and context of the lifecycle fixture, so each row of the table runs in a
// fresh engine.
class PassChangeTest : public LifecycleTest, public ::testing::WithParamInterface<PassChangeCase> {};

TEST_P(PassChangeTest, TakesEffectForTheRestOfThatPassAfterQuietFrames) {
  const PassChangeCase& c = GetParam();
  // Must be created before the target: passes go in creation order, and the change has to come
  // before the target's turn in the same pass.
  Changer& changer = context.Create("Changer").AddComponent<Changer>();
  Recorder& target = Recorded("Target");
  changer.target = &target;
  changer.change = c.change;
  changer.during = c.during;
  // One frame and then three quiet ones make four, so the fifth is the first of the two frames
  // that are compared.
  changer.frame = 5;
  context.Start();
  context.StepFrame();  // both started and listed
  // Switched off only after the first frame, when the target has had its Start. That is why no
  // Start appears in the expected lists.
  if (c.change == Change::Enable) target.SetEnabled(false);
  if (c.change == Change::Show) target.GetGameObject().SetActive(false);
  context.StepFrames(3);  // frames in which nothing listed changes
  journal.clear();
  context.StepFrames(2);
  EXPECT_EQ(journal, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PassChangeTest, ::testing::ValuesIn(kPassChanges), testing_support::CaseName);

TEST_F(LifecycleTest, DestroyWithDelayTakesEffectAtTheEndOfTheFrameAfterTheDelay) {
  Recorder& r = Recorded("Timed");
  context.Start();
  Ref<Recorder> handle(&r);
  Destroy(r.GetGameObject(), 0.25f);
  // Counts frames until the handle reads as null; the limit of 60 is a full second, four times the
  // delay, so a missed destruction ends in a wrong count and not in an endless loop.
  const int frames = context.UpdateUntil(60, [&] { return handle.Get() == nullptr; });
  EXPECT_EQ(frames, 15) << "0.25 s at 1/60 s is 15 frames";
  EXPECT_EQ(journal.back(), "Timed.OnDestroy");
}

TEST_F(LifecycleTest, DestroyingAParentTakesItsChildrenAndAComponentAlone) {
  Recorder& parent = Recorded("Parent");
  Recorder& child = Recorded("Child", &parent.GetTransform());
  Recorder& lone = Recorded("Lone");
  context.Start();
  journal.clear();
  Destroy(child.GetGameObject());  // destroyed twice: alone and with its parent
  Destroy(parent.GetGameObject());
  // Passes the component and not its object, so "Lone" must stay in the scene without its
  // recorder.
  Destroy(lone);
  context.StepFrame();
  EXPECT_EQ(context.GetEngine().ObjectCount(), 1u);
  GameObject* loneObject = context.GetScene().FindByPath("/Lone");
  ASSERT_NE(loneObject, nullptr);
  EXPECT_EQ(loneObject->GetComponent<Recorder>(), nullptr);
  // Counts entries instead of comparing the list, because the point is that two requests for the
  // child still give a single OnDestroy.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "Child.OnDestroy"), 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "Lone.OnDestroy"), 1);
}

TEST_F(LifecycleTest, SetUpThatHidesItsObjectLeavesTheRestForTheNextActivation) {
  GameObject& island = context.Create("Island");
  // Added before the recorder so that its Awake hides the island while the recorder and the child
  // tree are still waiting for their set-up.
  island.AddComponent<HideInAwake>();
  island.AddComponent<Recorder>().journal = &journal;
  Recorded("Tree", &island.GetTransform());
  context.Start();
  context.StepFrame();
  EXPECT_TRUE(journal.empty());
  // The hiding Awake does not run a second time, or the island would vanish again; the set-up goes
  // on with what was left over.
  island.SetActive(true);
  EXPECT_EQ(journal, (Journal{"Island.Awake", "Island.OnEnable", "Tree.Awake", "Tree.OnEnable"}));
}

TEST_F(LifecycleTest, AnObjectKeptThroughLoadsDuringSetUpLeavesTheOthersSetUp) {
  Recorded("Before");
  // Stands between two recorded objects because keeping it moves it out of the scene while that
  // scene is being set up, which could upset the walk for the object after it.
  context.Create("Kept").AddComponent<KeepInAwake>();
  Recorded("After");
  context.Start();
  EXPECT_EQ(journal, (Journal{"Before.Awake", "Before.OnEnable", "After.Awake", "After.OnEnable", "Before.Start",
                              "After.Start"}))
      << "the object after the kept one was skipped";
}

TEST_F(LifecycleTest, ApplicationEventsReachEveryActiveComponent) {
  Recorded("A");
  // Hidden before the start and so not set up; it must receive none of the three events.
  Recorded("Hidden").GetGameObject().SetActive(false);
  context.Start();
  journal.clear();
  context.GetEngine().Pause(true);
  context.GetEngine().Pause(false);
  context.GetEngine().Quit();
  EXPECT_EQ(journal, (Journal{"A.Pause", "A.Resume", "A.Quit"}));
}

TEST_F(LifecycleTest, OnlyComponentsWithAnUpdateStepAreVisited) {
  EXPECT_TRUE(TypeOf<Recorder>().hasUpdate);
  // This class overrides Awake alone, so its type reports no per-frame steps, while Recorder
  // overrides them all.
  EXPECT_FALSE(TypeOf<HideInAwake>().hasUpdate);
  EXPECT_FALSE(TypeOf<HideInAwake>().hasLateUpdate);
  EXPECT_TRUE(TypeOf<Recorder>().hasApplicationEvents);
}

TEST_F(LifecycleTest, SceneLoadAtTheEndOfTheFrameDestroysTheOldSceneAndStartsTheNew) {
  Recorded("Old");
  Recorder& keeper = Recorded("Keeper");
  DontDestroyOnLoad(keeper.GetGameObject());
  context.Start();
  journal.clear();
  // The request only notes the load. The scene is swapped after the frame's LateUpdate calls, and
  // the callback then fills the new scene before its objects are set up.
  context.GetEngine().RequestSceneLoad("Next", 4, [this](Scene& scene) {
    scene.CreateObject("New").AddComponent<Recorder>().journal = &journal;
  });
  context.StepFrame();
  // The keeper was set up when it was kept, so it started first.
  EXPECT_EQ(journal, (Journal{"Keeper.Update", "Old.Update", "Keeper.LateUpdate", "Old.LateUpdate", "Old.OnDisable",
                              "Old.OnDestroy", "New.Awake", "New.OnEnable", "New.Start"}));
  EXPECT_EQ(context.GetEngine().GetActiveScene().GetName(), "Next");
  EXPECT_EQ(context.GetEngine().GetActiveScene().GetBuildIndex(), 4);
  // The keeper and the new object. The new one has had its Start in the loading frame but no
  // Update yet.
  EXPECT_EQ(context.GetEngine().ObjectCount(), 2u);
}

TEST_F(LifecycleTest, FindLooksUpByTypeTagAndPathInSceneOrder) {
  Recorder& first = Recorded("First");
  // A child of the first, so the type lookup has to return the parent, which comes earlier in
  // scene order.
  Recorder& second = Recorded("Second", &first.GetTransform());
  second.GetGameObject().SetTag("Player");
  Recorded("Hidden").GetGameObject().SetActive(false);
  context.Start();
  EXPECT_EQ(FindObjectOfType<Recorder>(), &first);
  EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 2u);
  EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 3u);
  EXPECT_EQ(GameObject::FindWithTag("Player"), &second.GetGameObject());
  EXPECT_EQ(GameObject::Find("/First/Second"), &second.GetGameObject());
  EXPECT_EQ(GameObject::Find("Hidden"), nullptr) << "Find skips inactive objects";
  // Unlike Find, the scene's path lookup also returns inactive objects, and it takes a root's name
  // without the leading slash.
  EXPECT_EQ(context.GetScene().FindByPath("Hidden")->GetName(), "Hidden");
  EXPECT_EQ(second.GetGameObject().GetPath(), "/First/Second");
}

}  // namespace
