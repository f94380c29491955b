// An on/off switch: a click flips it and tells its bindings the new state.
#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/HandlerBinding.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;

class Toggle final : public Selectable {
 public:
  static constexpr const char* TypeName = "Toggle";
  static void Declare(Fields<Toggle>& f);

  void OnEnable() override;
  /// Keeps the check mark in step with `isOn`, however it was set.
  void LateUpdate() override;

  [[nodiscard]] bool IsOn() const { return isOn; }

  /// Sets the state; a change calls the bindings (with the new state) and the listeners.
  void SetIsOn(bool value);
  /// Sets the state and the check mark without telling anyone (restoring a stored setting).
  void SetIsOnWithoutNotify(bool value);

  bool isOn = false;                           // the switch's state
  Ref<Graphic> graphic;                        // the check mark, shown while on
  std::vector<HandlerBinding> onValueChanged;  // called with the new state (bool)
  Event<bool> valueChanged;                    // code listeners, after the bindings

 protected:
  void OnPointerClick(glm::vec2 screenPoint) override;

 private:
  void ShowGraphic() const;
};

}  // namespace engine
