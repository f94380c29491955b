// The ride screen and the ride timer: a timed ride on the scene's ride point in exchange for a
// rewarded video, the timer draining on the HUD, and the bike back to its parking place after it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace critlets {

class Character;
class RideTrigger;

/// The component stays active on its holder (the screen is a hidden child), so the ride timer runs
/// on whatever screens or adverts are open: a ride always ends.
class RideManager final : public Component {
 public:
  static constexpr const char* TypeName = "RideManager";
  static constexpr float kConnectionCheck = 0.5f; // seconds between two looks at the connection
  static constexpr float kFxLife = 3.0f;          // seconds the effect where the bike stops lives
  static void Declare(Fields<RideManager>& f);

  /// The ride's length in minutes on the screen, the timer hidden.
  void Start() override;
  /// The ride timer, while riding.
  void Update() override;

  /// A ride length as the screen says it: "2 minutes", "1.5 minutes", "1 minute" (a point always).
  [[nodiscard]] static std::string MinutesText(float minutes);
  [[nodiscard]] bool IsRiding() const { return timer > 0; }
  [[nodiscard]] bool IsShown() const;
  [[nodiscard]] RideTrigger* GetRideTrigger() const;

  /// Opens the ride screen (the ride point's volume): the player is held, the bike kind shown.
  void Show();
  /// Closes it (its close buttons); the player moves again.
  void Hide();
  /// Handler of the video button: asks for the "ride" video.
  void CheckRV();
  /// The reward of the "ride" video: the bike goes under the player, who rides at the ride speed.
  void StartRide();
  /// The ride is over: the bike goes back to its parking place, which closes for the cooldown.
  void StopRide();
  /// The timer on the HUD, full.
  void SpawnTimer();
  void TimerFill();
  void GetTrigger(RideTrigger* trigger);

  Ref<GameObject> screen;                   // the ride screen
  std::vector<Ref<GameObject>> icons;       // a bike picture per kind on the screen
  Ref<Text> minutesText;                    // the ride's length
  Ref<Image> rvButton;                      // the watch-video button
  std::vector<SpriteId> rvButtonSprites;    // its look: [0] without a connection, [1] with one
  Ref<GameObject> timerObj;                 // the ride timer on the HUD
  Ref<Image> fill;                          // its filled part
  std::vector<Ref<GameObject>> timerIcons;  // a bike picture per kind on the timer
  float maxTimer = 0;                       // seconds of a ride
  float timer = 0;                          // seconds of riding left; above 0 only while riding
  Ref<RideTrigger> rideTrigger;             // the scene's ride point (the last to start)
  Ref<Character> playerMove;                // the player, taken at start

 private:
  Routine CheckConnection();
  void ShowKind(const std::vector<Ref<GameObject>>& pictures) const;

  RoutineHandle connection;                 // the running connection check
};

}  // namespace critlets
