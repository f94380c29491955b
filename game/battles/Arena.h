// The arena: a stage of its own in the level scene, with its own camera, where a duel is fought turn
// by turn between copies of one of the player's Critlets and an opponent. Coaches and the hat arena
// send their duels here; the arena hands the result back when the duel is over.
#pragma once

#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/Singleton.h"

namespace engine {
class Animator;
class Image;
}  // namespace engine

namespace critlets {

class ArenaMenu;
class CameraFollow;
class ChooseCritlet;
class Coach;
class Critlet;
class Rating;

/// A duel: `StartArena` → fade in from white, camera back → the choice screen → `GetCritlet` → turns
/// (the player strikes first with the timing scale's multiplier, then the opponent with a chance
/// multiplier while it stands) → 2 s → the league climb after a won coach duel → fade to white, camera
/// forward → `Coach::ArenaComplete(win)`, or `HatArenaEnd(win)` for a duel without a coach.
/// The fighters are copies at full HP: the Critlets they were made from stay untouched in the field.
class Arena final : public Singleton<Arena> {
 public:
  static constexpr const char* TypeName = "Arena";
  static constexpr float kCameraMove = 2.0f;        // units the arena camera moves back and forward
  static constexpr float kPlayerLead = 0.4f;        // seconds from "Attack" to the hit
  static constexpr float kEnemyWindUp = 0.5f;       // seconds before the opponent's "Attack"
  static constexpr float kDecidedPause = 2.0f;      // seconds after the deciding hit
  static constexpr float kSoundLifetime = 2.0f;     // seconds a hit sound lives
  static constexpr int kUiSoundChoice = 0;          // long sounds by id: the choice blink,
  static constexpr int kUiSoundArrow = 1;           // the swinging arrow,
  static constexpr int kUiSoundClimb = 2;           // the league climb
  static void Declare(Fields<Arena>& f);

  /// A duel's camera move: `distance` units along the camera's forward direction over half a second
  /// (back is negative). The coach moves the field camera with it, the arena its own.
  Routine MoveCamera(Ref<Transform> camera, float distance);
  /// The field camera goes in for a duel of the field (a coach's, the hat arena's): its follower
  /// stops, it moves kCameraMove forward and is hidden.
  Routine LeaveField(Ref<CameraFollow> follow);
  /// ...and comes back after it: shown and following again, the doubled-coins cycle goes on (its
  /// countdown while bonus time is left, else a new offer cooldown), the camera moves back out.
  Routine ReturnToField(Ref<CameraFollow> follow);
  /// The player's team Critlets that can fight here, in slot order: present and not fallen.
  [[nodiscard]] static std::vector<Critlet*> LiveTeam();
  /// The opponent's hit multiplier for a roll of 0 to 99: x1 below `Config.enemyX1Chance`, x2 below
  /// that plus `Config.enemyX2Chance`, x3 for the rest.
  [[nodiscard]] static float EnemyMultiplier(int roll);
  [[nodiscard]] bool IsArenaNow() const { return started; }
  [[nodiscard]] Critlet* GetEnemy() const;
  [[nodiscard]] Critlet* GetPlayer() const;

  /// A duel against a copy of `_enemy` at `enemyLevel`, for a coach or (with none) the hat arena.
  /// Ignored while a duel runs.
  void StartArena(Critlet& _enemy, int enemyLevel, Coach* _coach);
  /// A level-1 fight between copies of the two at once: no fade, camera move or choice.
  void StartArena(Critlet& _enemy, Critlet& _player);
  /// The opponent's copy on its mark, with the enemy multipliers; an earlier copy goes.
  void CreateEnemy(Critlet& _enemy, int enemyLevel);
  /// The player's copy on its mark at `_level` (0: the Critlet's own level), then the turns.
  void GetCritlet(Critlet& critlet, int _level);
  /// Nobody of the player's team is left to send: the duel ends as lost.
  void Forfeit();
  /// The timing scale's result for the player's attack of this turn.
  void GetMultiplierDamage(float _multiplier);
  void ShowChooseCritletMenu();

  /// The hit sound of the player (0) or of the opponent (1); nothing while sound is off.
  void PunchSound(int ID);
  /// Starts the long sound `ID` (see the kUiSound ids); nothing while sound is off.
  void UISound(int ID);
  /// Stops the long sound `ID` if it runs.
  void KillSound(int ID);

  Ref<GameObject> arenaCamera;              // the arena's camera, shown only during a duel
  Ref<GameObject> arenaMenuObj;             // the arena HUD, carrying the ArenaMenu
  Ref<Transform> critletPos;                // mark of the player's copy
  Ref<Transform> enemyPos;                  // mark of the opponent's copy
  Ref<ChooseCritlet> chooseCritletMenu;     // the choice screen
  Ref<Rating> rating;                       // the league table
  Ref<Image> white;                         // the arena's white full-screen overlay
  std::vector<Template> punchesSound;       // 0: the player's hit; 1: the opponent's hit
  std::vector<Template> uiSound;            // long sounds, started and stopped by id
  Ref<Critlet> enemy;                       // the opponent's copy
  Ref<Critlet> player;                      // the player's copy
  Ref<ArenaMenu> arenaMenu;                 // the ArenaMenu of arenaMenuObj
  Ref<Coach> coach;                         // the coach of the duel; none for the hat arena
  Ref<Animator> enemyAnim;                  // animators of the two copies
  Ref<Animator> critletAnim;
  float multiplier = 1;                     // damage factor of the attack in progress
  bool playerAttacked = false;              // the timing scale was stopped this turn
  bool started = false;                     // a duel from StartArena(_enemy, enemyLevel, _coach) runs
  std::vector<Ref<GameObject>> sounds;      // the running instance of each uiSound entry

  Event<bool> HatArenaEnd;                  // a duel without a coach is over (win): the hat arena goes on

 private:
  /// A copy standing on the mark that only fights here: no walking, no target, no field panel.
  static Critlet* CopyOnMark(Critlet& original, Transform* mark, Ref<Animator>& animator);
  void Sound(int ID);
  [[nodiscard]] Ref<Transform> CameraTransform() const;
  Routine CameraBack();
  Routine CameraForward();
  Routine Fight();
  Routine PlayerAttack();
  Routine EnemyAttack();
  Routine EndArena(bool win);
};

}  // namespace critlets
