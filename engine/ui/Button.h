// A control that calls its bindings when clicked: pressed and released over it.
#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/HandlerBinding.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button final : public Selectable {
 public:
  static constexpr const char* TypeName = "Button";
  static void Declare(Fields<Button>& f);

  /// Runs the click as a tap would: the content bindings, then the code listeners. Ignored when not interactable.
  void Click();

  std::vector<HandlerBinding> onClick;  // called in order on each click
  Event<> clicked;                      // code listeners, after the bindings

 protected:
  void OnPointerClick(glm::vec2 screenPoint) override;
};

}  // namespace engine
