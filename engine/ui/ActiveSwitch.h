// Lets a button or toggle show or hide an object: a panel's close button, a tab.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;

/// Its handler works while its own object is hidden, so it may sit on the panel it closes.
class ActiveSwitch final : public Component {
 public:
  static constexpr const char* TypeName = "ActiveSwitch";
  static void Declare(Fields<ActiveSwitch>& f);

  /// Shows or hides `target`, or this object when no target is set.
  void SetActive(bool active);

  Ref<GameObject> target;  // the object switched; unset: this one
};

}  // namespace engine
