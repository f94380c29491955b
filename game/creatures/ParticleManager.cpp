/*
 * Spawns copies of effect templates at a world point or under a given object, and removes the
 * one-shot ones after kLifetime. Heal effects have no timer: StartHealing hangs one on each team
 * Critlet present, and StopHealing takes them away.
 */
#include "game/creatures/ParticleManager.h"

#include "engine/core/Fields.h"
#include "engine/core/Objects.h"
#include "game/creatures/Critlet.h"
#include "game/creatures/CritletManager.h"

namespace critlets {

namespace {
constexpr float kLifetime = 3.0f;  // seconds
}

void ParticleManager::Declare(Fields<ParticleManager>& f) {
  f.Add("deathFX", &ParticleManager::deathFX);
  f.Add("hitFX", &ParticleManager::hitFX);
  f.Add("snagballFX", &ParticleManager::snagballFX);
  f.Add("stunnedFX", &ParticleManager::stunnedFX);
  f.Add("enemySpawnFX", &ParticleManager::enemySpawnFX);
  f.Add("healFX", &ParticleManager::healFX);
  f.Add("respawnFX", &ParticleManager::respawnFX);
}

void ParticleManager::AtPoint(const Template& effect, const glm::vec3& pos) {
  if (GameObject* copy = Instantiate(effect, pos + glm::vec3(0, 1, 0), glm::quat(1, 0, 0, 0))) Destroy(*copy, kLifetime);
}

void ParticleManager::PlayDeathFX(const glm::vec3& pos) { AtPoint(deathFX, pos); }
void ParticleManager::PlayHitFX(const glm::vec3& pos) { AtPoint(hitFX, pos); }
void ParticleManager::PlayEnemySpawnFX(const glm::vec3& pos) { AtPoint(enemySpawnFX, pos); }

void ParticleManager::PlayRespawnFX(Transform& pos) {
  if (GameObject* copy = Instantiate(respawnFX, &pos)) Destroy(*copy, kLifetime);
}

void ParticleManager::PlaySnagballFX(Transform& pos) {
  if (GameObject* copy = Instantiate(snagballFX, &pos)) {
    // Drops the offset the copy came with, so the effect sits exactly on the object.
    copy->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    Destroy(*copy, kLifetime);
  }
}

void ParticleManager::PlayStunnedFX(Transform& pos) {
  if (GameObject* copy = Instantiate(stunnedFX, &pos)) {
    // Adds to the offset the copy already has: one at local height 0.5 ends at 1.5.
    copy->GetTransform().SetLocalPosition(copy->GetTransform().GetLocalPosition() + glm::vec3(0, 1, 0));
    Destroy(*copy, kLifetime);
  }
}

void ParticleManager::StartHealing() {
  const auto& team = CritletManager::Instance().critlets;
  // One entry per team slot, empty where no Critlet stands, so that an index here is also the team
  // slot that StopHealing(index) expects.
  healing.assign(team.size(), Ref<GameObject>());
  healingStarted = true;
  for (std::size_t i = 0; i < team.size(); ++i) {
    if (Critlet* critlet = team[i].Get()) healing[i] = Instantiate(healFX, &critlet->GetTransform());
  }
}

void ParticleManager::StopHealing() {
  if (!healingStarted) return;
  for (std::size_t i = 0; i < healing.size(); ++i) StopHealing(static_cast<int>(i));
}

void ParticleManager::StopHealing(int index) {
  // While the list is still empty, every index is out of range and nothing happens.
  if (index < 0 || index >= static_cast<int>(healing.size())) return;
  Destroy(healing[static_cast<std::size_t>(index)]);
}

}  // namespace critlets
