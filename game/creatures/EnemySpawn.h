// A point on an island where a group of wild enemies stands. A fight starts when the player comes
// near (for a catchable spawn, once the catch button was pressed), ends when the player walks away
// or one side is beaten, and a beaten ordinary group comes back after a delay.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace critlets {

class CritletSpawn;
class Enemy;
class HelpArrow;

class EnemySpawn final : public Component {
 public:
  static constexpr const char* TypeName = "EnemySpawn";
  static void Declare(Fields<EnemySpawn>& f);

  // Distances from the spawn to the player.
  static constexpr float kStartDistance = 4.0f;    // a fight starts, or the catch button shows
  static constexpr float kAbandonDistance = 5.0f;  // a running fight is abandoned
  static constexpr float kButtonDistance = 3.0f;   // an unpressed catch button goes away

  void Awake() override;
  /// Raises the level, fills the templates and starts the first placement.
  void Start() override;
  void Update() override;

  [[nodiscard]] bool IsFight() const { return fight; }
  /// Some enemy of the group is still in the scene.
  [[nodiscard]] bool HasEnemies() const;
  /// Standing points along the world axes around the spawn: left, right, forward, back.
  void SetEnenmyPos();
  [[nodiscard]] glm::vec3 GetEnemyPos(int index) const;
  /// Places a new group at the standing points.
  void Spawn();
  void CheckPlayer();
  /// Ends this spawn's fight: a beaten group respawns later, the others walk home. Removed enemies
  /// leave the list first.
  void EndFight();
  void RestartFight() { fight = false; }
  void SetEnemys(std::vector<Ref<Enemy>> list) { enemys = std::move(list); }
  /// A present enemy of the group chosen uniformly, or none.
  [[nodiscard]] Enemy* RandomEnemy() const;

  Ref<Transform> parent;                // what the spawn is attached under when it wakes
  int enemyLevel = 1;                   // base level; raised at start by the difficulty (and a bonus)
  float respawnTime = 10;               // seconds before a beaten ordinary group comes back
  int enemyCount = 1;                   // group size when enemyTemplates is empty
  std::vector<Template> enemyTemplates; // one per enemy; drawn at start when empty
  std::vector<Ref<Enemy>> enemys;       // the living group; never keeps a removed enemy past a fight
  std::vector<glm::vec3> enemyPoses;    // standing point of each enemy
  Ref<Transform> player;                // the player character
  Ref<CritletSpawn> critletSpawn;       // makes this spawn catchable, or none
  Ref<HelpArrow> helpArrow;             // guidance arrow, or none
  bool fight = false;                   // this spawn's fight runs
  bool spawn = false;                   // a respawn is pending
  bool fightButton = false;             // this spawn shows the catch button
  int critletIndex = 0;                 // species of the last wild Critlet placed
  int length = 0;                       // enemies in the group
  bool dontCheck = false;               // the spawn no longer watches the player

 private:
  Routine SpawnCor();
  Routine Respawn();
  void ForgetRemoved();
};

}  // namespace critlets
