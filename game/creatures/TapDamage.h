// Taps on the screen during a fight: each tap, at most once per cooldown, sends an effect in an arc
// from the touch point to a random enemy of the fight, which takes a fixed damage when it lands.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace engine {
class AudioSource;
class Joystick;
}  // namespace engine

namespace critlets {

class Enemy;

class TapDamage final : public Component {
 public:
  static constexpr const char* TypeName = "TapDamage";
  static void Declare(Fields<TapDamage>& f);
  static constexpr float kAboveEnemy = 1.5f;  // the effect lands this far above the enemy

  void Start() override;
  void OnDestroy() override;
  void Update() override;

  /// One tap at a screen point.
  void Spawn(glm::vec2 touch);

  int damage = 10;            // per tap that lands
  float cooldown = 0.5f;      // least seconds between two taps that count
  float moveDuration = 0.5f;  // flight time of the effect
  Template effect;            // the flying effect
  Ref<AudioSource> sound;     // the tap sound
  Ref<Joystick> joystick;     // its touch-downs are the taps
  Ref<Enemy> enemy;           // every effect in flight aims at the latest tap's enemy
  float timer = 0;            // seconds since the last tap that counted

 private:
  Routine MoveTo(Ref<GameObject> fx);
  EventToken subscription;
};

}  // namespace critlets
