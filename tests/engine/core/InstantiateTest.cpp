/*
 * Checks what a copy of a template holds and where it ends up. The fixture builds a template of
 * two objects whose component has fields for each treatment: copied, remapped into the copy, kept
 * as it is, or left at its default. It keeps pointers to the originals, so that each test can tell
 * a reference into the copy from one that still leads to the template.
 */
#include <gtest/gtest.h>

#include "engine/core/Fields.h"
#include "engine/core/Objects.h"
#include "engine/math/Math.h"
#include "tests/fixtures/SceneTestContext.h"

namespace {

using namespace engine;
using testing_support::SceneTestContext;

struct Stats {
  int hp = 0;
  Ref<Transform> anchor;  // a reference inside a nested record
  static void Declare(Fields<Stats>& f) {
    f.Add("hp", &Stats::hp);
    f.Add("anchor", &Stats::anchor);
  }
};

class Wiring : public Component {
 public:
  static constexpr const char* TypeName = "Wiring";
  static void Declare(Fields<Wiring>& f) {
    f.Add("speed", &Wiring::speed);
    f.Add("label", &Wiring::label);
    f.Add("hand", &Wiring::hand);
    f.Add("self", &Wiring::self);
    f.Add("outside", &Wiring::outside);
    f.Add("parts", &Wiring::parts);
    f.Add("stats", &Wiring::stats);
  }
  // Counts the calls so that a second set-up of the same component would show as well as a missing
  // one.
  void Awake() override { ++awakeCount; }

  float speed = 0;                       // declared: copied
  std::string label;                     // declared: copied
  Ref<Transform> hand;                   // inside the tree: remapped
  Ref<Wiring> self;                      // the component itself: remapped
  Ref<GameObject> outside;               // outside the tree: kept
  std::vector<Ref<GameObject>> parts;    // list of inner references: remapped
  Stats stats;                           // record with an inner reference: remapped
  int runtimeOnly = 0;                   // not declared: starts at its default in a copy
  // Not declared either, so a copy counts from 0 and its number tells of its own set-up alone.
  int awakeCount = 0;
};

class InstantiateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject& root = context.CreateTemplate("Critter");
    root.SetTag("Enemy");
    root.SetLayer(3);
    GameObject& hand = context.CreateTemplate("Hand", &root.GetTransform());
    hand.GetTransform().SetLocalPosition(glm::vec3(0, 1, 0));
    wiring = &root.AddComponent<Wiring>();
    wiring->speed = 2.5f;
    wiring->label = "wild";
    wiring->hand = &hand.GetTransform();
    wiring->self = wiring;
    // The fixture's one object that is not a template, and so the only one the engine counts
    // before a test adds more.
    wiring->outside = &context.Create("World");
    wiring->parts = {&hand, &root};
    wiring->stats = Stats{7, &hand.GetTransform()};
    // Differs from the default of 0, so a copy that took over undeclared fields would be noticed.
    wiring->runtimeOnly = 99;
    templateRoot = &root;
    context.Start();
  }
  SceneTestContext context;
  GameObject* templateRoot = nullptr;
  Wiring* wiring = nullptr;
};

TEST_F(InstantiateTest, CopiesDeclaredFieldsAndRemapsReferencesIntoTheCopy) {
  GameObject& copy = Instantiate(*templateRoot, glm::vec3(5, 0, 0), math::Euler(0, 90, 0));
  auto* w = copy.GetComponent<Wiring>();
  ASSERT_NE(w, nullptr);
  GameObject* hand = &copy.GetTransform().Find("Hand")->GetGameObject();
  EXPECT_FLOAT_EQ(w->speed, 2.5f);
  EXPECT_EQ(w->label, "wild");
  EXPECT_EQ(w->hand.Get(), &hand->GetTransform());
  EXPECT_EQ(w->self.Get(), w);
  EXPECT_EQ(w->outside.Get(), wiring->outside.Get());
  ASSERT_EQ(w->parts.size(), 2u);
  EXPECT_EQ(w->parts[0].Get(), hand);
  EXPECT_EQ(w->parts[1].Get(), &copy);
  EXPECT_EQ(w->stats.hp, 7);
  EXPECT_EQ(w->stats.anchor.Get(), &hand->GetTransform());
  EXPECT_EQ(w->runtimeOnly, 0);
  EXPECT_EQ(copy.GetTag(), "Enemy");
  EXPECT_EQ(copy.GetLayer(), 3);
}

TEST_F(InstantiateTest, PlacesTheCopyAndKeepsChildrenLocal) {
  GameObject& copy = Instantiate(*templateRoot, glm::vec3(5, 0, 0), math::Euler(0, 90, 0));
  // The hand sits at (0, 1, 0) below the root. The quarter turn about the y axis leaves that
  // offset alone, and adding the root's (5, 0, 0) gives (5, 1, 0).
  const glm::vec3 handWorld = copy.GetTransform().Find("Hand")->GetPosition();
  EXPECT_NEAR(handWorld.x, 5.0f, 1e-5f);
  EXPECT_NEAR(handWorld.y, 1.0f, 1e-5f);
  EXPECT_EQ(&copy.GetScene(), &context.GetScene());
}

TEST_F(InstantiateTest, TheCopyIsSetUpAtOnceAndTheTemplateNever) {
  GameObject& copy = Instantiate(*templateRoot);
  // Read before a frame is stepped, so the set-up must have happened inside Instantiate.
  EXPECT_EQ(copy.GetComponent<Wiring>()->awakeCount, 1);
  context.StepFrames(2);
  EXPECT_EQ(wiring->awakeCount, 0);
  EXPECT_EQ(FindObjectsOfType<Wiring>().size(), 1u) << "templates are not searched";
}

TEST_F(InstantiateTest, UnderAParentTheCopyJoinsTheParentsTree) {
  GameObject& holder = context.Create("Holder");
  holder.GetTransform().SetPosition(glm::vec3(0, 10, 0));
  GameObject& copy = Instantiate(*templateRoot, &holder.GetTransform());
  EXPECT_EQ(copy.GetTransform().GetParent(), &holder.GetTransform());
  // The template's root has no offset of its own, so under a holder at height 10 the copy is at 10
  // too.
  EXPECT_NEAR(copy.GetTransform().GetPosition().y, 10.0f, 1e-5f);
  Destroy(holder);
  EXPECT_FALSE(Ref<GameObject>(&copy)) << "a child goes with its parent";
}

TEST_F(InstantiateTest, AnEmptyTemplateCreatesNothing) {
  Template none;
  EXPECT_EQ(Instantiate(none), nullptr);
  // The one object is "World" from the fixture; an empty template must not add to it.
  EXPECT_EQ(context.GetEngine().ObjectCount(), 1u);
}

}  // namespace
