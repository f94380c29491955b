// The coach of a level: a trainer on the island before the portal island, with a Critlet of its own,
// a nickname and a flag. Walking up to it offers the fight button; the duel is fought in the arena.
// A win pays coins and opens the portal island; a loss makes the player wait before a rematch.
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

class CameraFollow;
class Critlet;
class UnlockingZone;

/// Duel flow: Waiting → Offered (within 3 units) → Starting (fade to white, camera in) → in the arena
/// (`Arena::StartArena`) → `ArenaComplete(win)` → Returning (fade back, camera out) → Beaten (win) or
/// Rematch wait (loss, `Config.timerAfterLose` seconds) → Waiting. The beaten state of the level is the
/// stored "CoachDead", written by the league climb that follows a won duel.
class Coach final : public Component {
 public:
  static constexpr const char* TypeName = "Coach";
  static constexpr float kButtonDistance = 3.0f;      // units between coach and player that offer the fight
  static constexpr float kSpawnDelay = 0.1f;          // seconds after start before the Critlet appears
  static constexpr int kRewardLevelCap = 100;         // most coin level of the win reward
  static constexpr float kRewardPause = 0.25f;        // seconds after the screens close before the reward
  static void Declare(Fields<Coach>& f);

  /// Places the coach under `parent`, when one is set.
  void Awake() override;
  void Start() override;
  void Update() override;

  /// The duel is under way: from its start to the end of the camera's move back.
  [[nodiscard]] bool IsDuelRunning() const { return start; }
  /// The rematch wait after a lost duel is running.
  [[nodiscard]] bool IsWaiting() const { return timer; }
  [[nodiscard]] Critlet* GetCritlet() const;
  /// A countdown as the coach shows it: one decimal digit, always with a point, never below 0.
  [[nodiscard]] static std::string CountdownText(float seconds);

  /// From the arena when the duel is over: the field comes back, then the win or loss step.
  void ArenaComplete(bool win);
  /// Shows a nickname from the list "Nicknames" and one of the flags, each drawn at random.
  void FlagAndName();
  /// The coach's Critlet beside it, at `critletLevel` with the enemy multipliers.
  void Spawn();
  /// The per-frame proximity test: offers the fight button or starts the duel.
  void CheckPlayer();
  /// Beaten: the guidance path is told, the portal island opens for free and the coach goes.
  void Dead();
  /// After the camera is back: the win reward, or the "lose" stage report and the rematch wait.
  void NextCoachStep(bool win);

  Ref<Image> flag;                          // shows the coach's flag
  Ref<Text> coachName;                      // shows the coach's nickname
  Ref<Text> timerText;                      // the rematch countdown; empty otherwise
  std::vector<SpriteId> flagSprites;        // the flags to draw from
  Ref<Transform> parent;                    // where the coach places itself when created; none: stays
  Ref<UnlockingZone> portalIsland;          // the zone of the island with the portal
  std::vector<Template> critletTemplates;   // the forms the coach draws its Critlet from
  int critletLevel = 0;                     // its Critlet's level; the difficulty is added at start
  int coins = 0;                            // win reward: coin level = coins × difficulty, at most 100
  Ref<Transform> player;                    // the player character, taken at start
  Ref<GameObject> enemy;                    // the coach's Critlet object, a child of the coach
  Ref<Critlet> critlet;                     // its Critlet
  bool fightButton = false;                 // this coach shows the fight button
  bool start = false;                       // a duel has begun and no rematch wait has reset it
  bool timer = false;                       // the rematch wait is running
  Ref<CameraFollow> cameraFollow;           // the field camera's follower, from the move in to the move out

 private:
  /// Dead, opening the portal island quietly when the coach was beaten in an earlier run.
  void Beaten(bool atStart);
  Routine SpawnCritlet();
  Routine StartFight();
  Routine CameraForward();
  Routine CameraBack(bool win);
  Routine Death();
  Routine Timer();
};

}  // namespace critlets
