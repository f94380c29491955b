// Layouts and hit lists are kept between queries: every change a game makes between two queries
// must show in the second, whether it goes through a setter or writes a field.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "engine/core/Objects.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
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

}  // namespace
