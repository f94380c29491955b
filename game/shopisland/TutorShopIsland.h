// The hint at the move-to-island button: an arrow that bobs beside it until the player has used it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace engine {
class RectTransform;
}

namespace critlets {

class TutorShopIsland final : public Component {
 public:
  static constexpr const char* TypeName = "TutorShopIsland";
  static constexpr float kTravel = 20;  // interface units the arrow moves to the left and back
  static void Declare(Fields<TutorShopIsland>& f);

  /// Shows the arrow and starts it moving, unless "MoveToIsland" says the button was used.
  void Start() override;

  /// Handler bound beside the move-to-island button's own: the hint is over for good.
  void Moved();

  float time = 0.5f;            // seconds of one movement of the arrow
  Ref<RectTransform> arrow;     // the pointer
  bool moved = false;           // the button was used before this scene started

 private:
  Routine Moving();
};

}  // namespace critlets
