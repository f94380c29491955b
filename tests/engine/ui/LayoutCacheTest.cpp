// Layouts and hit lists are kept between queries: every change a game makes between two queries
// must show in the second, whether it goes through a setter or writes a field.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <random>
#include <vector>

#include "engine/core/Objects.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/fixtures/TableCases.h"

namespace {

using namespace engine;
using ui_test::UiTest;

/// A panel at the canvas centre with a box inside it; `change` alters one thing in that tree.
struct Scene {
  RectTransform* panel = nullptr;
  RectTransform* box = nullptr;
  RectTransform* otherPanel = nullptr;
  Canvas* canvas = nullptr;
};

struct ChangeCase {
  const char* name;
  std::function<void(Scene&, Engine&)> change;
};
using testing_support::PrintTo;

const ChangeCase kChanges[] = {
    {"FieldWrittenDirectly", [](Scene& s, Engine&) { s.box->anchoredPosition.x += 40; }},
    {"SizeSetThroughTheSetter", [](Scene& s, Engine&) { s.box->SetSizeDelta({300, 50}); }},
    {"PivotWritten", [](Scene& s, Engine&) { s.box->pivot = {0, 1}; }},
    {"AnchorsStretched", [](Scene& s, Engine&) { s.box->SetAnchors({0, 0}, {1, 1}); }},
    {"ParentMoved", [](Scene& s, Engine&) { s.panel->anchoredPosition.y -= 100; }},
    {"ParentResized", [](Scene& s, Engine&) { s.panel->sizeDelta = {800, 200}; }},
    {"ParentScaled", [](Scene& s, Engine&) { s.panel->GetTransform().SetLocalScale(glm::vec3(0.5f)); }},
    {"OwnTransformTurned", [](Scene& s, Engine&) { s.box->GetTransform().SetLocalEulerAngles({0, 0, 90}); }},
    {"MovedUnderAnotherPanel", [](Scene& s, Engine&) { s.box->GetTransform().SetParent(&s.otherPanel->GetTransform(), false); }},
    {"ScreenResized", [](Scene&, Engine& e) { e.SetScreenSize(1080, 960); }},
    {"CanvasReferenceChanged", [](Scene& s, Engine&) { s.canvas->referenceWidth = 540; }},
    {"CanvasReferenceHeightChanged", [](Scene& s, Engine&) { s.canvas->referenceHeight = 960; }},
};

class LayoutCacheTest : public UiTest, public ::testing::WithParamInterface<ChangeCase> {
 protected:
  Scene Build() {
    Scene s;
    s.canvas = canvas->GetComponent<Canvas>();
    s.panel = &MakeRect("Panel", nullptr, {0, 0}, {600, 400});
    s.otherPanel = &MakeRect("Other panel", nullptr, {100, 300}, {200, 200});
    s.box = &MakeRect("Box", &s.panel->GetGameObject(), {10, 20}, {100, 50}, {0, 0});
    return s;
  }
};

TEST_P(LayoutCacheTest, AChangeBetweenTwoQueriesShowsInTheSecond) {
  Scene s = Build();
  context.Start();
  const Rect before = s.box->GetScreenRect();
  (void)s.box->GetLocalRect();
  GetParam().change(s, context.GetEngine());
  const Rect after = s.box->GetScreenRect();
  EXPECT_NE(after, before) << "the change moves the box on the screen";

  // A box laid out from scratch with the same inputs, beside the kept one.
  GameObject& fresh = context.Create("Fresh", s.box->GetTransform().GetParent());
  RectTransform& twin = fresh.AddComponent<RectTransform>();
  twin.anchorMin = s.box->anchorMin;
  twin.anchorMax = s.box->anchorMax;
  twin.pivot = s.box->pivot;
  twin.anchoredPosition = s.box->anchoredPosition;
  twin.sizeDelta = s.box->sizeDelta;
  fresh.GetTransform().SetLocalRotation(s.box->GetTransform().GetLocalRotation());
  fresh.GetTransform().SetLocalScale(s.box->GetTransform().GetLocalScale());
  const Rect expected = twin.GetScreenRect();
  EXPECT_NEAR(after.x, expected.x, 1e-3f);
  EXPECT_NEAR(after.y, expected.y, 1e-3f);
  EXPECT_NEAR(after.width, expected.width, 1e-3f);
  EXPECT_NEAR(after.height, expected.height, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Changes, LayoutCacheTest, ::testing::ValuesIn(kChanges), testing_support::CaseName);

/// The kept hit list follows buttons that come, go, move and change parents between two taps' worth of queries.
class HitListTest : public UiTest {
 protected:
  Button& MakeButton(const char* name, GameObject* parent, glm::vec2 at) {
    RectTransform& rect = MakeRect(name, parent, at, {200, 200});
    rect.GetGameObject().AddComponent<Image>();
    return rect.GetGameObject().AddComponent<Button>();
  }
  Selectable* At(glm::vec2 point) { return Ui().FindPressTarget(point); }
};

TEST_F(HitListTest, FollowsButtonsThatComeGoMoveAndChangeParents) {
  Button& under = MakeButton("Under", nullptr, {0, 0});
  context.Start();
  const glm::vec2 middle = CenterOf(*under.GetComponent<RectTransform>());
  EXPECT_EQ(At(middle), &under);

  Button& over = MakeButton("Over", nullptr, {0, 0});
  EXPECT_EQ(At(middle), &over) << "a button made since is on top";

  over.GetGameObject().SetActive(false);
  EXPECT_EQ(At(middle), &under) << "a hidden one takes nothing";
  over.GetGameObject().SetActive(true);

  over.GetComponent<RectTransform>()->anchoredPosition.x += 500;
  EXPECT_EQ(At(middle), &under) << "moved away by a field";

  GameObject& holder = MakeCanvas("Top canvas", 5);
  Button& top = MakeButton("Top", &holder, {0, 0});
  EXPECT_EQ(At(middle), &top) << "a canvas with a higher order draws over";

  top.GetTransform().SetParent(&canvas->GetTransform(), false);
  top.GetTransform().SetSiblingIndex(0);
  EXPECT_EQ(At(middle), &under) << "moved under the first canvas, before its siblings";

  Destroy(under.GetGameObject());
  EXPECT_EQ(At(middle), &top) << "a destroyed button is absent at once";
  context.StepFrame();
  EXPECT_EQ(At(middle), &top);
}

TEST_F(HitListTest, APlainObjectComesAndGoesWithoutTheListsBeingMadeAgain) {
  Button& button = MakeButton("Button", nullptr, {0, 0});
  context.Start();
  const glm::vec2 middle = CenterOf(*button.GetComponent<RectTransform>());
  Engine& engine = context.GetEngine();
  GameObject& sound = context.Create("Sound", &button.GetTransform());
  context.Create("Echo", &sound.GetTransform());
  EXPECT_EQ(At(middle), &button);
  const uint64_t stamp = engine.InterfaceStamp();
  Destroy(sound);
  context.StepFrame();
  EXPECT_EQ(engine.InterfaceStamp(), stamp) << "nothing of the interface went";
  EXPECT_EQ(At(middle), &button);

  // A plain object that gains parts below it is listed with them.
  GameObject& holder = context.Create("Holder", &canvas->GetTransform());
  EXPECT_EQ(At(middle), &button);
  Button& over = MakeButton("Over", &holder, {0, 0});
  EXPECT_EQ(At(middle), &over) << "a button under a plain object";
  Destroy(holder);
  EXPECT_EQ(At(middle), &button) << "gone with the plain object above it";
  context.StepFrame();
  EXPECT_EQ(At(middle), &button);
}

// Scroll views are numbered within their canvas's list: one in a canvas listed after another's still clips.
TEST_F(HitListTest, AScrollViewClipsInACanvasListedAfterAnother) {
  RectTransform& firstView = MakeRect("First view", nullptr, {-300, 0}, {200, 200});
  firstView.GetGameObject().AddComponent<ScrollRect>();
  Button& inFirst = MakeButton("In the first view", &firstView.GetGameObject(), {0, 0});
  GameObject& top = MakeCanvas("Top", 1);
  RectTransform& view = MakeRect("View", &top, {300, 0}, {200, 200});
  view.GetGameObject().AddComponent<ScrollRect>();
  Button& wide = MakeButton("Wide", &view.GetGameObject(), {0, 0});
  wide.GetComponent<RectTransform>()->sizeDelta = {600, 200};
  // Listed after the view and off: it catches nothing and clips only what is below it.
  MakeRect("Idle view", &top, {60, 0}, {200, 200}).GetGameObject().AddComponent<ScrollRect>().SetEnabled(false);
  context.Start();
  const glm::vec2 inView = CenterOf(view);
  const glm::vec2 beside = inView - glm::vec2(120, 0);  // on the wide button, outside the view
  const auto expectClipped = [&](const char* when) {
    EXPECT_EQ(At(CenterOf(firstView)), &inFirst) << when;
    EXPECT_EQ(At(inView), &wide) << when;
    EXPECT_EQ(At(beside), nullptr) << when;
    const UiSystem::Still still(Ui());
    EXPECT_EQ(At(beside), nullptr) << "held, " << when;
  };
  expectClipped("at first");
  MakeButton("Elsewhere", &top, {0, 600});
  expectClipped("after the top canvas changed");
  MakeButton("Elsewhere", nullptr, {0, 600});
  expectClipped("after the first canvas changed");
}

/// The kept lists are built again only in part: after any change, what they give is what lists built
/// from nothing give. Random changes to screens of buttons, each followed by the comparison.
TEST_F(HitListTest, KeptListsAnswerAsNewOnesThroughRandomChanges) {
  std::mt19937 random(25);
  auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  std::vector<Ref<GameObject>> objects;  // everything made under a canvas, the canvases' objects too
  auto live = [&] {
    std::erase_if(objects, [](const Ref<GameObject>& o) { return !o.Get(); });
    return objects.empty() ? canvas : objects[static_cast<std::size_t>(below(static_cast<int>(objects.size())))].Get();
  };
  auto addButton = [&](GameObject* parent) {
    const glm::vec2 at(static_cast<float>(below(800) - 400), static_cast<float>(below(1600) - 800));
    objects.emplace_back(&MakeButton("Button", parent, at).GetGameObject());
  };
  for (int screen = 0; screen < 3; ++screen) {
    RectTransform& panel = MakeRect("Screen", nullptr, {0, 0}, {1080, 1920});
    objects.emplace_back(&panel.GetGameObject());
    for (int i = 0; i < 6; ++i) addButton(&panel.GetGameObject());
  }
  context.Start();

  auto expectSameAnswers = [&](int step) {
    UiSystem fresh;  // lists nothing yet: builds from the scene as it stands
    std::vector<Graphic*> kept, made;
    for (const auto& g : Ui().GraphicsInDrawOrder()) kept.push_back(g.Get());
    for (const auto& g : fresh.GraphicsInDrawOrder()) made.push_back(g.Get());
    ASSERT_EQ(kept, made) << "drawing order after step " << step;
    for (float x = 30; x < 540; x += 120) {
      for (float y = 30; y < 960; y += 120) {
        const glm::vec2 point(x, y);
        std::vector<Component*> keptHits, madeHits;
        for (const UiRaycastHit& hit : Ui().RaycastAll(point)) keptHits.push_back(hit.element.Get());
        for (const UiRaycastHit& hit : fresh.RaycastAll(point)) madeHits.push_back(hit.element.Get());
        ASSERT_EQ(keptHits, madeHits) << "hits at " << x << "," << y << ", step " << step;
        ASSERT_EQ(Ui().IsPointerOverUI(point), !madeHits.empty());
        ASSERT_EQ(Ui().FindPressTarget(point), fresh.FindPressTarget(point)) << "press at " << x << "," << y << ", step " << step;
      }
    }
    // Held still, as the bot reads a screen: one look answers every point alike.
    const UiSystem::Still still(Ui());
    for (float x = 30; x < 540; x += 60) {
      for (float y = 30; y < 960; y += 60) {
        const glm::vec2 point(x, y);
        ASSERT_EQ(Ui().FindPressTarget(point), fresh.FindPressTarget(point)) << "held, at " << x << "," << y << ", step " << step;
        ASSERT_EQ(Ui().IsPointerOverUI(point), fresh.IsPointerOverUI(point));
      }
    }
  };
  for (int step = 0; step < 300; ++step) {
    GameObject* object = live();
    switch (below(10)) {
      case 0: addButton(object); break;
      case 1:
        if (object != canvas) Destroy(*object);
        break;
      case 2: {
        GameObject* parent = live();
        if (object != canvas && !parent->GetTransform().IsChildOf(object->GetTransform())) {
          object->GetTransform().SetParent(&parent->GetTransform(), false);
        }
        break;
      }
      case 3: object->GetTransform().SetSiblingIndex(below(4)); break;
      case 4: object->SetActive(!object->ActiveSelf()); break;
      case 5:
        // A canvas of its own in the middle of a tree, or a new screen canvas.
        if (below(2) == 0 && object != canvas && !object->GetComponent<Canvas>()) {
          object->AddComponent<Canvas>().sortingOrder = below(3);
        } else {
          GameObject& holder = MakeCanvas("Canvas", below(3));
          objects.emplace_back(&holder);
          addButton(&holder);
        }
        break;
      case 6:
        if (Image* image = object->GetComponent<Image>()) {
          Destroy(*image);
        } else if (object->GetComponent<RectTransform>()) {
          object->AddComponent<Image>();
        } else {
          object->AddComponent<RectTransform>();  // a plain object becomes part of the screen
        }
        break;
      case 7:
        // Without interface parts (a sound played under a screen): listed only once parts come below it.
        objects.emplace_back(&context.Create("Plain", &object->GetTransform()));
        break;
      case 8:
        // A scroll view clips what is below it to its own rectangle.
        if (object->GetComponent<RectTransform>() && !object->GetComponent<ScrollRect>()) {
          object->AddComponent<ScrollRect>();
        } else if (ScrollRect* scroll = object->GetComponent<ScrollRect>()) {
          Destroy(*scroll);
        }
        break;
      default: context.StepFrame(); break;
    }
    expectSameAnswers(step);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
