// The player's team of Critlets: the species in each team slot, the live Critlet of each, the
// roster's stored state, new species, swaps, evolutions, reviving and the team's sounds.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Ref.h"
#include "game/core/Singleton.h"

namespace critlets {

class Character;
class Critlet;
class CritletConfig;

class CritletManager final : public Singleton<CritletManager> {
 public:
  static constexpr const char* TypeName = "CritletManager";
  static void Declare(Fields<CritletManager>& f);

  /// Builds the player's team; it must run before any wild spawn starts.
  void Start() override;

  /// Team entries that hold a Critlet still in the scene (0 before the team exists).
  [[nodiscard]] int CritletsCount() const;
  [[nodiscard]] Critlet* CritletInSlot(int slot) const;
  [[nodiscard]] const std::vector<Ref<Critlet>>& GetCritlets() const { return critlets; }
  [[nodiscard]] const std::vector<int>& GetCritletIndexes() const { return critletIndexes; }
  /// The lowest slot whose live Critlet is of the species, else -1.
  [[nodiscard]] int CheckCritletInArray(int species) const;
  /// Where a coin burst for the team starts: a random team Critlet that still stands.
  [[nodiscard]] glm::vec3 FindCritletForCoins() const;
  [[nodiscard]] CritletConfig* Species(int species) const;

  /// The team at scene start: scene slots win over stored ones. Runs once.
  void Spawn();
  /// A new Critlet of a species in a slot; `respawn` brings a fallen one back, `swap` takes over HP.
  void Spawn(int index, int critletIndex, bool respawn, bool swap);
  /// Adds a species to the roster and shows the matching screen.
  void NewCritlet(int index);
  void GetLegendaryCritlet(int index) { NewCritlet(index + 18); }
  /// Puts a species into a slot and stores it; refused when the species already stands.
  void SwapCritlet(int activeIndex, int nonActiveIndex);
  /// Replaces the slot's Critlet by the form its stored level now gives and shows the evolution.
  void Evolve(int index, int fromLevel);
  void EvolveInCollection(int critletIndex, int fromLevel);
  /// Survivors return to the player; with none the revive screen shows.
  void EndFight();
  /// Fallen members come back, then all are healed at once or gradually. A member still dying
  /// comes back, at full HP, once its body is gone (gradually: at the next healing pass).
  void ResetCritlets(bool fullHp);
  void PunchSound(bool critlet);
  void DeadSound(bool critlet);
  void EnemySpawn();
  void Sound(const Template& sound);
  /// The particles of a full heal for two seconds.
  Routine FullHP_FX();
  /// Gradual healing while the player stands at a healing spot: every pass heals each live
  /// Critlet by a share of its full HP and brings fallen ones back; it idles once all are full.
  Routine Healing();
  /// Ends gradual healing: the loop fades out, the heal effects go, both heal routines stop.
  void StopHealing();
  /// A beaten wild Critlet's body goes into the catching ball and the species joins the roster.
  void CatchCritlet(Transform& critlet, int index);
  /// The timed catch: throw, shrink into the ball, drop, then NewCritlet (about 3.4 s).
  Routine Catch(Ref<Transform> critlet, int index);

  Ref<Character> character;                 // the player character
  Ref<GameObject> snagball;                 // the catching ball in the character's hand
  Template healSound;                       // heal chime (also the healing loop)
  Template catchSound;
  std::vector<Template> spawnSound;         // 0: a team Critlet respawns; 1: wild enemies appear
  std::vector<Template> dieCritletSound;    // played in turn
  std::vector<Template> attCritletSound;    // played in turn
  std::vector<Template> dieEnemySound;      // picked at random
  std::vector<Template> attEnemySound;      // picked at random
  std::vector<int> critletIndexes;          // species per team slot; -1 empty
  std::vector<Ref<Critlet>> critlets;       // the live Critlet of each slot
  bool critletsBuilt = false;               // `critlets` exists
  Ref<Transform> player;                    // the player character's transform
  int swapHP = 0;                           // HP of the Critlet a swap removes
  int punchSoundQueue = 0;                  // next entry of attCritletSound
  int dieSoundQueue = 0;                    // next entry of dieCritletSound
  Ref<GameObject> sound;                    // the running healing loop, if any
  RoutineHandle healing;                    // the gradual healing routine
  RoutineHandle fullHpFx;                   // the particles of a full heal

 private:
  void BuildList();
  Routine RespawnWhenGone(int slot);
  /// Held: kinematic and a trigger in the hand; dropped: falls and lands under physics.
  static void SetBallHeld(GameObject* ball, bool held);
  Routine UpdateUI(int index);
  void PlayInTurn(const std::vector<Template>& list, int& queue);
  void PlayRandom(const std::vector<Template>& list);
};

}  // namespace critlets
