#include "engine/core/ComponentIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Objects.h"
#include "tests/fixtures/SceneTestContext.h"

namespace {

using namespace engine;
using testing_support::SceneTestContext;

/// A small class tree: lookups by the base, the middle and a leaf must each find their own.
class Base : public Component {
 public:
  static constexpr const char* TypeName = "IndexBase";
};
class Middle : public Base {
 public:
  static constexpr const char* TypeName = "IndexMiddle";
};
class Leaf final : public Middle {
 public:
  static constexpr const char* TypeName = "IndexLeaf";
};
class Other final : public Base {
 public:
  static constexpr const char* TypeName = "IndexOther";
};

/// What the lookups answered before there was an index: a walk of both scenes, object by object.
template <class T>
std::vector<T*> Walked(bool includeInactive) {
  std::vector<T*> found;
  Engine::Current().ForEachObject(
      [&](GameObject& object) {
        for (const auto& component : object.Components()) {
          if (component->IsDestroyed()) continue;
          if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
        }
      },
      includeInactive);
  return found;
}

template <class T>
void ExpectSameAsWalk(const std::string& when) {
  for (const bool inactive : {false, true}) {
    EXPECT_EQ(FindObjectsOfType<T>(inactive), Walked<T>(inactive)) << T::TypeName << " " << when << ", inactive "
                                                                   << inactive;
    const std::vector<T*> walked = Walked<T>(inactive);
    EXPECT_EQ(FindObjectOfType<T>(inactive), walked.empty() ? nullptr : walked.front()) << T::TypeName << " " << when;
  }
}

// Objects made, copied, moved under others and to the persistent scene, hidden, given components
// and destroyed at random: after each step the index answers exactly as the walk of the scene did.
TEST(ComponentIndexTest, AnswersAsAWalkOfTheScenesThroughEveryChange) {
  SceneTestContext context(7);
  context.Start();
  std::mt19937 random(7);
  std::vector<Ref<GameObject>> objects;
  const auto any = [&]() -> GameObject* {
    if (objects.empty()) return nullptr;
    return objects[std::uniform_int_distribution<std::size_t>(0, objects.size() - 1)(random)].Get();
  };
  for (int step = 0; step < 400; ++step) {
    GameObject* some = any();
    switch (std::uniform_int_distribution<int>(0, 8)(random)) {
      case 0:
      case 1: {
        GameObject& made = context.Create("Made" + std::to_string(step), some ? &some->GetTransform() : nullptr);
        made.AddComponent<Leaf>();
        if (step % 3 == 0) made.AddComponent<Other>();
        objects.emplace_back(&made);
        break;
      }
      case 2:
        if (some) some->AddComponent<Middle>();  // an older object gets a component: it lands in its place
        break;
      case 3:
        if (some) objects.emplace_back(&Instantiate(*some));
        break;
      case 4:
        if (some) some->SetActive(!some->ActiveSelf());
        break;
      case 5:
        if (GameObject* other = any(); some && other) some->GetTransform().SetParent(&other->GetTransform());
        break;
      case 6:
        if (some) Destroy(*some);
        break;
      case 7:
        if (some && step % 5 == 0) DontDestroyOnLoad(*some);
        break;
      default:
        if (some) {
          if (Base* first = some->GetComponent<Base>()) Destroy(*first);
        }
        break;
    }
    if (step % 7 == 0) context.StepFrame();  // frees what was destroyed
    const std::string when = "after step " + std::to_string(step);
    ExpectSameAsWalk<Base>(when);
    ExpectSameAsWalk<Middle>(when);
    ExpectSameAsWalk<Leaf>(when);
    ExpectSameAsWalk<Other>(when);
    if (HasFailure()) return;
  }
}

TEST(ComponentIndexTest, LookupsByABaseClassFindEachClassBelowIt) {
  SceneTestContext context;
  GameObject& object = context.Create("Mixed");
  Other& other = object.AddComponent<Other>();
  Leaf& leaf = object.AddComponent<Leaf>();
  context.Start();
  EXPECT_EQ(object.GetComponent<Base>(), &other) << "the first in attach order";
  EXPECT_EQ(object.GetComponent<Middle>(), &leaf);
  EXPECT_EQ(object.GetComponent<Leaf>(), &leaf);
  EXPECT_EQ(object.GetComponents<Base>().size(), 2u);
  EXPECT_EQ(FindObjectsOfType<Component>().size(), 3u) << "the transform counts as a component too";
}

TEST(ComponentIndexTest, ADestroyedComponentIsGoneAtOnceAndTemplatesAreNeverFound) {
  SceneTestContext context;
  GameObject& kept = context.Create("Kept");
  Leaf& first = kept.AddComponent<Leaf>();
  context.CreateTemplate("Template").AddComponent<Leaf>();
  context.Start();
  Destroy(first);
  EXPECT_TRUE(FindObjectsOfType<Leaf>(true).empty()) << "absent from the Destroy call on, freed at the frame's end";
  context.StepFrame();
  EXPECT_EQ(FindObjectOfType<Leaf>(true), nullptr);
}

// A frame that frees many objects at once, the oldest and the newest among them, parents with their
// children and objects of both scenes: the rest keep their creation order in the scenes and the index.
TEST(ComponentIndexTest, ObjectsFreedTogetherLeaveTheRestInOrder) {
  SceneTestContext context;
  context.Start();
  constexpr int kObjects = 40;
  constexpr int kKept[] = {20, 30};  // moved to the persistent scene; 30 goes, 20 stays
  const auto childOf = [](int i) { return i % 10 == 9; };  // 9 is 8's child, 19 is 18's ...
  std::vector<GameObject*> made;
  for (int i = 0; i < kObjects; ++i) {
    GameObject& object = context.Create("Object" + std::to_string(i), childOf(i) ? &made.back()->GetTransform() : nullptr);
    object.AddComponent<Leaf>();
    if (i % 4 == 0) object.AddComponent<Other>();
    made.push_back(&object);
  }
  for (const int i : kKept) DontDestroyOnLoad(*made[static_cast<std::size_t>(i)]);
  context.StepFrame();
  std::vector<bool> goes(kObjects);
  for (int i = 0; i < kObjects; ++i) {
    goes[i] = i % 3 == 0 || i == 8 || i == 38 || (childOf(i) && goes[i - 1]);
    if (i % 3 == 0 || i == 8 || i == 38) Destroy(*made[static_cast<std::size_t>(i)]);
  }
  context.StepFrame();
  std::vector<std::string> expected;  // the active scene's in creation order, then the persistent one's
  for (const bool persistent : {false, true}) {
    for (int i = 0; i < kObjects; ++i) {
      const bool moved = std::find(std::begin(kKept), std::end(kKept), i) != std::end(kKept);
      if (!goes[i] && moved == persistent) expected.push_back("Object" + std::to_string(i));
    }
  }
  std::vector<std::string> left;
  context.GetEngine().ForEachObject([&](GameObject& object) { left.push_back(object.GetName()); }, true);
  std::vector<std::string> indexed;
  for (const Leaf* leaf : FindObjectsOfType<Leaf>(true)) indexed.push_back(leaf->GetGameObject().GetName());
  EXPECT_EQ(left, expected);
  EXPECT_EQ(indexed, expected);
  ExpectSameAsWalk<Base>("after the frame");
  ExpectSameAsWalk<Other>("after the frame");
}

/// A system found by its class: the answer kept for the lookups is dropped when a system is added.
class Probe final : public EngineSystem {};

TEST(ComponentIndexTest, ASystemAddedAfterALookupIsFound) {
  SceneTestContext context;
  Engine& engine = context.GetEngine();
  EXPECT_EQ(engine.GetSystem<Probe>(), nullptr);
  Probe& probe = engine.AddSystem(std::make_unique<Probe>());
  EXPECT_EQ(engine.GetSystem<Probe>(), &probe);
}

}  // namespace
