// One Critlet standing in the world: a member of the player's team, a coach's or an arena fighter.
// It takes its level, damage and HP from its species, walks after a target, attacks an enemy in
// cycles, takes damage and healing, dies, and keeps a floating panel above its head.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/KeptTurn.h"
#include "game/core/GameNamespace.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace critlets {

class CritletConfig;
class InfoOverMonster;

class Critlet final : public Component {
 public:
  static constexpr const char* TypeName = "Critlet";
  static void Declare(Fields<Critlet>& f);

  /// A hit lands only while the foe stands within the stopping distance plus this much (units):
  /// room for a foe that steps during the swing, none for one across the island.
  static constexpr float kReachMargin = 0.5f;

  void Start() override;
  void Update() override;

  [[nodiscard]] CritletConfig* GetCritletConfig();
  [[nodiscard]] int CurrentHp() const { return hp; }
  [[nodiscard]] int FullHp() const { return fullHp; }
  [[nodiscard]] int Damage() const { return damage; }
  [[nodiscard]] int Level() const { return level; }
  /// The target stands within reach of a hit.
  [[nodiscard]] bool TargetInReach() const;
  /// Where to stand from a foe, as an offset: on the fighter's side of it, turned by its slot.
  [[nodiscard]] glm::vec3 FightSpot(const glm::vec3& foe, const glm::vec3& drawn) const;

  /// Stats from the stored level (raised by one first when levelUp); HP becomes full.
  void Upgrade(bool levelUp);
  /// Stats for a given level; with `enemy` the damage and HP multipliers apply, truncated.
  void ArenaUpgrade(int _level, bool info, bool enemy);
  /// Walks after the target; with fight set it attacks once within reach. A new target drops the
  /// swing at the old one.
  void Target(Transform* newTarget, bool newFight);
  /// Field damage; ignored while a screen is open.
  void GetDamage(int amount);
  /// Arena damage: no guard and no bookkeeping; the arena keeps its own.
  void ArenaDamage(int amount);
  void GetHeal(int healHP);
  void RespawnHp();
  /// Takes over the HP of the Critlet it replaces, not limited to its own full HP.
  void SwapHp(int _hp);
  void ResetHp() { hp = fullHp; }
  void RespawnFullHp() { hp = fullHp; }
  void SetCritletInfo(int _index) { infoIndex = _index; }
  void UpdateInfoOver();
  /// Removes the panel and the Critlet at once, with no death.
  void Annihilate();
  /// The species' hit effect in front of the Critlet.
  void HitFX();
  void CreateInfoOver();

  int levelNumberForSpawn = 0;          // lowest level number at which a wild spawn may draw this species
  int critletID = 0;                    // species index
  int evolutionID = 0;                  // form shown: 0, 1 or 2
  Ref<Transform> target;                // what the Critlet walks to; none: it stands still
  Ref<NavMeshAgent> navMesh;            // taken and switched on at the first Target
  Ref<Animator> animator;               // its animation controller
  Ref<InfoOverMonster> infoOverMonster; // the floating level badge and HP bar
  glm::vec3 randDirection{0.0f};        // its offset from the target, drawn at each Target
  CritletConfig* critletConfig = nullptr;  // the species, taken when first needed
  float radius = 0;                     // stopping distance
  bool fight = false;                   // the target is an enemy to attack
  bool startAttack = false;             // the attack routine runs
  bool dead = false;                    // fell in the field
  int infoIndex = 0;                    // the HUD card slot (its team slot)
  int hp = 0;                           // current HP
  int level = 0;                        // level
  int damage = 0;                       // damage per hit
  int fullHp = 0;                       // full HP

 private:
  Routine Attack();
  Routine Dead();
  void Stats();

  RoutineHandle attackRoutine;          // the attack routine while it runs
  math::KeptTurn facing;                // its turn toward the target, kept while nothing moves
};

}  // namespace critlets
