// The sounds of a panel: one effect of the HUD's table when it is shown, another when it is hidden.
#pragma once

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "game/core/GameNamespace.h"

namespace critlets {

class UISounds final : public Component {
 public:
  static constexpr const char* TypeName = "UISounds";
  static void Declare(Fields<UISounds>& f);

  static constexpr float kSoundSeconds = 2.0f;  // a one-shot's copy is removed after this
  static constexpr int kCloseSound = 1;         // the HUD's default closing effect

  void OnEnable() override;
  void OnDisable() override;

  /// Plays one effect at the listener: while sound is on, a copy of the template under the HUD that
  /// goes after two seconds; while it is off, nothing is made at all. True when a copy was made.
  static bool SpawnSound(const Template& sound);

  int soundID = 0;     // effect of UIManager.soundTemplates played when the panel shows
  int disableID = -1;  // effect played when it hides; below 0: the default closing effect

 private:
  static void PlayEffect(int index);
};

}  // namespace critlets
