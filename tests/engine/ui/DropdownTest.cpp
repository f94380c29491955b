/*
 * Opens, taps and closes a dropdown with three options and checks its value, its caption and the
 * taps it keeps from what lies below. The fixture puts a counting button under the place where the
 * list opens, so a tap that leaks through the list shows up in the probe's count. Chosen values
 * are gathered in the probe's choices, in the order they were notified.
 */
#include "engine/ui/Dropdown.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using namespace engine;
using ui_test::UiTest;

class DropdownTest : public UiTest {
 protected:
  DropdownTest() {
    rect = &MakeRect("Islands", nullptr, {0, 400}, {400, 100});
    rect->GetGameObject().AddComponent<Image>();
    dropdown = &rect->GetGameObject().AddComponent<Dropdown>();
    RectTransform& captionRect = MakeRect("Caption", &rect->GetGameObject(), {0, 0}, {400, 100});
    caption = &captionRect.GetGameObject().AddComponent<Text>();
    dropdown->captionText = caption;
    dropdown->AddOptions({"Small", "Long", "Round"});
    dropdown->onValueChanged.push_back(Bind("Choose"));
    // A button where the open list's second row will be.
    behindRect = &MakeRect("Behind", nullptr, {0, 200}, {400, 100});
    behindRect->GetGameObject().AddComponent<Image>();
    behindRect->GetGameObject().AddComponent<Button>().onClick.push_back(Bind("Count"));
    context.Start();
  }
  RectTransform* rect = nullptr;
  Dropdown* dropdown = nullptr;
  Text* caption = nullptr;
  RectTransform* behindRect = nullptr;
};

TEST_F(DropdownTest, CaptionShowsTheChosenOption) {
  EXPECT_EQ(caption->text, "Small");
  dropdown->SetValue(2);
  EXPECT_EQ(caption->text, "Round");
  dropdown->ClearOptions();
  EXPECT_EQ(caption->text, "") << "no option, no caption";
  // The value may therefore lie past the end of the list, here 2 with no options, and the caption
  // has to cope with that.
  EXPECT_EQ(dropdown->GetValue(), 2) << "clearing does not choose";
  dropdown->AddOption("Flat");
  EXPECT_EQ(dropdown->OptionCount(), 1);
}

TEST_F(DropdownTest, SetValueIsLimitedToTheListAndNotifiesOnlyChanges) {
  // With three options the calls give 2 (7 limited), 2 again (no change, no notice), 0 (-3
  // limited) and then 1 in silence, which leaves 2 and 0 in the choices.
  dropdown->SetValue(7);
  dropdown->SetValue(2);
  dropdown->SetValue(-3);
  dropdown->SetValueWithoutNotify(1);
  EXPECT_EQ(probe->choices, (std::vector<int>{2, 0}));
  EXPECT_EQ(dropdown->GetValue(), 1);
}

TEST_F(DropdownTest, TapOpensTheListAndATapOnARowChoosesIt) {
  Tap(CenterOf(*rect));
  ASSERT_TRUE(dropdown->IsExpanded());
  EXPECT_EQ(Ui().GetOpenDropdown(), dropdown);
  EXPECT_TRUE(Ui().IsPointerOverUI({5, 5})) << "an open list blocks the whole screen";
  std::array<glm::vec2, 4> row{};
  ASSERT_TRUE(dropdown->GetOptionScreenCorners(1, row));
  // Corners 0 and 2 lie opposite each other, so their mean is the middle of the row.
  const glm::vec2 rowCenter = (row[0] + row[2]) * 0.5f;
  EXPECT_TRUE(behindRect->ContainsScreenPoint(rowCenter)) << "the row lies over the button";
  Tap(rowCenter);
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(dropdown->GetValue(), 1);
  EXPECT_EQ(caption->text, "Long");
  EXPECT_EQ(probe->choices, (std::vector<int>{1}));
  EXPECT_EQ(probe->count, 0) << "the button under the list got nothing";
}

TEST_F(DropdownTest, TapOutsideTheOpenListClosesItAndGoesNoFurther) {
  dropdown->Show();
  // A point near the bottom left corner, away from both the control and its rows.
  Tap({20, 940});
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_TRUE(probe->choices.empty());
  Tap(CenterOf(*behindRect));
  EXPECT_EQ(probe->count, 1) << "closed, the screen takes taps again";
}

TEST_F(DropdownTest, ListOpensUpwardWithoutRoomBelow) {
  // Puts the control's centre at 480 + 450 = 930 pixels on a screen 960 high. Its lower edge is at
  // 955, which leaves 5 pixels below and no room for a row.
  rect->anchoredPosition = {0, -900};
  dropdown->Show();
  std::array<glm::vec2, 4> first{};
  ASSERT_TRUE(dropdown->GetOptionScreenCorners(0, first));
  EXPECT_LT(first[0].y, rect->GetScreenRect().y) << "rows sit above the control";
  std::array<glm::vec2, 4> last{};
  ASSERT_TRUE(dropdown->GetOptionScreenCorners(2, last));
  // Screen y grows downward, so the smaller y of the first option means it is the upper one.
  EXPECT_LT(first[0].y, last[0].y) << "and still read from the top";
}

TEST_F(DropdownTest, HidingTheObjectClosesTheList) {
  dropdown->Show();
  rect->GetGameObject().SetActive(false);
  // No frame is stepped in between: the list must close within SetActive itself.
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(Ui().GetOpenDropdown(), nullptr);
}

}  // namespace
