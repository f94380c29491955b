/*
 * Checks how a Toggle changes state, whom it tells and when its check mark shows. The fixture puts
 * the mark over the toggle, links it as the graphic and binds a handler whose received states
 * collect in the probe's flags. Tests then tap the toggle or set its state from code.
 */
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using namespace engine;
using ui_test::UiTest;

class ToggleTest : public UiTest {
 protected:
  ToggleTest() {
    rect = &MakeRect("Music", nullptr, {0, 0}, {160, 160});
    rect->GetGameObject().AddComponent<Image>();
    toggle = &rect->GetGameObject().AddComponent<Toggle>();
    RectTransform& mark = MakeRect("Check", &rect->GetGameObject(), {0, 0}, {100, 100});
    check = &mark.GetGameObject().AddComponent<Image>();
    // The mark covers the middle, where the taps land, so it is kept from catching the pointer in
    // place of the toggle's own image.
    check->raycastTarget = false;
    toggle->graphic = check;
    toggle->onValueChanged.push_back(Bind("Flag"));
    context.Start();
  }
  RectTransform* rect = nullptr;
  Toggle* toggle = nullptr;
  Image* check = nullptr;
};

TEST_F(ToggleTest, ClickFlipsItAndPassesTheNewState) {
  std::vector<bool> heard;
  toggle->valueChanged.Add([&](bool on) { heard.push_back(on); });
  Tap(CenterOf(*rect));
  EXPECT_TRUE(toggle->IsOn());
  Tap(CenterOf(*rect), PointerDevice::Touch);
  EXPECT_FALSE(toggle->IsOn());
  EXPECT_EQ(probe->flags, (std::vector<bool>{true, false}));
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(ToggleTest, SettingWithoutNotifyOrToTheSameStateCallsNobody) {
  toggle->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(toggle->IsOn());
  // The silent call has already turned it on, so this changes nothing and notifies nobody.
  toggle->SetIsOn(true);
  EXPECT_TRUE(probe->flags.empty());
  toggle->SetIsOn(false);
  EXPECT_EQ(probe->flags, (std::vector<bool>{false}));
}

TEST_F(ToggleTest, CheckMarkShowsWhileOnHoweverTheStateWasSet) {
  EXPECT_FALSE(check->IsEnabled()) << "starts off";
  toggle->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(check->IsEnabled());
  // The setters update the mark at once, but a direct write to the field shows after the next
  // frame step.
  toggle->isOn = false;  // content and code may set the field directly
  context.StepFrame();
  EXPECT_FALSE(check->IsEnabled());
}

TEST_F(ToggleTest, NoArgumentHandlerIgnoresTheState) {
  // This joins the fixture's handler, so one tap must reach both.
  toggle->onValueChanged.push_back(Bind("Count"));
  Tap(CenterOf(*rect));
  EXPECT_EQ(probe->count, 1);
  EXPECT_EQ(probe->flags, (std::vector<bool>{true}));
}

}  // namespace
