/*
 * Types into a text field through simulated taps, keys and text, and checks its content, its label
 * and placeholder, and when the end of an edit is reported. A tap gives the field focus, typed
 * text goes in only while it has it, and Return, Escape or a press elsewhere ends the edit. The
 * handler bound to onEndEdit stores each reported text in the probe.
 */
#include "engine/ui/InputField.h"

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using namespace engine;
using ui_test::UiTest;

class InputFieldTest : public UiTest {
 protected:
  InputFieldTest() {
    rect = &MakeRect("CoinInput", nullptr, {0, 0}, {500, 100});
    rect->GetGameObject().AddComponent<Image>();
    field = &rect->GetGameObject().AddComponent<InputField>();
    label = &MakeRect("Text", &rect->GetGameObject(), {0, 0}, {500, 100}).GetGameObject().AddComponent<Text>();
    hint = &MakeRect("Placeholder", &rect->GetGameObject(), {0, 0}, {500, 100}).GetGameObject().AddComponent<Text>();
    hint->text = "Cost: 40";
    field->textComponent = label;
    field->placeholder = hint;
    field->onEndEdit.push_back(Bind("Entered"));
    context.Start();
  }
  // Steps one frame with the key down and one with it up, so that two calls in a row are two
  // separate presses.
  void Press(Key key) {
    Input::SetKey(key, true);
    context.StepFrame();
    Input::SetKey(key, false);
    context.StepFrame();
  }
  void Type(const char* text) {
    Input::AddText(text);
    context.StepFrame();
  }
  RectTransform* rect = nullptr;
  InputField* field = nullptr;
  Text* label = nullptr;
  Text* hint = nullptr;
};

TEST_F(InputFieldTest, TapFocusesTypingFillsItAndReturnEndsTheEdit) {
  EXPECT_TRUE(hint->IsEnabled());
  Tap(CenterOf(*rect));
  ASSERT_TRUE(field->IsFocused());
  EXPECT_EQ(Ui().GetFocusedInputField(), field);
  Type("12");
  Type("5");
  // Takes back the 5, leaving 12 from the typed 125.
  Press(Key::Backspace);
  EXPECT_EQ(field->GetText(), "12");
  EXPECT_EQ(label->text, "12");
  EXPECT_FALSE(hint->IsEnabled()) << "the placeholder hides while there is text";
  EXPECT_TRUE(probe->texts.empty()) << "no end of edit while typing";
  Press(Key::Return);
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(probe->texts, (std::vector<std::string>{"12"}));
}

TEST_F(InputFieldTest, PressElsewhereEndsTheEdit) {
  Tap(CenterOf(*rect));
  Type("7");
  Tap({20, 20});
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(probe->texts, (std::vector<std::string>{"7"}));
  Type("9");
  EXPECT_EQ(field->GetText(), "7") << "unfocused, it takes no text";
}

TEST_F(InputFieldTest, EscapePutsBackTheTextItHadWhenFocused) {
  field->SetText("40");
  Tap(CenterOf(*rect));
  Type("00");
  Press(Key::Escape);
  EXPECT_EQ(field->GetText(), "40");
  // Escape still reports an end of edit, with the restored text. There is just one entry, so
  // SetText before the tap reported nothing.
  EXPECT_EQ(probe->texts, (std::vector<std::string>{"40"}));
}

TEST_F(InputFieldTest, CharacterLimitCountsCharactersNotBytes) {
  field->characterLimit = 3;
  field->SetText("h\xC3\xA9llo");  // "héllo"
  // Five characters in six bytes are cut to three characters in four bytes. A limit counted in
  // bytes would have kept only the first two characters.
  EXPECT_EQ(field->GetText(), "h\xC3\xA9l");
  Tap(CenterOf(*rect));
  Press(Key::Backspace);
  Press(Key::Backspace);
  EXPECT_EQ(field->GetText(), "h") << "a two-byte character goes with one backspace";
}

TEST_F(InputFieldTest, ClearingTheTextShowsThePlaceholderAgain) {
  field->SetText("5");
  EXPECT_FALSE(hint->IsEnabled());
  // No focus and no frame is needed: SetText updates the label and the placeholder at once.
  field->SetText("");
  EXPECT_TRUE(hint->IsEnabled());
  EXPECT_EQ(label->text, "");
}

}  // namespace
