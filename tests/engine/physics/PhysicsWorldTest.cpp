/*
 * Follows trigger contacts from step to step: which objects hear Enter, Stay and Exit, in which
 * frame and in what order. Small components placed on the colliders either write what they hear to
 * one journal or change the scene from inside a handler. A test builds its objects, starts the
 * context, steps frames and then compares the journal and the world's contact count. The fixture
 * has to publish its journal before any journal component is created, since each takes the pointer
 * when it is constructed. The last test turns to component registration and to copies made from a
 * template.
 */
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace {

using namespace engine;
using testing_support::BodyKind;
using testing_support::PhysicsTestScene;

using Journal = std::vector<std::string>;

/// Table cases print as their names in failure messages.
using testing_support::PrintTo;

/// Writes "frame object phase other" for every trigger step it receives.
class TriggerJournal : public Component {
 public:
  static constexpr const char* TypeName = "TriggerJournal";
  void OnTriggerEnter(Collider& other) override { Note("Enter", other); }
  void OnTriggerStay(Collider& other) override { Note("Stay", other); }
  void OnTriggerExit(Collider& other) override { Note("Exit", other); }

  // Shared by all instances, so a component created deep inside a handler finds the running test's
  // journal without being handed it.
  static inline Journal* defaultJournal = nullptr;  // set by the fixture
  // Copied once at construction. Clearing the default later does not detach components that
  // already exist.
  Journal* journal = defaultJournal;

 private:
  void Note(const char* phase, const Collider& other) {
    // A line reads like "81 Volume Enter Walker": the frame of delivery, the object that hears,
    // the phase and the object it met.
    if (journal) journal->push_back(std::to_string(Time::FrameCount()) + " " + GetName() + " " + phase + " " + other.GetName());
  }
};

/// Moves its object by a fixed velocity in Update, as game code moves a kinematic body.
class Walker : public Component {
 public:
  static constexpr const char* TypeName = "Walker";
  // Scaled by the frame time, so 3 units per second make 0.05 per frame at 60 frames a second.
  void Update() override { GetTransform().Translate(velocity * Time::DeltaTime()); }
  glm::vec3 velocity{0.0f};  // units per second
};

/// Destroys whatever enters its volume, once.
class DestroyOnEnter : public Component {
 public:
  static constexpr const char* TypeName = "DestroyOnEnter";
  void OnTriggerEnter(Collider& other) override {
    if (done) return;
    // Set before the call, so the first arrival is destroyed and a second one in the same step is
    // left alone.
    done = true;
    Destroy(other.GetGameObject());
  }
  bool done = false;
};

/// Creates a trigger ball at its own position when something enters.
class SpawnOnEnter : public Component {
 public:
  static constexpr const char* TypeName = "SpawnOnEnter";
  void OnTriggerEnter(Collider& other) override {
    (void)other;
    // Later arrivals add no further balls, which keeps the expected journal short.
    if (spawned) return;
    spawned = true;
    GameObject& ball = GameObject::Create("Spawned");
    ball.GetTransform().SetPosition(GetTransform().GetPosition());
    // The ball gets no body, so it can only make contact with something that has one.
    ball.AddComponent<SphereCollider>().isTrigger = true;
    // Its journal is the fixture's too, taken from the default pointer while the test runs.
    ball.AddComponent<TriggerJournal>();
  }
  bool spawned = false;
};

/// Hides its own object when something enters.
class HideOnEnter : public Component {
 public:
  static constexpr const char* TypeName = "HideOnEnter";
  void OnTriggerEnter(Collider& other) override {
    (void)other;
    // Takes effect in the middle of delivery, while other components are still waiting to hear of
    // the same contact.
    GetGameObject().SetActive(false);
  }
};

class TriggerTest : public ::testing::Test {
 protected:
  // Runs before the test body, hence before any component that copies the pointer is made.
  void SetUp() override { TriggerJournal::defaultJournal = &journal; }
  // Leaves no pointer to this fixture's journal behind for the next test.
  void TearDown() override { TriggerJournal::defaultJournal = nullptr; }

  /// A unit trigger box with a journal.
  BoxCollider& Volume(const std::string& name, const glm::vec3& position) {
    // No body is added: the volume counts as scenery and needs a partner with a body to make
    // contact.
    BoxCollider& box = scene.Box(name, position, glm::vec3(1.0f), true);
    box.GetGameObject().AddComponent<TriggerJournal>();
    return box;
  }
  /// A kinematic ball of radius 0.5 with a journal.
  SphereCollider& Ball(const std::string& name, const glm::vec3& position) {
    // A solid ball, so two of them never trigger each other; its body is what lets it trigger a
    // static volume.
    SphereCollider& ball = scene.Sphere(name, position, 0.5f);
    scene.Body(ball.GetGameObject(), BodyKind::Kinematic);
    ball.GetGameObject().AddComponent<TriggerJournal>();
    return ball;
  }
  // Picks the lines of one frame and strips the number: "2 Ball Enter Second" becomes "Ball Enter
  // Second" for frame 2. The order of delivery is kept.
  static Journal Events(const Journal& all, int frame) {
    Journal out;
    // The trailing space matters: without it, frame 1 would also match lines of frames 10 to 19.
    const std::string prefix = std::to_string(frame) + " ";
    for (const auto& line : all) {
      if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
    }
    return out;
  }

  Journal journal;  // before the scene: teardown may still write
  PhysicsTestScene scene;
};

TEST_F(TriggerTest, KinematicBodyWalkingThroughAVolumeEntersStaysAndExitsOnComputedFrames) {
  constexpr float kSpeed = 3.0f;                      // units per second
  constexpr float kPerFrame = kSpeed / 60.0f;         // 0.05 units per frame
  // With this offset the ball is never closer than 0.025 to a boundary, so rounding in the summed
  // steps cannot shift an event by a frame.
  constexpr float kStartX = 0.025f;                   // half a frame's walk off the boundaries
  Volume("Volume", {5, 0, 0});                        // spans x 4.5..5.5
  SphereCollider& ball = Ball("Walker", {kStartX, 0, 0});
  ball.GetGameObject().AddComponent<Walker>().velocity = {kSpeed, 0, 0};
  scene.context.Start();

  // The ball (radius 0.5) overlaps the box while 4 < x < 6. The physics step of frame N sees the
  // position after N - 1 Updates: x = kStartX + kPerFrame * (N - 1).
  const int enterFrame = static_cast<int>(std::floor((4.0f - kStartX) / kPerFrame)) + 2;  // 81
  // (6 - 0.025) / 0.05 is 119.5, rounded up to 120, plus 1 makes 121, where x is 6.025 and the
  // ball has just left.
  const int exitFrame = static_cast<int>(std::ceil((6.0f - kStartX) / kPerFrame)) + 1;    // 121
  // Ten frames beyond the exit show that nothing more is reported once the contact has ended.
  scene.context.StepFrames(exitFrame + 10);

  Journal expected;
  // Both ends are included: one Enter, 39 Stays and one Exit, each heard by two objects, make 82
  // lines.
  for (int frame = enterFrame; frame <= exitFrame; ++frame) {
    const std::string phase = frame == enterFrame ? "Enter" : frame == exitFrame ? "Exit" : "Stay";
    expected.push_back(std::to_string(frame) + " Volume " + phase + " Walker");
    expected.push_back(std::to_string(frame) + " Walker " + phase + " Volume");
  }
  EXPECT_EQ(enterFrame, 81);
  EXPECT_EQ(exitFrame, 121);
  EXPECT_EQ(journal, expected) << "both objects hear every step, the volume (created first) before the walker";
  EXPECT_EQ(scene.world.ContactCount(), 0u);
}

TEST_F(TriggerTest, ExitsAreDeliveredBeforeEntersInTheSameStep) {
  Volume("First", {0, 0, 0});
  Volume("Second", {10, 0, 0});
  SphereCollider& ball = Ball("Ball", {0, 0, 0});
  scene.context.Start();
  scene.context.StepFrame();
  // Jumps 10 units between two steps, so the second step must report leaving one volume and
  // entering the other together.
  ball.GetTransform().SetPosition({10, 0, 0});
  scene.context.StepFrame();
  EXPECT_EQ(Events(journal, 2), (Journal{"First Exit Ball", "Ball Exit First", "Second Enter Ball", "Ball Enter Second"}))
      << "walking from one zone straight into the next must not stop what the new zone started";
}

// One pair of overlapping boxes and whether it should count as a contact. When the second collider
// shares the first body, secondBody is not read.
struct PairCase {
  const char* name;
  bool firstTrigger;
  BodyKind firstBody;
  bool secondTrigger;
  BodyKind secondBody;
  bool secondSharesFirstBody;  // the second collider sits on a child of the first object
  bool contact;
};

// Adds only the parameter interface, because TriggerTest already derives from the test base class
// and TestWithParam would bring in a second one.
class TriggerPairTest : public TriggerTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(TriggerPairTest, ContactNeedsATriggerAndABodyThatIsNotShared) {
  const PairCase& c = GetParam();
  BoxCollider& first = scene.Box("First", {0, 0, 0}, glm::vec3(1.0f), c.firstTrigger);
  first.GetGameObject().AddComponent<TriggerJournal>();
  if (c.firstBody != BodyKind::None) scene.Body(first.GetGameObject(), c.firstBody);
  BoxCollider* second = nullptr;
  if (c.secondSharesFirstBody) {
    // The child gets no body of its own, so the body on its parent stands for both colliders.
    GameObject& child = scene.context.Create("Second", &first.GetTransform());
    second = &child.AddComponent<BoxCollider>();
    second->isTrigger = c.secondTrigger;
  } else {
    // Unit boxes 0.25 apart overlap by 0.75 along x. The shapes always touch, and only triggers
    // and bodies decide the outcome.
    second = &scene.Box("Second", {0.25f, 0, 0}, glm::vec3(1.0f), c.secondTrigger);
    if (c.secondBody != BodyKind::None) scene.Body(second->GetGameObject(), c.secondBody);
  }
  second->GetGameObject().AddComponent<TriggerJournal>();
  scene.context.Start();
  scene.context.StepFrames(2);
  // The count, the pair lookup and the journal must agree, so a contact cannot be held without
  // being reported, nor the reverse.
  EXPECT_EQ(scene.world.ContactCount(), c.contact ? 1u : 0u);
  EXPECT_EQ(scene.world.HasContact(first, *second), c.contact);
  EXPECT_EQ(journal.empty(), !c.contact) << "journal: " << ::testing::PrintToString(journal);
}

// A contact needs at least one trigger and at least one body in the pair, and the two colliders
// must not belong to the same body. Kinematic and dynamic bodies serve equally, and the body may
// sit on the trigger or on the solid.
INSTANTIATE_TEST_SUITE_P(
    Pairs, TriggerPairTest,
    ::testing::Values(
        PairCase{"StaticTriggers", true, BodyKind::None, true, BodyKind::None, false, false},
        PairCase{"StaticTriggerAndStaticSolid", true, BodyKind::None, false, BodyKind::None, false, false},
        PairCase{"KinematicSolidInTrigger", true, BodyKind::None, false, BodyKind::Kinematic, false, true},
        PairCase{"KinematicTriggerOnScenery", true, BodyKind::Kinematic, false, BodyKind::None, false, true},
        PairCase{"TriggerMeetsTriggerWithBody", true, BodyKind::None, true, BodyKind::Kinematic, false, true},
        PairCase{"DynamicSolidInTrigger", true, BodyKind::None, false, BodyKind::Dynamic, false, true},
        PairCase{"SolidsNeverTrigger", false, BodyKind::Kinematic, false, BodyKind::None, false, false},
        PairCase{"OneBodyNeverTriggersItself", true, BodyKind::Kinematic, false, BodyKind::None, true, false}),
    testing_support::CaseName);

TEST_F(TriggerTest, OverlapTestsFollowEachShape) {
  // A capsule lying along X (caps centred at x = -1 and 1) with spheres by its cap and boxes turned
  // 45 degrees so that a corner points at it.
  GameObject& capsuleObject = scene.context.Create("Capsule");
  auto& capsule = capsuleObject.AddComponent<CapsuleCollider>();
  // The radii of the capsule and of each sphere add up to 1, so a centre 0.9 from the cap's
  // touches and one at 1.1 does not.
  capsule.radius = 0.5f;
  capsule.height = 3.0f;
  capsule.direction = CapsuleDirection::X;
  scene.Body(capsuleObject, BodyKind::Kinematic);
  SphereCollider& nearCap = scene.Sphere("NearCap", {1.9f, 0, 0}, 0.5f, true);  // 0.9 from the cap centre
  SphereCollider& pastCap = scene.Sphere("PastCap", {2.1f, 0, 0}, 0.5f, true);  // 1.1 from it
  // Half the diagonal of a unit square is 0.707, so the corner reaches z 1.1 - 0.707 = 0.393,
  // within the capsule's radius of 0.5. The far box stops at 1.3 - 0.707 = 0.593, outside it.
  BoxCollider& cornerNear = scene.Box("CornerNear", {0, 0, 1.1f}, glm::vec3(1.0f), true);  // corner at z 0.393
  BoxCollider& cornerFar = scene.Box("CornerFar", {0, 0, 1.3f}, glm::vec3(1.0f), true);    // corner at z 0.593
  // A ball with turned boxes along the diagonal: their bounds overlap the ball's either way, their faces
  // stand 0.45 and 0.55 from its centre.
  SphereCollider& ball = scene.Sphere("Ball", {10, 0, 0}, 0.5f);
  scene.Body(ball.GetGameObject(), BodyKind::Kinematic);
  const glm::vec3 diagonal = glm::normalize(glm::vec3(1, 0, 1));
  // The turned box has a face square to the diagonal, half a unit before its centre: 0.95 - 0.5 =
  // 0.45 is inside the ball's radius, 1.05 - 0.5 = 0.55 is not.
  BoxCollider& faceNear = scene.Box("FaceNear", glm::vec3(10, 0, 0) + diagonal * 0.95f, glm::vec3(1.0f), true);
  BoxCollider& faceFar = scene.Box("FaceFar", glm::vec3(10, 0, 0) + diagonal * 1.05f, glm::vec3(1.0f), true);
  // Turned before Start, so the first step already tests the rotated shapes.
  for (BoxCollider* box : {&cornerNear, &cornerFar, &faceNear, &faceFar}) box->GetTransform().SetEulerAngles({0, 45, 0});
  scene.context.Start();
  scene.context.StepFrame();
  EXPECT_TRUE(scene.world.HasContact(capsule, nearCap));
  EXPECT_FALSE(scene.world.HasContact(capsule, pastCap));
  EXPECT_TRUE(scene.world.HasContact(capsule, cornerNear));
  EXPECT_FALSE(scene.world.HasContact(capsule, cornerFar));
  EXPECT_TRUE(scene.world.HasContact(ball, faceNear));
  EXPECT_FALSE(scene.world.HasContact(ball, faceFar)) << "a turned box is tested as turned, not by its bounds";
  // The near and far triggers also overlap each other, but having no bodies they add nothing to
  // the three contacts.
  EXPECT_EQ(scene.world.ContactCount(), 3u);
}

// One way of taking a collider out of the world between two steps, applied to either side of a
// contact.
struct DropCase {
  const char* name;
  bool onVolume;  // act on the volume, else on the ball
  enum Action { DisableCollider, DeactivateObject, DeactivateParent, DestroyCollider, DestroyObject } action;
};

class TriggerDropTest : public TriggerTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(TriggerDropTest, ADisabledHiddenOrDestroyedColliderLeavesWithoutExit) {
  const DropCase& c = GetParam();
  GameObject& holder = scene.context.Create("Holder");
  BoxCollider& volume = Volume("Volume", {0, 0, 0});
  SphereCollider& ball = Ball("Ball", {0, 0, 0});
  Collider& target = c.onVolume ? static_cast<Collider&>(volume) : static_cast<Collider&>(ball);
  // Done in every row, though only DeactivateParent acts on the holder, so the rows differ in
  // nothing but the action.
  target.GetTransform().SetParent(&holder.GetTransform());
  scene.context.Start();
  scene.context.StepFrames(2);
  // The contact must exist first, or the silence checked at the end would prove nothing.
  ASSERT_EQ(scene.world.ContactCount(), 1u);
  switch (c.action) {
    case DropCase::DisableCollider: target.SetEnabled(false); break;
    case DropCase::DeactivateObject: target.GetGameObject().SetActive(false); break;
    case DropCase::DeactivateParent: holder.SetActive(false); break;
    case DropCase::DestroyCollider: Destroy(target); break;
    case DropCase::DestroyObject: Destroy(target.GetGameObject()); break;
  }
  // Drops the Enter and Stay lines of the first two steps; whatever is found below was written in
  // the three steps that follow.
  journal.clear();
  scene.context.StepFrames(3);
  EXPECT_TRUE(journal.empty()) << ::testing::PrintToString(journal);
  EXPECT_EQ(scene.world.ContactCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Drops, TriggerDropTest,
    ::testing::Values(DropCase{"DisabledVolume", true, DropCase::DisableCollider},
                      DropCase{"HiddenVolume", true, DropCase::DeactivateObject},
                      DropCase{"VolumeUnderHiddenParent", true, DropCase::DeactivateParent},
                      DropCase{"DestroyedVolumeCollider", true, DropCase::DestroyCollider},
                      DropCase{"DestroyedVolume", true, DropCase::DestroyObject},
                      DropCase{"DisabledBall", false, DropCase::DisableCollider},
                      DropCase{"HiddenBall", false, DropCase::DeactivateObject},
                      DropCase{"DestroyedBall", false, DropCase::DestroyObject}),
    testing_support::CaseName);

TEST_F(TriggerTest, EnablingAVolumeAgainAroundABodyEntersAgain) {
  BoxCollider& volume = Volume("Volume", {0, 0, 0});
  Ball("Ball", {0, 0, 0});
  scene.context.Start();
  scene.context.StepFrames(2);
  volume.SetEnabled(false);
  scene.context.StepFrame();
  volume.SetEnabled(true);
  scene.context.StepFrame();
  // Frame 3 runs with the volume disabled and stays silent. In frame 4 the pair counts as new, so
  // it reports Enter and not Stay, though neither object has moved.
  EXPECT_EQ(Events(journal, 3), Journal{});
  EXPECT_EQ(Events(journal, 4), (Journal{"Volume Enter Ball", "Ball Enter Volume"}));
}

TEST_F(TriggerTest, DestroyingTheEnteringObjectInsideOnTriggerEnterIsSafe) {
  BoxCollider& volume = scene.Box("Volume", {0, 0, 0}, glm::vec3(1.0f), true);
  // Handlers on one object hear in the order they were added, so this one acts before the journal
  // added next.
  volume.GetGameObject().AddComponent<DestroyOnEnter>();
  volume.GetGameObject().AddComponent<TriggerJournal>();  // after the destroyer: must not hear the victim
  Ball("First", {0, 0, 0});
  // Overlaps the volume in the same step as the first ball. It shows that the destruction ends one
  // contact and leaves the delivery of the next intact.
  SphereCollider& second = Ball("Second", {0.2f, 0, 0});
  scene.context.Start();
  scene.context.StepFrame();
  EXPECT_EQ(Events(journal, 1), (Journal{"Volume Enter Second", "Second Enter Volume"}))
      << "the first ball is gone before the volume's journal or its own journal hear of it";
  scene.context.StepFrames(2);
  EXPECT_EQ(scene.context.GetScene().FindByPath("/First"), nullptr);
  EXPECT_TRUE(scene.world.HasContact(volume, second));
  EXPECT_EQ(scene.world.ContactCount(), 1u);
}

TEST_F(TriggerTest, ObjectsCreatedByAHandlerTakePartFromTheNextStep) {
  BoxCollider& volume = Volume("Volume", {0, 0, 0});
  volume.GetGameObject().AddComponent<SpawnOnEnter>();
  Ball("Ball", {0, 0, 0});
  scene.context.Start();
  scene.context.StepFrames(2);
  EXPECT_EQ(Events(journal, 1), (Journal{"Volume Enter Ball", "Ball Enter Volume"}));
  // The new pair's Enter comes before the Stay of the old one. Within the new pair the ball hears
  // first, as it was created earlier.
  EXPECT_EQ(Events(journal, 2), (Journal{"Ball Enter Spawned", "Spawned Enter Ball", "Volume Stay Ball", "Ball Stay Volume"}))
      << "the spawned trigger meets the ball (it has a body), never the static volume";
}

TEST_F(TriggerTest, HidingItsOwnObjectInAHandlerStopsTheRemainingEventsOfThatObject) {
  BoxCollider& volume = scene.Box("Volume", {0, 0, 0}, glm::vec3(1.0f), true);
  // Added before the journal on the same object, so the volume is already hidden when the
  // journal's turn comes.
  volume.GetGameObject().AddComponent<HideOnEnter>();
  volume.GetGameObject().AddComponent<TriggerJournal>();
  Ball("Ball", {0, 0, 0});
  scene.context.Start();
  scene.context.StepFrames(3);
  // The ball's own journal stays empty as well: hiding one side cancels what the other side had
  // yet to hear.
  EXPECT_EQ(journal, Journal{}) << "the hidden volume's contact is dropped before anyone else hears of it";
  EXPECT_EQ(scene.world.ContactCount(), 0u);
}

TEST(PhysicsWorldTest, ContentTypesAreRegisteredAndCopiesKeepTheirFields) {
  // A registry of its own, apart from the scene below, so only this one call can have filled it.
  ComponentRegistry registry;
  RegisterPhysicsComponents(registry);
  for (const char* name : {"SphereCollider", "BoxCollider", "CapsuleCollider", "MeshCollider", "Rigidbody"}) {
    EXPECT_NE(registry.Find(name), nullptr) << name;
  }
  PhysicsTestScene scene;
  // Carries two colliders and a body, yet adds nothing to the world's counts; those come from the
  // copy alone.
  GameObject& coin = scene.context.CreateTemplate("Coin");
  auto& box = coin.AddComponent<BoxCollider>();
  box.size = {0.4f, 0.1f, 0.4f};
  box.center = {0, 0.05f, 0};
  box.isTrigger = true;
  auto& capsule = coin.AddComponent<CapsuleCollider>();
  capsule.direction = CapsuleDirection::Z;
  capsule.height = 3.0f;
  auto& body = coin.AddComponent<Rigidbody>();
  body.mass = 0.2f;
  body.isKinematic = true;
  scene.context.Start();
  // Made after Start and counted below without stepping a frame, so the copy's parts must join the
  // world as it is created.
  GameObject& copy = Instantiate(coin);
  const auto* copiedBox = copy.GetComponent<BoxCollider>();
  ASSERT_NE(copiedBox, nullptr);
  // Exact comparison is right here, since the values are copied and not computed.
  EXPECT_EQ(copiedBox->size, box.size);
  EXPECT_EQ(copiedBox->center, box.center);
  EXPECT_TRUE(copiedBox->isTrigger);
  EXPECT_EQ(copy.GetComponent<CapsuleCollider>()->direction, CapsuleDirection::Z);
  EXPECT_EQ(copy.GetComponent<CapsuleCollider>()->height, 3.0f);
  EXPECT_EQ(copy.GetComponent<Rigidbody>()->mass, 0.2f);
  EXPECT_TRUE(copy.GetComponent<Rigidbody>()->isKinematic);
  EXPECT_EQ(scene.world.ColliderCount(), 2u) << "the copy's colliders take part; the template's never do";
  EXPECT_EQ(scene.world.BodyCount(), 1u);
}

}  // namespace
