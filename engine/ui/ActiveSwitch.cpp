/*
 * Passes a requested active state on to the referenced object, or to its own object when the
 * reference yields null.
 */
#include "engine/ui/ActiveSwitch.h"

#include "engine/core/GameObject.h"

namespace engine {

void ActiveSwitch::Declare(Fields<ActiveSwitch>& f) {
  f.Add("target", &ActiveSwitch::target);
  f.Handler("SetActive", &ActiveSwitch::SetActive);
}

void ActiveSwitch::SetActive(bool active) {
  GameObject* object = target.Get();
  (object ? *object : GetGameObject()).SetActive(active);
}

}  // namespace engine
