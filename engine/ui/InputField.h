// A one-line text entry: a click focuses it, typed text goes in, Return or a press elsewhere ends the edit.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/HandlerBinding.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;

/// While focused it takes Input::InputString() each frame; Backspace removes the last character,
/// Return ends the edit, Escape puts back the text it had when focused and ends the edit.
/// The desktop should start text entry while UiSystem::GetFocusedInputField() is set.
class InputField final : public Selectable {
 public:
  static constexpr const char* TypeName = "InputField";
  static void Declare(Fields<InputField>& f);

  void Start() override;
  void Update() override;
  void OnDisable() override;

  [[nodiscard]] const std::string& GetText() const { return text; }
  [[nodiscard]] bool IsFocused() const { return focused; }
  /// The placeholder shows while the text is empty.
  [[nodiscard]] bool IsShowingPlaceholder() const { return text.empty(); }

  /// Sets the text (cut to the limit); a change calls the value bindings.
  void SetText(std::string value);
  void SetTextWithoutNotify(std::string value);
  /// Focuses the field for typing.
  void ActivateInputField();
  /// Ends the edit: the end-edit bindings get the text. Nothing when not focused.
  void DeactivateInputField();

  std::string text;                            // UTF-8
  Ref<Text> textComponent;                     // label that shows the text
  Ref<Text> placeholder;                       // label shown while the text is empty
  int characterLimit = 0;                      // characters at most; 0: no limit
  std::vector<HandlerBinding> onValueChanged;  // called with the text after each change (string)
  std::vector<HandlerBinding> onEndEdit;       // called with the text when the edit ends (string)
  Event<std::string> valueChanged;             // code listeners, after the bindings
  Event<std::string> endEdit;                  // code listeners, after the bindings

 protected:
  void OnPointerClick(glm::vec2 screenPoint) override;

 private:
  void Changed();
  void ShowText() const;

  bool focused = false;     // takes typed text
  std::string textAtFocus;  // put back by Escape
};

}  // namespace engine
