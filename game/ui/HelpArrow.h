// A pointer over a wild spawn point that shows once the point has been cleared: the way back to a
// group that will stand there again.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace critlets {

class HelpArrow final : public Component {
 public:
  static constexpr const char* TypeName = "HelpArrow";
  static void Declare(Fields<HelpArrow>& f);

  /// Hidden until the point is cleared.
  void Awake() override;

  /// Shows the arrow; nothing hides it again in the scene.
  void OpenArrow();

  Ref<GameObject> arrow;  // the pointer
};

}  // namespace critlets
