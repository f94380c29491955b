/*
 * Flips a switch on a click and keeps its check mark in step: changes go through SetIsOn, which
 * notifies, or SetIsOnWithoutNotify, which does not.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {

void Toggle::Declare(Fields<Toggle>& f) {
  DeclareSelectable(f);
  f.Add("isOn", &Toggle::isOn);
  f.Add("graphic", &Toggle::graphic);
  f.Add("onValueChanged", &Toggle::onValueChanged);
}

void Toggle::OnEnable() { ShowGraphic(); }

void Toggle::LateUpdate() {
  Selectable::LateUpdate();
  ShowGraphic();
}

void Toggle::SetIsOn(bool value) {
  if (isOn == value) return;
  SetIsOnWithoutNotify(value);
  // A binding may destroy this toggle, so the reference is asked again before the member event is
  // touched.
  Ref<Toggle> self(this);
  InvokeAll(onValueChanged, HandlerArg(value));
  if (self.Get()) valueChanged.Raise(value);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
  isOn = value;
  ShowGraphic();
}

void Toggle::OnPointerClick(glm::vec2 screenPoint) {
  (void)screenPoint;
  SetIsOn(!isOn);
}

void Toggle::ShowGraphic() const {
  if (Graphic* mark = graphic.Get()) mark->SetEnabled(isOn);
}

}  // namespace engine
