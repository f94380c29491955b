// A control that shows one of a list of options and, when clicked, opens the list to choose another.
#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/HandlerBinding.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;

/// The open list is a column of rows as wide as the control, below it (above it when the screen has no
/// room below); the front end draws the rows from GetOptionScreenCorners. While it is open it sits over
/// everything: a press on a row chooses it, any other press closes the list and goes no further.
class Dropdown final : public Selectable {
 public:
  static constexpr const char* TypeName = "Dropdown";
  static void Declare(Fields<Dropdown>& f);

  void Start() override;
  void OnDisable() override;

  [[nodiscard]] int GetValue() const { return value; }
  [[nodiscard]] const std::vector<std::string>& GetOptions() const { return options; }
  [[nodiscard]] int OptionCount() const { return static_cast<int>(options.size()); }
  [[nodiscard]] bool IsExpanded() const { return expanded; }
  /// Row `index` of the open list, in this control's own units.
  [[nodiscard]] Rect GetOptionLocalRect(int index) const;
  [[nodiscard]] bool GetOptionScreenCorners(int index, std::array<glm::vec2, 4>& corners) const;
  /// The row of the open list under a screen point; -1 when none (or the list is closed).
  [[nodiscard]] int OptionAt(glm::vec2 screenPoint) const;

  /// Chooses an option (limited to the list); a change calls the bindings with the index and the listeners.
  void SetValue(int index);
  void SetValueWithoutNotify(int index);
  /// Options change without choosing: the value stays as it is and the caption follows.
  void ClearOptions();
  void AddOptions(const std::vector<std::string>& texts);
  void AddOption(std::string textValue);
  /// Puts the chosen option's text in the caption (empty when the value is not in the list).
  void RefreshShownValue();
  void Show();
  void Hide();

  std::vector<std::string> options;            // texts of the entries, in order
  int value = 0;                               // index of the chosen entry
  Ref<Text> captionText;                       // shows the chosen entry's text
  float itemHeight = 0;                        // height of a row in own units; 0: the control's own height
  std::vector<HandlerBinding> onValueChanged;  // called with the new index (int)
  Event<int> valueChanged;                     // code listeners, after the bindings

 protected:
  void OnPointerClick(glm::vec2 screenPoint) override;

 private:
  [[nodiscard]] float RowHeight() const;

  bool expanded = false;     // the list is open
  bool opensUpward = false;  // no room below when it opened
};

}  // namespace engine
