// Plays the one-shot effects of fights and catches and keeps the healing effects on team Critlets.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Ref.h"
#include "game/core/Singleton.h"

namespace critlets {

class ParticleManager final : public Singleton<ParticleManager> {
 public:
  static constexpr const char* TypeName = "ParticleManager";
  static void Declare(Fields<ParticleManager>& f);

  // Effects at a point appear 1 unit above it; every effect goes after 3 seconds.
  void PlayDeathFX(const glm::vec3& pos);
  void PlayHitFX(const glm::vec3& pos);
  void PlayEnemySpawnFX(const glm::vec3& pos);
  /// Attached under the object at the template's own placement.
  void PlayRespawnFX(Transform& pos);
  void PlaySnagballFX(Transform& pos);
  void PlayStunnedFX(Transform& pos);
  /// A heal effect on every team Critlet present, one per slot.
  void StartHealing();
  void StopHealing();
  void StopHealing(int index);

  Template deathFX;
  Template hitFX;
  Template snagballFX;
  Template stunnedFX;
  Template enemySpawnFX;
  Template healFX;
  Template respawnFX;
  std::vector<Ref<GameObject>> healing;  // heal effect of each team slot, while healing
  bool healingStarted = false;           // `healing` exists

 private:
  void AtPoint(const Template& effect, const glm::vec3& pos);
};

}  // namespace critlets
