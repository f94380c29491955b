/*
 * Checks that a component shows or hides an object when its handler is called by name through a
 * binding, either from a button tap or straight from the test. The fixture builds the panel, its
 * button and the switch but does not start the scene, so a test adds its bindings or sets the
 * target first and then calls Start.
 */
#include "engine/ui/ActiveSwitch.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using namespace engine;
using ui_test::UiTest;

class ActiveSwitchTest : public UiTest {
 protected:
  ActiveSwitchTest() {
    panel = &MakeRect("Panel", nullptr, {0, 0}, {800, 800}).GetGameObject();
    close = &MakeRect("Close", panel, {0, 0}, {200, 100});
    close->GetGameObject().AddComponent<Image>();
    button = &close->GetGameObject().AddComponent<Button>();
    panelSwitch = &panel->AddComponent<ActiveSwitch>();
  }
  // The handler is found by component and handler name on the panel. The bool travels as the
  // binding's argument, so one handler serves both showing and hiding.
  HandlerBinding SwitchPanel(bool active) {
    HandlerBinding binding;
    binding.target = panel;
    binding.component = ActiveSwitch::TypeName;
    binding.handler = "SetActive";
    binding.argument = active;
    return binding;
  }

  GameObject* panel = nullptr;
  RectTransform* close = nullptr;
  Button* button = nullptr;
  ActiveSwitch* panelSwitch = nullptr;
};

TEST_F(ActiveSwitchTest, AClosingButtonHidesItsPanelAndAHiddenPanelCanBeShownAgain) {
  button->onClick.push_back(SwitchPanel(false));
  context.Start();
  Tap(CenterOf(*close));
  EXPECT_FALSE(panel->ActiveSelf());
  // The switch sits on the hidden panel and still answers.
  SwitchPanel(true).Invoke();
  EXPECT_TRUE(panel->ActiveSelf());
}

TEST_F(ActiveSwitchTest, WithATargetItSwitchesThatObjectInstead) {
  GameObject& other = context.Create("Other");
  panelSwitch->target = &other;
  context.Start();
  SwitchPanel(false).Invoke();
  EXPECT_FALSE(other.ActiveSelf());
  EXPECT_TRUE(panel->ActiveSelf());
}

}  // namespace
