// The volume of a shop-island building: standing still inside it activates the building.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"
#include "game/shopisland/ShopIslandTypes.h"

namespace engine {
class Text;
}

namespace critlets {

class Character;

/// Entering starts a wait that activates the building as soon as the player stands still (tested at
/// once, then every half second); leaving drops a pending activation and closes the farm's panel.
/// A player who walks on through the volume activates nothing.
class ShopIslandTrigger final : public Component {
 public:
  static constexpr const char* TypeName = "ShopIslandTrigger";
  static constexpr float kRetry = 0.5f;  // seconds between two looks at a moving player
  static void Declare(Fields<ShopIslandTrigger>& f);

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  /// An activation is pending: the player is inside and has not stood still yet.
  [[nodiscard]] bool IsWaiting() const { return RunningRoutineCount() > 0; }

  BuildType buildType = BuildType::Skins;  // what the building does
  Ref<Text> text;                          // the building's name over it (scene content)
  Ref<Character> character;                // the player, taken on the first entry

 private:
  Routine Wait();
};

}  // namespace critlets
