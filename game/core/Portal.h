// The way out of a level, on the island opened by beating its coach: the player walking into its
// trigger finishes the level and moves on to the next scene.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace engine {
class AudioSource;
}  // namespace engine

namespace critlets {

class Portal final : public Component {
 public:
  static constexpr const char* TypeName = "Portal";
  static constexpr float kSoundCheckInterval = 0.2f;  // seconds between two looks at the sound switch
  static void Declare(Fields<Portal>& f);

  /// Hides the confetti when decorations are off and starts following the sound switch.
  void Start() override;
  /// Only the player character counts: it starts the next-level routine on the HUD.
  void OnTriggerEnter(Collider& other) override;

  std::vector<Ref<GameObject>> confetti;  // decoration around the portal
  Ref<AudioSource> audioSource;           // the portal's sound; on exactly while sound is on

 private:
  Routine FollowSoundSwitch();
};

}  // namespace critlets
