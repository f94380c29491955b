// A healing spot on an island: while the player stands within reach, fallen team Critlets come
// back and the team heals pass by pass.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace critlets {

class Heal final : public Component {
 public:
  static constexpr const char* TypeName = "Heal";
  static constexpr float kReach = 4.0f;         // distance from the spot that counts as inside
  static constexpr float kActivateDelay = 0.25f;

  void Start() override;
  void Update() override { CheckPlayer(); }
  void CheckPlayer();

  Ref<Transform> player;  // the player character
  bool comeIn = false;    // the player is inside the spot
  bool activate = false;  // the spot works (shortly after it starts)

 private:
  Routine Activate();
};

}  // namespace critlets
