/*
 * Edits one line of UTF-8 text while the field has focus, and reports changes and the end of the
 * edit. ActivateInputField remembers the text and tells the UiSystem; Update then appends typed
 * text, applies Backspace and the limit, and handles Escape and Return. Changed refreshes the
 * labels before it notifies. Because a handler may destroy the field, a Ref to it is tested
 * between the bindings and the code listeners.
 */
#include "engine/ui/InputField.h"

#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Bytes of the form 10xxxxxx continue a UTF-8 character and other bytes start one, so "é" (C3 A9)
// counts once.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::size_t CountCharacters(const std::string& utf8) {
  std::size_t count = 0;
  for (char c : utf8) {
    if (!IsContinuationByte(c)) ++count;
  }
  return count;
}

/// The first `limit` characters of a UTF-8 string, never splitting one.
std::string FirstCharacters(const std::string& utf8, std::size_t limit) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (IsContinuationByte(utf8[i])) continue;
    // Byte i starts the first character too many, so the cut falls on a boundary: limit 1 on "éa"
    // stops at i = 2 and keeps both bytes of "é".
    if (count == limit) return utf8.substr(0, i);
    ++count;
  }
  return utf8;
}

void RemoveLastCharacter(std::string& utf8) {
  while (!utf8.empty() && IsContinuationByte(utf8.back())) utf8.pop_back();
  if (!utf8.empty()) utf8.pop_back();
}

}  // namespace

void InputField::Declare(Fields<InputField>& f) {
  DeclareSelectable(f);
  f.Add("text", &InputField::text);
  f.Add("textComponent", &InputField::textComponent);
  f.Add("placeholder", &InputField::placeholder);
  f.Add("characterLimit", &InputField::characterLimit);
  f.Add("onValueChanged", &InputField::onValueChanged);
  f.Add("onEndEdit", &InputField::onEndEdit);
}

void InputField::Start() { ShowText(); }

void InputField::Update() {
  if (!focused) return;
  const std::string before = text;
  std::string typed = Input::InputString();
  // Control characters arrive as keys, not as text.
  std::erase_if(typed, [](char c) { return static_cast<unsigned char>(c) < 0x20; });
  if (!typed.empty()) text += typed;
  if (Input::GetKeyDown(Key::Backspace)) RemoveLastCharacter(text);
  // Cutting before the comparison below means that typing at the end of a field already at its
  // limit leaves the text equal to before, and nobody is notified.
  if (characterLimit > 0 && CountCharacters(text) > static_cast<std::size_t>(characterLimit)) {
    text = FirstCharacters(text, static_cast<std::size_t>(characterLimit));
  }
  if (text != before) {
    Ref<InputField> self(this);
    Changed();
    if (!self.Get()) return;
  }
  if (Input::GetKeyDown(Key::Escape)) {
    // Restored before the edit ends, so the end-edit handlers receive the old text.
    SetText(textAtFocus);
    DeactivateInputField();
  } else if (Input::GetKeyDown(Key::Return)) {
    DeactivateInputField();
  }
}

void InputField::OnDisable() {
  // Hidden while typing (a panel closed, the scene ending): the edit is dropped without calling anyone.
  if (focused) {
    focused = false;
    if (UiSystem* ui = UiSystem::Current()) ui->SetFocusedInputField(nullptr, this);
  }
  Selectable::OnDisable();
}

void InputField::SetText(std::string value) {
  const std::string before = text;
  SetTextWithoutNotify(std::move(value));
  if (text != before) Changed();
}

void InputField::SetTextWithoutNotify(std::string value) {
  text = characterLimit > 0 ? FirstCharacters(value, static_cast<std::size_t>(characterLimit)) : std::move(value);
  ShowText();
}

void InputField::ActivateInputField() {
  if (focused || !IsInteractable()) return;
  focused = true;
  textAtFocus = text;
  if (UiSystem* ui = UiSystem::Current()) ui->SetFocusedInputField(this);
}

void InputField::DeactivateInputField() {
  if (!focused) return;
  // Cleared before the handlers run, so a handler that calls this method again returns at once.
  focused = false;
  if (UiSystem* ui = UiSystem::Current()) ui->SetFocusedInputField(nullptr, this);
  Ref<InputField> self(this);
  // A copy, so the listeners get the same text as the bindings even if a binding changes the
  // field.
  const std::string ended = text;
  InvokeAll(onEndEdit, HandlerArg(ended));
  if (self.Get()) endEdit.Raise(ended);
}

void InputField::OnPointerClick(glm::vec2 screenPoint) {
  (void)screenPoint;
  ActivateInputField();
}

void InputField::Changed() {
  ShowText();
  Ref<InputField> self(this);
  const std::string now = text;
  InvokeAll(onValueChanged, HandlerArg(now));
  if (self.Get()) valueChanged.Raise(now);
}

void InputField::ShowText() const {
  if (Text* label = textComponent.Get()) label->text = text;
  if (Text* hint = placeholder.Get()) hint->SetEnabled(text.empty());
}

}  // namespace engine
