// The lone first Critlet of the start scene: the player walks up, presses the catch button and catches
// it without a fight; the way to the first level opens a few seconds later.
#pragma once

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace critlets {

class Critlet;

class FirstCritlet final : public Component {
 public:
  static constexpr const char* TypeName = "FirstCritlet";
  static void Declare(Fields<FirstCritlet>& f);
  static constexpr float kButtonDistance = 3.0f;  // the button shows and the catch starts within this
  static constexpr float kHideDistance = 4.0f;    // the button goes beyond this
  static constexpr float kPortalDelay = 5.0f;     // seconds from the catch to the portal

  /// Places the Critlet; when species 0 is owned already, opens the portal and removes itself.
  void Start() override;
  void Update() override { CheckPlayer(); }

  /// Places the first Critlet, facing the player's side, standing still.
  void Spawn();
  void CheckPlayer();

  Template critletTemplate;   // first form of species 0, whose ownership tells the loader it was caught
  Ref<GameObject> portal;     // the way to the first level
  Ref<Critlet> critlet;       // the placed Critlet
  Ref<Transform> player;
  bool fightButton = false;   // this component shows the catch button
  bool catchCritlet = false;  // the catch has started

 private:
  Routine CritletCaught();
};

}  // namespace critlets
