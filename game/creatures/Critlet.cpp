#include "game/creatures/Critlet.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/settings/SettingsStore.h"
#include "game/core/AdsConfig.h"
#include "game/core/Config.h"
#include "game/core/CritletConfig.h"
#include "game/core/GameManager.h"
#include "game/core/StoredKeys.h"
#include "game/creatures/CritletManager.h"
#include "game/creatures/Enemy.h"
#include "game/creatures/InfoOverMonster.h"
#include "game/creatures/ParticleManager.h"
#include "game/ui/UIManager.h"
#include "game/core/ContentLimits.h"

namespace critlets {

namespace {
constexpr float kTeleportDistance = 20.0f;  // farther behind than this, a Critlet is put next to its target
constexpr float kPanelHeight = 2.5f;
const glm::vec3 kFightPanelOffset{0, 0.2f, -0.75f};  // at the feet, on the camera's side
constexpr float kFightSpread = 38.0f;      // degrees between two neighbouring fighters round one foe
constexpr float kFightStandShare = 0.8f;   // share of the reach at which a fighter stands from its foe
}  // namespace

void Critlet::Declare(Fields<Critlet>& f) {
  f.Add("levelNumberForSpawn", &Critlet::levelNumberForSpawn).Range(0, limits::kLevel);
  f.Add("critletID", &Critlet::critletID);
  f.Add("evolutionID", &Critlet::evolutionID).Range(0, 2);
}

void Critlet::Start() { animator = GetGameObject().GetComponentInChildren<Animator>(true); }

CritletConfig* Critlet::GetCritletConfig() {
  if (!critletConfig) {
    const auto& species = Config::Instance().critletConfigs;
    if (critletID >= 0 && critletID < static_cast<int>(species.size())) {
      critletConfig = species[static_cast<std::size_t>(critletID)].Get();
    }
  }
  return critletConfig;
}

void Critlet::Stats() {
  const CritletConfig* config = GetCritletConfig();
  if (!config) {
    Log::WarningOnce("critlet-species:" + std::to_string(critletID), "GAME",
                     "[Critlet] " + GetName() + " has no species " + std::to_string(critletID) + "; its stats are 0");
    damage = fullHp = 0;
    return;
  }
  damage = config->startDamage + config->plusDamage * (level - 1);
  fullHp = config->startFullHP + config->plusFullHP * (level - 1);
}

void Critlet::Upgrade(bool levelUp) {
  SettingsStore& settings = SettingsStore::Current();
  const int stored = settings.GetInt(keys::CritletLevel(critletID));
  level = stored == 0 ? 1 : stored;
  if (levelUp) {
    ++level;
    settings.SetInt(keys::CritletLevel(critletID), level);
  }
  Stats();
  hp = fullHp;
  InfoOverMonster* panel = infoOverMonster.Get();
  if (!panel) {
    CreateInfoOver();
    return;
  }
  panel->SetInfo(fullHp, hp, level);
  UIManager::Instance().ChangeCritletInfo(hp, fullHp, infoIndex);
}

void Critlet::ArenaUpgrade(int _level, bool info, bool enemy) {
  level = _level;
  Stats();
  if (enemy) {
    const Config& config = Config::Instance();
    damage = static_cast<int>(config.enemyDamageMultiplier * static_cast<float>(damage));
    fullHp = static_cast<int>(config.enemyHPMultiplier * static_cast<float>(fullHp));
  }
  hp = fullHp;
  if (!info) return;
  CreateInfoOver();
  if (InfoOverMonster* panel = infoOverMonster.Get()) {
    panel->GetTransform().SetLocalScale(panel->GetTransform().GetLocalScale() * 2.0f);
    panel->Recolor();
  }
}

glm::vec3 Critlet::FightSpot(const glm::vec3& foe, const glm::vec3& drawn) const {
  glm::vec3 away = GetTransform().GetPosition() - foe;
  away.y = 0;
  if (glm::length(away) < 1e-3f) away = glm::vec3(drawn.x, 0, drawn.z);
  if (glm::length(away) < 1e-3f) away = glm::vec3(0, 0, -1);
  away = glm::normalize(away);
  // Slots alternate either side of the straight line: 0, +1, -1, +2, -2, +3 steps.
  const int step = (infoIndex + 1) / 2 * (infoIndex % 2 == 1 ? 1 : -1);
  const float turn = glm::radians(kFightSpread) * static_cast<float>(step);
  const glm::vec3 side(std::cos(turn) * away.x + std::sin(turn) * away.z, 0,
                       -std::sin(turn) * away.x + std::cos(turn) * away.z);
  return side * (radius * kFightStandShare);
}

bool Critlet::TargetInReach() const {
  const Transform* goal = target.Get();
  return goal && math::Distance(GetTransform().GetPosition(), goal->GetPosition()) <= radius + kReachMargin;
}

void Critlet::Target(Transform* newTarget, bool newFight) {
  const Config& config = Config::Instance();
  if (startAttack && target.Get() != newTarget) {
    // The next follow step within reach of the new target starts a fresh attack on it.
    StopRoutine(attackRoutine);
    startAttack = false;
  }
  target = newTarget;
  radius = newFight ? config.fightRadius : config.critletRadius;
  fight = newFight;
  // The offset may point up or down as well as sideways; the ground sampling takes care of it.
  randDirection = Random::InsideUnitSphere() * radius;
  // A fighter stands on a ring round its foe, on its own side and spread by its team slot, so that
  // fighters never stand on top of each other or of their target.
  if (fight && newTarget) randDirection = FightSpot(newTarget->GetPosition(), randDirection);
  if (InfoOverMonster* panel = infoOverMonster.Get()) {
    if (fight) {
      panel->Show();
    } else {
      panel->Hide();
    }
  }
  if (!navMesh.Get()) {
    navMesh = GetComponent<NavMeshAgent>();
    if (NavMeshAgent* agent = navMesh.Get()) agent->SetEnabled(true);
  }
}

void Critlet::Update() {
  NavMeshAgent* agent = navMesh.Get();
  const Transform* goal = target.Get();
  Transform& self = GetTransform();
  if (agent && goal) {
    const Config& config = Config::Instance();
    const glm::vec3 goalPosition = goal->GetPosition();
    // Read once: only the teleport below moves the Critlet within this update.
    glm::vec3 here = self.GetPosition();
    const float d = math::Distance(here, goalPosition);
    if (d > kTeleportDistance) {
      agent->SetEnabled(false);
      self.SetPosition(goalPosition + randDirection);
      agent->SetEnabled(true);
      here = self.GetPosition();
    }
    if (d > radius) {
      // The farther behind, the faster.
      agent->speed = d + config.critletSpeed - radius;
      NavMeshHit hit;
      // With no ground near the aim the previous destination stands.
      if (NavMesh::SamplePosition(goalPosition + randDirection, radius, NavMesh::kWalkable, &hit)) {
        agent->SetDestination(hit.position);
      }
    } else {
      agent->SetDestination(here);
      if (fight && !startAttack) {
        startAttack = true;
        attackRoutine = StartRoutine(Attack());
      }
    }
    if (Animator* anim = animator.Get()) anim->SetBool("isRunning", d > radius);
    const float maxTurn = config.characterRotationSpeed * Time::DeltaTime();
    self.SetRotation(facing.Towards(self.GetRotation(), goalPosition - here, maxTurn));
  }
  if (InfoOverMonster* panel = infoOverMonster.Get()) {
    // In a fight the team's bars stand at their feet, the foes' above their heads: never on each other.
    panel->Follow(self.GetPosition() + (fight ? kFightPanelOffset : glm::vec3(0, kPanelHeight, 0)));
  }
}

Routine Critlet::Attack() {
  // Always at the current target, and only within reach: a foe that walked off is followed first.
  const auto foe = [this]() -> Enemy* {
    const Transform* goal = target.Get();
    return goal && TargetInReach() ? goal->GetComponent<Enemy>() : nullptr;
  };
  for (;;) {
    if (!foe() || dead || !fight) {
      startAttack = false;
      co_return;
    }
    float clip = 0;
    if (Animator* anim = animator.Get()) {
      anim->SetTrigger("Attack");
      clip = anim->GetCurrentClipLength(0);
    }
    co_await Seconds(0.25f * clip);
    CritletManager::Instance().PunchSound(true);
    if (Enemy* hit = foe(); hit && fight) {
      ParticleManager::Instance().PlayHitFX(GetTransform().GetPosition());
      hit->GetDamage(damage);
    }
    co_await Seconds(Config::Instance().pauseAfterAttack);
  }
}

void Critlet::GetDamage(int amount) {
  UIManager& hud = UIManager::Instance();
  if (hud.UIActive()) return;  // a hit while a screen is open is lost
  hp -= amount;
  if (fullHp != 0 && static_cast<float>(hp) / static_cast<float>(fullHp) < AdsConfig::Instance().percentForShow) {
    hud.ShowHealText();
    hud.HealIconActive(true);
  }
  hud.ChangeCritletHP(hp, infoIndex);
  UpdateInfoOver();
  if (hp <= 0 && !dead) {
    dead = true;
    GameManager::Instance().RestartFight(this);
    StartRoutine(Dead());
  }
}

void Critlet::ArenaDamage(int amount) {
  hp -= amount;
  if (hp <= 0) StartRoutine(Dead());
}

void Critlet::GetHeal(int healHP) {
  if (dead) return;
  hp = std::min(fullHp, hp + healHP);
  UIManager::Instance().ChangeCritletHP(hp, infoIndex);
  UpdateInfoOver();
}

void Critlet::RespawnHp() { hp = static_cast<int>(Config::Instance().respawnHpPercents * static_cast<float>(fullHp)); }

void Critlet::SwapHp(int _hp) {
  hp = _hp;
  if (InfoOverMonster* panel = infoOverMonster.Get()) panel->SetInfo(fullHp, hp, level);
  UIManager::Instance().ChangeCritletInfo(hp, fullHp, infoIndex);
}

void Critlet::UpdateInfoOver() {
  if (InfoOverMonster* panel = infoOverMonster.Get()) panel->BarOver(hp);
}

void Critlet::Annihilate() {
  Destroy(infoOverMonster.Get() ? &infoOverMonster->GetGameObject() : nullptr);
  Destroy(GetGameObject());
}

void Critlet::HitFX() {
  const CritletConfig* config = GetCritletConfig();
  if (!config || evolutionID < 0 || evolutionID >= static_cast<int>(config->fx.size())) return;
  const Transform& t = GetTransform();
  GameObject* effect = Instantiate(config->fx[static_cast<std::size_t>(evolutionID)], t.GetPosition(), t.GetRotation());
  if (!effect) return;
  effect->GetTransform().Translate(t.Forward() * 1.5f + glm::vec3(0, 1, 0));
  Destroy(*effect, 3.0f);
}

void Critlet::CreateInfoOver() {
  GameObject* panel = Instantiate(UIManager::Instance().worldCanvasTemplate, &GameManager::Instance().GetTransform());
  infoOverMonster = panel ? panel->GetComponent<InfoOverMonster>() : nullptr;
  if (InfoOverMonster* info = infoOverMonster.Get()) info->SetInfo(fullHp, hp, level);
}

Routine Critlet::Dead() {
  CritletManager::Instance().DeadSound(true);
  co_await Seconds(0.1f);
  if (Animator* anim = animator.Get()) anim->SetTrigger("Die");
  Destroy(navMesh);
  Destroy(infoOverMonster.Get() ? &infoOverMonster->GetGameObject() : nullptr);
  co_await Seconds(1.0f);
  ParticleManager::Instance().PlayDeathFX(GetTransform().GetPosition());
  Destroy(GetGameObject());
}

}  // namespace critlets
