/*
 * Checks what UiSystem finds at a screen point and in which order it draws. UiRaycastTest builds a
 * small fixed tree and starts the scene; the tests then change one property at a time and ask
 * again, mostly without stepping a frame, so the answers have to follow the current state of the
 * tree. Hits come topmost first, whereas the canvas, graphic and draw item lists run from back to
 * front.
 */
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Look.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/fixtures/TableCases.h"

namespace {

using namespace engine;
using ui_test::UiTest;

/// Canvas > Panel (full-screen image) > Button (image and button) > Label (text, not a raycast target).
class UiRaycastTest : public UiTest {
 public:
  // MakeRect pins a rectangle to one anchor point, so the panel's anchors are widened afterwards
  // to 0..1; with a zero sizeDelta it then fills the canvas. The button is 400 x 200 units at the
  // centre, which at half a pixel per unit covers x 170..370 and y 430..530 of the 540 x 960
  // screen.
  UiRaycastTest() {
    panelRect = &MakeRect("Panel", nullptr, {0, 0}, {0, 0});
    panelRect->anchorMin = {0, 0};
    panelRect->anchorMax = {1, 1};
    panel = &panelRect->GetGameObject();
    panelImage = &panel->AddComponent<Image>();
    buttonRect = &MakeRect("Button", panel, {0, 0}, {400, 200});
    button = &buttonRect->GetGameObject();
    buttonImage = &button->AddComponent<Image>();
    buttonControl = &button->AddComponent<Button>();
    RectTransform& labelRect = MakeRect("Label", button, {0, 0}, {400, 200});
    label = &labelRect.GetGameObject().AddComponent<Text>();
    label->raycastTarget = false;
    context.Start();
  }
  // Gives "" when nothing is hit and "?" when the first hit's element is gone, so a failure
  // message tells the two apart.
  [[nodiscard]] std::string TopAt(glm::vec2 point) {
    const auto hits = Ui().RaycastAll(point);
    if (hits.empty()) return "";
    Component* top = hits.front().element.Get();
    return top ? top->GetName() : "?";
  }

  RectTransform* panelRect = nullptr;
  GameObject* panel = nullptr;
  Image* panelImage = nullptr;
  RectTransform* buttonRect = nullptr;
  GameObject* button = nullptr;
  Image* buttonImage = nullptr;
  Button* buttonControl = nullptr;
  Text* label = nullptr;
};

struct VisibilityCase {
  const char* name;
  // Runs on the fixture after its scene has started, just before the raycast.
  std::function<void(UiRaycastTest&)> change;
  bool atButton;        // the point is the button's centre, else a point of the panel beside it
  const char* topmost;  // name of the object hit first; "" when nothing is hit
};

void PrintTo(const VisibilityCase& c, std::ostream* os) { *os << c.name; }

const VisibilityCase kVisibilityCases[] = {
    {"AllShownButtonIsTopmost", [](UiRaycastTest&) {}, true, "Button"},
    {"PanelAroundTheButton", [](UiRaycastTest&) {}, false, "Panel"},
    {"HiddenButtonLeavesThePanel", [](UiRaycastTest& t) { t.button->SetActive(false); }, true, "Panel"},
    {"HiddenParentHidesItsChildren", [](UiRaycastTest& t) { t.panel->SetActive(false); }, true, ""},
    {"ControlWithoutImageStillCatches", [](UiRaycastTest& t) { t.buttonImage->SetEnabled(false); }, true, "Button"},
    {"DisabledControlWithoutImageIsTransparent",
     [](UiRaycastTest& t) {
       // Both switches are needed: the row above shows that a control without its image still
       // catches the pointer as long as it is interactable.
       t.buttonImage->SetEnabled(false);
       t.buttonControl->interactable = false;
     },
     true, "Panel"},
    {"NonRaycastImageIsTransparent", [](UiRaycastTest& t) { t.panelImage->raycastTarget = false; }, false, ""},
    {"RaycastLabelIsOnTop", [](UiRaycastTest& t) { t.label->raycastTarget = true; }, true, "Label"},
    {"DisabledCanvasHidesEverything", [](UiRaycastTest& t) { t.canvas->GetComponent<Canvas>()->SetEnabled(false); }, true, ""},
};

class UiVisibilityTest : public UiRaycastTest, public ::testing::WithParamInterface<VisibilityCase> {};

// Asks the same point twice, through RaycastAll and through IsPointerOverUI; the second must be
// true exactly when the first names an object.
TEST_P(UiVisibilityTest, RaycastFindsOnlyShownElements) {
  const VisibilityCase& c = GetParam();
  c.change(*this);
  // The point (30, 30) lies on the full-screen panel but well outside the button, whose left edge
  // is at x = 170.
  const glm::vec2 point = c.atButton ? CenterOf(*buttonRect) : glm::vec2(30, 30);
  EXPECT_EQ(TopAt(point), c.topmost);
  EXPECT_EQ(Ui().IsPointerOverUI(point), std::string(c.topmost) != "");
}

INSTANTIATE_TEST_SUITE_P(Table, UiVisibilityTest, ::testing::ValuesIn(kVisibilityCases),
                         testing_support::CaseName);

// Hits are counted per component, not per object: the button gives two, one for its control and
// one for its image. The label gives none, because the fixture turned its raycastTarget off.
TEST_F(UiRaycastTest, LaterSiblingIsOverEarlierAndHitsComeTopmostFirst) {
  RectTransform& cover = MakeRect("Cover", panel, {0, 0}, {400, 200});
  cover.GetGameObject().AddComponent<Image>();
  const auto hits = Ui().RaycastAll(CenterOf(*buttonRect));
  ASSERT_EQ(hits.size(), 4u);  // cover, button control, button image, panel
  EXPECT_EQ(hits[0].element->GetName(), "Cover");
  EXPECT_EQ(hits.back().element->GetName(), "Panel");
  // Child order is draw order among siblings, so index 0 puts the cover beneath the button
  // although it was created later.
  cover.GetTransform().SetSiblingIndex(0);
  EXPECT_EQ(TopAt(CenterOf(*buttonRect)), "Button") << "moved first, the cover is drawn under the panel's other children";
}

// The canvases start with the orders 0, 5 and -1, so the popup wins. After the change they are 0,
// -2 and -1, which draws Popup first, then Under, then Canvas on top.
TEST_F(UiRaycastTest, HigherSortingOrderCanvasIsOnTopWhateverItsCreationOrder) {
  GameObject& popup = MakeCanvas("Popup", 5);
  GameObject& under = MakeCanvas("Under", -1);
  RectTransform& dialog = MakeRect("Dialog", &popup, {0, 0}, {600, 600});
  dialog.GetGameObject().AddComponent<Image>();
  RectTransform& back = MakeRect("Back", &under, {0, 0}, {1080, 1920});
  back.GetGameObject().AddComponent<Image>();
  EXPECT_EQ(TopAt(CenterOf(*buttonRect)), "Dialog");
  popup.GetComponent<Canvas>()->sortingOrder = -2;
  EXPECT_EQ(TopAt(CenterOf(*buttonRect)), "Button");
  const auto canvases = Ui().CanvasesInDrawOrder();
  ASSERT_EQ(canvases.size(), 3u);
  EXPECT_EQ(canvases.front()->GetName(), "Popup");
  EXPECT_EQ(canvases.back()->GetName(), "Canvas");
}

// The sign's sortingOrder of 100 does not lift it over the screen canvas with order 0: the render
// mode decides before the sorting order does. The button's centre is also the screen's centre,
// where the camera sees the sign, so one raycast meets both.
TEST_F(UiRaycastTest, ScreenCanvasIsOverAWorldCanvas) {
  GameObject& eye = context.Create("Eye");
  eye.AddComponent<Camera>();
  eye.GetTransform().SetPosition({0, 0, -10});
  GameObject& world = context.Create("Sign");
  auto& signRect = world.AddComponent<RectTransform>();
  signRect.sizeDelta = {20, 20};
  auto& signCanvas = world.AddComponent<Canvas>();
  signCanvas.renderMode = CanvasRenderMode::WorldSpace;
  signCanvas.sortingOrder = 100;
  world.AddComponent<Image>();
  const auto hits = Ui().RaycastAll(CenterOf(*buttonRect));
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front().element->GetName(), "Button");
  EXPECT_EQ(hits.back().element->GetName(), "Sign") << "the world sign is under the screen canvas";
  eye.SetActive(false);
  EXPECT_EQ(Ui().RaycastAll(CenterOf(*buttonRect)).back().element->GetName(), "Panel")
      << "without a camera a world canvas is not seen";
}

// Goes through the ways a camera can stop showing: inactive object, disabled component, destroyed
// object. The fixture's own canvas has no camera and is shown, so a canvas whose camera was
// destroyed must not be taken for one that was not given any.
TEST_F(UiRaycastTest, AScreenCanvasOfACameraGoesWithThatCamera) {
  GameObject& eye = context.Create("Eye");
  Camera& camera = eye.AddComponent<Camera>();
  GameObject& stage = MakeCanvas("Stage", 5);
  stage.GetComponent<Canvas>()->worldCamera = &camera;
  RectTransform& banner = MakeRect("Banner", &stage, {0, 0}, {400, 200});
  banner.GetGameObject().AddComponent<Image>();
  EXPECT_EQ(TopAt(CenterOf(*buttonRect)), "Banner");
  eye.SetActive(false);
  EXPECT_EQ(TopAt(CenterOf(*buttonRect)), "Button") << "hidden with its camera";
  // Just the fixture's canvas is left: a canvas hidden with its camera drops out of the draw order
  // too, not only out of raycasts.
  EXPECT_EQ(Ui().CanvasesInDrawOrder().size(), 1u);
  eye.SetActive(true);
  camera.SetEnabled(false);
  EXPECT_EQ(TopAt(CenterOf(*buttonRect)), "Button") << "a disabled camera shows nothing either";
  camera.SetEnabled(true);
  EXPECT_EQ(TopAt(CenterOf(*buttonRect)), "Banner");
  Destroy(eye);
  EXPECT_EQ(TopAt(CenterOf(*buttonRect)), "Button") << "a removed camera takes its screens along";
}

// "Button" appears once, for its image, since the control is not a Graphic. In the second list the
// label is enabled again but still absent, because its parent is inactive.
TEST_F(UiRaycastTest, GraphicsInDrawOrderListsShownGraphicsBackToFront) {
  label->SetEnabled(false);
  auto names = [&] {
    std::vector<std::string> result;
    for (const Ref<Graphic>& g : Ui().GraphicsInDrawOrder()) result.push_back(g->GetName());
    return result;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"Panel", "Button"}));
  label->SetEnabled(true);
  button->SetActive(false);
  EXPECT_EQ(names(), (std::vector<std::string>{"Panel"}));
}

// A model standing on the canvas: an object without a rectangle, with Looks, under a rectangle. It is
// drawn where its root comes in the tree, once for all its parts.
TEST_F(UiRaycastTest, DrawItemsPutAModelOnTheCanvasInItsPlaceInTheTree) {
  GameObject& model = context.Create("Model", &panel->GetTransform());
  model.AddComponent<Look>();
  model.GetTransform().SetSiblingIndex(0);  // before the button
  // The ear has a Look of its own but adds no item, as it belongs to the model above it.
  context.Create("Ear", &model.GetTransform()).AddComponent<Look>();
  auto items = [&] {
    std::vector<std::string> result;
    for (const UiDrawItem& item : Ui().DrawItemsInDrawOrder()) {
      // The model reference is tested first and the graphic is read only without one. The prefix
      // keeps a model apart from a graphic of the same name.
      result.push_back(item.model.Get() ? "model " + item.model->GetName() : item.graphic->GetName());
    }
    return result;
  };
  EXPECT_EQ(items(), (std::vector<std::string>{"Panel", "model Model", "Button", "Label"}));
  model.GetComponent<Look>()->SetEnabled(false);
  EXPECT_EQ(items(), (std::vector<std::string>{"Panel", "model Model", "Button", "Label"})) << "its ear still shows";
  // Switching off the root object takes the ear with it, so no part is left to draw and the item
  // goes.
  model.SetActive(false);
  EXPECT_EQ(items(), (std::vector<std::string>{"Panel", "Button", "Label"}));
}

// The search climbs from the topmost hit to a control: from the label to its parent button. At
// (30, 30) the panel is hit but has no control above it, so the result is null, as it is for a
// button that is not interactable.
TEST_F(UiRaycastTest, FindPressTargetNamesTheControlAboveTheHit) {
  label->raycastTarget = true;
  EXPECT_EQ(Ui().FindPressTarget(CenterOf(*buttonRect)), buttonControl) << "a label hands the press to its button";
  EXPECT_EQ(Ui().FindPressTarget({30, 30}), nullptr);
  buttonControl->interactable = false;
  EXPECT_EQ(Ui().FindPressTarget(CenterOf(*buttonRect)), nullptr);
}

// A second InstallUi must return the same system instead of replacing it, so callers may install
// without checking first.
TEST(UiInstallTest, InstallingUiBringsInputFirstAndOnce) {
  testing_support::SceneTestContext context;
  UiSystem& ui = InstallUi(context.GetEngine());
  EXPECT_NE(Input::System(), nullptr);
  EXPECT_EQ(&InstallUi(context.GetEngine()), &ui);
  EXPECT_EQ(UiSystem::Current(), &ui);
}

}  // namespace
