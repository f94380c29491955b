// One wild creature of a spawn's group: a generic enemy with its own base stats, or a wild Critlet
// of a catchable spawn. It rests at its standing point, chases the team Critlet the pairing gives
// it, attacks, takes damage and dies once.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/core/GameNamespace.h"
#include "game/creatures/KeptTurn.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace critlets {

class InfoOverMonster;

class Enemy final : public Component {
 public:
  static constexpr const char* TypeName = "Enemy";
  static void Declare(Fields<Enemy>& f);

  void Awake() override;
  void Update() override;

  [[nodiscard]] int MaxHP() const { return fullHP; }
  [[nodiscard]] bool IsDead() const { return died; }

  /// Turns the enemy into a wild Critlet of species `_index`: half the damage, double the size.
  void NewStats(int _hp, int _damage, int _index);
  /// The level; a template without preset stats takes them from its base stats and growth.
  void SetLevel(int _level);
  /// Chases the team Critlet and fights it.
  void Target(Transform* critletTarget);
  /// Goes to rest at a home point.
  void Target(const glm::vec3& home);
  /// Refresh: panel, agent, resting direction; a running attack ends at once.
  void Target();
  void NavmeshSetUp();
  /// A hit; ignored while a screen is open and after the enemy died.
  void GetDamage(int amount);
  void ResetFullHP();
  void CreateInfoOver();

  int startFullHP = 0;                  // base HP at level 1 (a wild Critlet: its full HP)
  int plusFullHP = 0;                   // HP per level
  int startDamage = 0;                  // base damage at level 1
  int plusDamage = 0;                   // damage per level
  Ref<Transform> target;                // the team Critlet to chase; also what it needs to move at all
  Ref<NavMeshAgent> navMesh;
  Ref<Animator> animator;
  Ref<InfoOverMonster> infoOverMonster;
  glm::vec3 targetPos{0.0f};            // the point aimed at this frame
  glm::vec3 spawnPos{0.0f};             // home: the standing point
  glm::vec3 spawnRot{0.0f};             // the direction it faces while resting
  float radius = 0;                     // stopping distance: fightRadius in a fight, 0.1 at rest
  float height = 1.75f;                 // of the floating panel above the enemy
  bool fight = false;                   // chasing a team Critlet
  bool startAttack = false;             // the attack routine runs (cleared by a refresh)
  bool critlet = false;                 // a wild Critlet of a catchable spawn
  int level = 0;
  int damage = 0;                       // per hit
  int fullHP = 0;                       // current HP (starts at full and falls with each hit)
  int critletIndex = 0;                 // species of a wild Critlet

 private:
  Routine Attack();
  void Dead();
  [[nodiscard]] bool InReach(const Transform& prey) const;
  bool died = false;                    // death happens once
  bool agentReady = false;              // NavmeshSetUp ran
  KeptTurn keptTurn;                    // toward what it faces
};

}  // namespace critlets
