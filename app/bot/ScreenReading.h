// What the bot can tell from the screen: whether a thing shows, a button's caption, whether a person
// could press a button now.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace engine {
class Button;
class Component;
class GameObject;
class Text;
}  // namespace engine

namespace app {

[[nodiscard]] bool Shown(const engine::GameObject* object);
[[nodiscard]] bool Shown(const engine::Component* component);
/// The first shown text on or under the button that says something.
[[nodiscard]] std::string LabelOf(const engine::Button& button);
/// A label's text, empty when it is absent or hidden.
[[nodiscard]] std::string TextShown(const engine::Text* label);
/// Whether the text holds any of the words, in any case.
[[nodiscard]] bool Contains(const std::string& text, std::initializer_list<const char*> words);
/// The number in a label such as "level 7" or "250"; -1 when it holds none.
[[nodiscard]] int NumberIn(const std::string& text);
/// Interactable and on top at its centre (not under the loading screen or another panel).
[[nodiscard]] bool Pressable(engine::Button& button);
/// Every button a person could press now; found once per hold of the screen (UiSystem::Still), at
/// the first question, so a decision that needs none costs no look. The list stands until the next
/// look.
[[nodiscard]] const std::vector<engine::Button*>& PressableButtons();
/// A pressable button on or under the object.
[[nodiscard]] engine::Button* PressableIn(const engine::GameObject* object);

}  // namespace app
