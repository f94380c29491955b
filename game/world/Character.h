// The player's avatar: moved by the on-screen joystick over the walkable islands, wearing a skin and
// a hat, riding, throwing the catching ball, and paying coins into unlocking zones. (The keys that
// try on the next skin and hat are the shops', Skins: F3 and F4, for what the player owns.)
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/animation/AnimationSet.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace engine {
class Animator;
class Collider;
class Joystick;
class NavMeshAgent;
}  // namespace engine

namespace critlets {

class CameraFollow;
class CoinsSpawner;
class UnlockingZone;

class Character final : public Component {
 public:
  static constexpr const char* TypeName = "Character";
  static void Declare(Fields<Character>& f);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  [[nodiscard]] CameraFollow* GetCameraFollow() const;
  [[nodiscard]] bool OnBike() const;
  /// The joystick is deflected more than 0.1.
  [[nodiscard]] bool IsMoving() const;

  /// Lets the joystick move the player again (the stick shows without its background); refused while
  /// a screen or a sequence still holds the player.
  void MovePlayer();
  /// Takes the joystick away (screens, duels, the coin loss).
  void StopPlayer();
  /// Back to where the player stood when the scene started.
  void MoveToStart();
  /// Avoidance priority of the player's agent: 100 while fighting, else 2.
  void NavMeshPriority(bool fight);
  void ChangeSkin(int id);
  void ChangeHat(int id);
  /// Sits on a ride: the ride's animation set, seat placement and speed.
  void StartRide(Animator* bike, Transform* petSpinePos, int id);
  void StopRide();
  /// The throw of the catching ball.
  void CatchAnim();
  /// Ends a payment into a zone (every routine of the character stops).
  void StopBuy();

  Ref<CameraFollow> cameraFollow;                 // the follow camera
  Ref<Animator> hatsRig;                          // animator of the hat rig
  std::vector<Ref<Animator>> skins;               // one animator per skin; the worn one is shown
  std::vector<Ref<GameObject>> hats;              // one object per hat; the worn one is shown
  std::vector<AssetRef<AnimationSet>> controllers;  // 0: walking; k + 1: riding ride kind k
  Ref<Joystick> _joystick;                        // found in the scene
  Ref<Animator> animator;                         // the ride being used, if any
  Ref<NavMeshAgent> navMesh;                      // the character's own agent
  Ref<CoinsSpawner> coinsSpawner;                 // pays coins into zones
  bool startMove = false;                         // moved at least once in this scene
  bool move = false;                              // joystick input is applied
  glm::vec3 startPos{0.0f};                       // position at creation; restart point
  float speed = 0;                                // units per second
  int skinID = 0;                                 // worn skin
  int hatID = 0;                                  // worn hat

 private:
  Routine Payment(Ref<UnlockingZone> zone, float delay);
  void SpendCoins(UnlockingZone& zone, int coins);
  void SetRunning(bool running);
  [[nodiscard]] Animator* WornSkin() const;
};

}  // namespace critlets
