/*
 * Checks that RegisterUiComponents fills a ComponentRegistry with the widget types and fields that
 * content names, and that an instantiated widget tree works on its own. A table runs one lookup
 * per type and a separate test pins the total, so a newly registered widget needs both a table row
 * and a higher count. The copy test builds a button cell out of templates, instantiates it under
 * the fixture's canvas and taps it through Input.
 */
#include "engine/ui/UiComponents.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using namespace engine;
using ui_test::UiTest;

std::vector<std::string> FieldNames(const ComponentType& type) {
  std::vector<std::string> names;
  for (const FieldInfo& field : type.fields) names.push_back(field.name);
  return names;
}

struct RegisteredCase {
  const char* type;
  std::vector<std::string> someFields;  // fields content relies on
};

// GoogleTest finds this by argument-dependent lookup and prints the type name for a failing case
// instead of the bytes of the struct.
void PrintTo(const RegisteredCase& c, std::ostream* os) { *os << c.type; }

// Each row holds a subset of the type's fields. Extra registered fields pass, while a renamed or
// dropped one listed here fails with "type.field" in the message.
const RegisteredCase kRegisteredCases[] = {
    {"RectTransform", {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"}},
    {"Canvas", {"renderMode", "sortingOrder", "referenceWidth", "referenceHeight", "matchWidthOrHeight"}},
    {"Image", {"color", "raycastTarget", "sprite", "fillMethod", "fillAmount"}},
    {"Text", {"color", "raycastTarget", "text", "fontSize", "alignment", "wrap"}},
    {"Button", {"interactable", "targetImage", "onClick"}},
    {"Toggle", {"interactable", "isOn", "graphic", "onValueChanged"}},
    {"Dropdown", {"options", "value", "captionText", "onValueChanged"}},
    {"InputField", {"text", "textComponent", "placeholder", "onEndEdit"}},
    {"ScrollRect", {"content", "viewport", "horizontal", "vertical", "normalizedPosition"}},
    {"Outline", {"effectColor", "effectDistance"}},
    {"DebugLines", {"defaultColor", "frustumCulling"}},
    {"Joystick", {"handleRange", "deadZone", "background", "handle"}},
    {"HorizontalLayoutGroup", {"spacing", "padding", "alignment"}},
    {"ActiveSwitch", {"target"}},
    {"LandscapeLayout", {"anchor", "position", "size"}},
};

class UiRegistrationTest : public ::testing::TestWithParam<RegisteredCase> {};

TEST_P(UiRegistrationTest, EveryWidgetIsRegisteredWithItsContentFields) {
  const RegisteredCase& c = GetParam();
  ComponentRegistry registry;
  RegisterUiComponents(registry);
  const ComponentType* type = registry.Find(c.type);
  // Stops the case here, because the next step dereferences the pointer.
  ASSERT_NE(type, nullptr) << c.type << " is not registered";
  const std::vector<std::string> names = FieldNames(*type);
  for (const std::string& field : c.someFields) {
    EXPECT_NE(std::find(names.begin(), names.end(), field), names.end()) << c.type << "." << field;
  }
}

// The type name becomes the suffix of the test name, so it must be unique in the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, UiRegistrationTest, ::testing::ValuesIn(kRegisteredCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.type); });

// Catches a type that is registered without a table row, which the lookups above would not notice.
TEST(UiRegistrationCountTest, FifteenWidgets) {
  ComponentRegistry registry;
  RegisterUiComponents(registry);
  EXPECT_EQ(registry.All().size(), 15u);
}

TEST_F(UiTest, CopyingAWidgetTreeKeepsItsFieldsAndPointsReferencesIntoTheCopy) {
  GameObject& cell = context.CreateTemplate("Cell");
  auto& cellRect = cell.AddComponent<RectTransform>();
  cellRect.sizeDelta = {300, 120};
  auto& fill = cell.AddComponent<Image>();
  fill.fillAmount = 0.3f;
  fill.sprite = SpriteId{"hp_bar"};
  auto& button = cell.AddComponent<Button>();
  // Points at the template's own image. A copy that kept this pointer as it is would tint the
  // template, so the reference has to be redirected while copying.
  button.targetImage = &fill;
  button.onClick.push_back(Bind("Count"));
  GameObject& labelObject = context.CreateTemplate("Label", &cell.GetTransform());
  labelObject.AddComponent<RectTransform>();
  labelObject.AddComponent<Text>().text = "level 5";
  context.Start();

  GameObject& copy = Instantiate(cell, &canvas->GetTransform());
  auto* copiedImage = copy.GetComponent<Image>();
  auto* copiedButton = copy.GetComponent<Button>();
  ASSERT_NE(copiedImage, nullptr);
  ASSERT_NE(copiedButton, nullptr);
  EXPECT_FLOAT_EQ(copiedImage->fillAmount, 0.3f);
  EXPECT_EQ(copiedImage->sprite.id, "hp_bar");
  EXPECT_EQ(copiedButton->targetImage.Get(), copiedImage) << "the reference points into the copy";
  EXPECT_EQ(copy.GetComponent<RectTransform>()->sizeDelta, glm::vec2(300, 120));
  EXPECT_EQ(copy.GetTransform().Find("Label")->GetGameObject().GetComponent<Text>()->text, "level 5");
  // The probe lies outside the copied tree, so the binding must keep its target, unlike
  // targetImage. One press and release gives a count of 1.
  Tap(CenterOf(*copy.GetComponent<RectTransform>()));
  EXPECT_EQ(probe->count, 1) << "the copied binding still reaches its handler";
}

}  // namespace
