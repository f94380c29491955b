// The scene's ride point: a parked bike whose volume opens the ride screen. Open → offered (the
// screen) → riding (the volume off, the bike on the player) → cooldown (the place empty) → open.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace engine {
class Animator;
class Collider;
}  // namespace engine

namespace critlets {

class RideTrigger final : public Component {
 public:
  static constexpr const char* TypeName = "RideTrigger";
  static void Declare(Fields<RideTrigger>& f);

  /// Registers with the ride screen and shows its bike kind.
  void Start() override;
  /// The cooldown: the place reopens once it is over.
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

  [[nodiscard]] int ID() const { return id; }
  /// The bike stands ready and its volume is on.
  [[nodiscard]] bool IsOpen() const;
  [[nodiscard]] Animator* Bike() const;

  /// The ride begins: the volume goes off.
  void StartRide();
  /// The place stays empty and closed for AdsConfig.rideCooldown seconds.
  void StartCooldown();
  /// Shows the bike of kind `id` only; with `getType` a kind of 0 or below is kind 0.
  void GetID(bool getType);

  Template fx;                              // burst where the bike stops
  Ref<GameObject> bikePos;                  // the parking holder; hidden while the place is closed
  std::vector<glm::vec3> posInPlayer;       // per kind: the bike's local position on the player
  std::vector<glm::vec3> rotInPlayer;       // per kind: its local rotation on the player, degrees
  std::vector<Ref<Animator>> bikes;         // the bike models, one per kind
  std::vector<Ref<Transform>> bikeSitPoses; // per kind: the seat point
  Ref<Collider> sphereCollider;             // the volume
  float timer = 0;                          // seconds of cooldown left
  int id = 0;                               // the bike kind of this point

 private:
  void Reopen();
};

}  // namespace critlets
