#include "engine/ui/Button.h"

#include "engine/ui/Image.h"

namespace engine {

void Button::Declare(Fields<Button>& f) {
  DeclareSelectable(f);
  f.Add("onClick", &Button::onClick);
}

void Button::Click() {
  if (!IsInteractable()) return;
  Ref<Button> self(this);
  InvokeAll(onClick);
  // A binding may destroy the button (a screen closing itself); its listeners then hear nothing.
  if (self.Get()) clicked.Raise();
}

void Button::OnPointerClick(glm::vec2 screenPoint) {
  (void)screenPoint;
  Click();
}

}  // namespace engine
