/*
 * Judges the screen as a person would, by what shows and what a press would hit. Pressable is the
 * test for one button; PressableButtons and PressableIn apply it to many while holding the screen
 * still. With no current UI system, nothing counts as pressable.
 */
#include "app/bot/ScreenReading.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace app {

using namespace engine;

bool Shown(const GameObject* object) { return object && object->ActiveInHierarchy(); }
// Looks only at the component's object, not at whether the component itself is enabled; TextShown
// checks both.
bool Shown(const Component* component) { return component && Shown(&component->GetGameObject()); }

std::string LabelOf(const Button& button) {
  for (const Text* text : button.GetGameObject().GetComponentsInChildren<Text>()) {
    if (!text->GetText().empty()) return text->GetText();
  }
  return {};
}

std::string TextShown(const Text* label) { return label && label->IsActiveAndEnabled() ? label->GetText() : std::string(); }

bool Contains(const std::string& text, std::initializer_list<const char*> words) {
  std::string lower = text;
  // Only the text is lowered, so the words must be given in lower case. The unsigned char matters
  // because tolower is undefined for negative values.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* word : words) {
    if (lower.find(word) != std::string::npos) return true;
  }
  return false;
}

int NumberIn(const std::string& text) {
  const auto digit = std::find_if(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
  if (digit == text.end()) return -1;
  int value = 0;
  // Stops at the first non-digit: "level 7 of 20" gives 7 and "1,250" gives 1. A minus sign is
  // ignored.
  for (auto it = digit; it != text.end() && std::isdigit(static_cast<unsigned char>(*it)); ++it) value = value * 10 + (*it - '0');
  return value;
}

bool Pressable(Button& button) {
  const UiSystem* ui = UiSystem::Current();
  const RectTransform* rect = button.GetComponent<RectTransform>();
  // A button whose centre is covered fails even if its edge could still be pressed.
  return ui && rect && button.IsInteractable() && ui->FindPressTarget(rect->GetScreenRect().Center()) == &button;
}

const std::vector<Button*>& PressableButtons() {
  static const std::vector<Button*> none;
  const UiSystem* ui = UiSystem::Current();
  if (!ui) return none;
  // Must be made before Still::Current() is read below, since that value tells whether the list
  // belongs to this hold.
  const UiSystem::Still still(*ui);  // one look at the screen for every button
  // A held screen stands still: asked again in the same hold (one decision), the answer is the same.
  static uint64_t foundIn = 0;
  // Shared by all callers and refilled in place, so copy what has to outlast the hold.
  static std::vector<Button*> found;
  if (foundIn != UiSystem::Still::Current()) {
    foundIn = UiSystem::Still::Current();
    found.clear();
    for (Button* button : FindObjectsOfType<Button>()) {
      if (Pressable(*button)) found.push_back(button);
    }
  }
  return found;
}

Button* PressableIn(const GameObject* object) {
  const UiSystem* ui = UiSystem::Current();
  if (!ui || !Shown(object)) return nullptr;
  const UiSystem::Still still(*ui);
  for (Button* button : object->GetComponentsInChildren<Button>()) {
    if (Pressable(*button)) return button;
  }
  return nullptr;
}

}  // namespace app
