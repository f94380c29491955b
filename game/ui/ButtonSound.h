// The click of a button, played on every press that counts.
#pragma once

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "game/core/GameNamespace.h"

namespace critlets {

class ButtonSound final : public Component {
 public:
  static constexpr const char* TypeName = "ButtonSound";
  static void Declare(Fields<ButtonSound>& f);

  /// Listens to the button on its own object.
  void Awake() override;

  /// Plays the click while sound is on.
  void Sound();

  Template audioSource;  // the click: a sound template
};

}  // namespace critlets
