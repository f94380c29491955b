/*
 * Drives one opponent, ordinary or wild Critlet, from its first target to its end in coins or a
 * catch. Target sets the mode: given a transform it fights, given a position it goes home and
 * rests. Update then walks and turns it each frame and starts the Attack routine within reach;
 * startAttack keeps that to one at a time. For a wild Critlet, NewStats must come before SetLevel
 * and the first Target, which read the values it sets.
 */
#include "game/creatures/Enemy.h"

#include "engine/animation/Animator.h"
#include "engine/core/Fields.h"
#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/core/Config.h"
#include "game/core/CritletConfig.h"
#include "game/core/GameManager.h"
#include "game/creatures/Critlet.h"
#include "game/creatures/CritletManager.h"
#include "game/creatures/InfoOverMonster.h"
#include "game/creatures/ParticleManager.h"
#include "game/ui/UIManager.h"
#include "game/core/ContentLimits.h"

namespace critlets {

namespace {
constexpr float kRestRadius = 0.1f;
constexpr float kPutHomeDistance = 8.0f;  // a resting enemy this far from home is put back at once

// NewStats multiplies the panel height by 1 plus this value, so the default gives 1.75 times the
// height and a tall species 2.25 times.
float PanelRaise(int species) {
  switch (species) {
    case 2: case 7: case 11: case 15: case 31: return 1.25f;  // tall species
    case 14: return 0.25f;
    default: return 0.75f;
  }
}
}  // namespace

void Enemy::Declare(Fields<Enemy>& f) {
  f.Add("startFullHP", &Enemy::startFullHP).Range(1, limits::kHP);
  f.Add("plusFullHP", &Enemy::plusFullHP).Range(0, limits::kHP);
  f.Add("startDamage", &Enemy::startDamage).Range(0, limits::kDamage);
  f.Add("plusDamage", &Enemy::plusDamage).Range(0, limits::kDamage);
  f.Add("height", &Enemy::height).Range(0, limits::kUnits);
  f.Add("damage", &Enemy::damage).Range(0, limits::kDamage);
  f.Add("fullHP", &Enemy::fullHP).Range(0, limits::kHP);
}

void Enemy::Awake() { animator = GetGameObject().GetComponentInChildren<Animator>(true); }

// NewStats and Target both call this, so the agent is ready whichever comes first. The flag makes
// later calls do nothing.
void Enemy::NavmeshSetUp() {
  if (agentReady) return;
  agentReady = true;
  navMesh = GetComponent<NavMeshAgent>();
  if (NavMeshAgent* agent = navMesh.Get()) {
    agent->SetEnabled(true);
    agent->speed = Config::Instance().critletSpeed;
    agent->avoidancePriority = 1;
  }
}

// Turns the enemy into a wild Critlet. Halving the damage drops the remainder, so 7 becomes 3.
// Scale and height are multiplied in place, so a second call would enlarge it again.
void Enemy::NewStats(int _hp, int _damage, int _index) {
  NavmeshSetUp();
  startFullHP = _hp;
  damage = _damage / 2;
  fullHP = _hp;
  critlet = true;
  critletIndex = _index;
  if (NavMeshAgent* agent = navMesh.Get()) agent->radius = 0.3f;
  GetTransform().SetLocalScale(GetTransform().GetLocalScale() * 2.0f);
  height *= 1 + PanelRaise(_index);
}

void Enemy::SetLevel(int _level) {
  level = _level;
  // Level growth applies only while both values are 0, so numbers from NewStats or the content
  // stay. A start of 10 with 3 per level gives 10 + 3 * 3 = 19 at level 4.
  if (damage == 0 && fullHP == 0) {
    damage = startDamage + plusDamage * (level - 1);
    fullHP = startFullHP + plusFullHP * (level - 1);
  }
}

void Enemy::Target(Transform* critletTarget) {
  target = critletTarget;
  fight = true;
  radius = Config::Instance().fightRadius;
  Target();
}

// The earlier target stays set, but with fight off Update steers to spawnPos instead of its
// position.
void Enemy::Target(const glm::vec3& home) {
  spawnPos = home;
  fight = false;
  radius = kRestRadius;
  Target();
}

// Shared end of both overloads, which must set fight and radius first. The panel is built on the
// first call and takes its numbers from the stats at that moment.
void Enemy::Target() {
  if (!infoOverMonster.Get()) CreateInfoOver();
  NavmeshSetUp();
  if (InfoOverMonster* panel = infoOverMonster.Get()) {
    if (fight) {
      panel->Show();
    } else {
      panel->Hide();
    }
  }
  if (!fight) {
    if (Animator* anim = animator.Get()) anim->SetTrigger("Idle");
  }
  // One draw per statement, so every compiler takes them in the same order (z first, as x86-64 builds did).
  const float spawnZ = Random::Range(-1.0f, 1.0f);
  const float spawnX = Random::Range(-1.0f, 1.0f);
  // A random level direction, which Update turns the enemy to once it rests at home.
  spawnRot = glm::vec3(1, 0, 0) * spawnX + glm::vec3(0, 0, 1) * spawnZ;
  // Each new pairing restarts the attack from its beginning.
  startAttack = false;
  // Goes together with clearing startAttack: a stopped Attack cannot clear the flag itself, and
  // while it is set Update starts no new one.
  StopAllRoutines();
}

void Enemy::Update() {
  if (const Transform* goal = target.Get()) {
    const glm::vec3 P = fight ? goal->GetPosition() : spawnPos;
    targetPos = P;
    const glm::vec3 position = GetTransform().GetPosition();
    const float d = math::Distance(position, P);
    NavMeshAgent* agent = navMesh.Get();
    // Within the radius it stands still by taking its own position as destination. Farther out it
    // walks, except that a resting enemy more than 8 units from home is moved there directly.
    if (d <= radius) {
      if (agent) agent->SetDestination(position);
      if (fight && !startAttack) {
        startAttack = true;
        StartRoutine(Attack());
      }
    } else if (d > kPutHomeDistance && !fight) {
      if (agent) agent->SetEnabled(false);
      GetTransform().SetPosition(P);
      if (agent) agent->SetEnabled(true);
    } else {
      NavMeshHit hit;
      // Looks for a walkable point within radius of the goal; if there is none, the agent keeps
      // its last destination.
      if (agent && NavMesh::SamplePosition(P, radius, NavMesh::kWalkable, &hit)) agent->SetDestination(hit.position);
    }
    if (Animator* anim = animator.Get()) anim->SetBool("isRunning", d > radius);
    const glm::vec3 facing = d < radius && !fight ? spawnRot : P - position;
    const float maxTurn = Config::Instance().characterRotationSpeed * Time::DeltaTime();
    keptTurn.Apply(GetTransform(), facing, maxTurn, [&](const glm::quat& from) {
      const glm::quat turned = math::RotateTowards(from, math::LookRotation(facing), maxTurn);
      // The enemy stays upright: only its yaw is kept.
      return math::Euler(0, math::ToEuler(turned).y, 0);
    });
  }
  if (InfoOverMonster* panel = infoOverMonster.Get()) panel->Follow(GetTransform().GetPosition() + glm::vec3(0, height, 0));
}

// Update starts an attack at radius itself, while a running attack is measured with the margin on
// top.
bool Enemy::InReach(const Transform& prey) const {
  return math::Distance(GetTransform().GetPosition(), prey.GetPosition()) <= radius + Critlet::kReachMargin;
}

// Each turn of the loop is one blow, which lands a quarter into the clip: a clip of 2 seconds hits
// after 0.5. The pause from the config follows before the next.
Routine Enemy::Attack() {
  const Transform* goal = target.Get();
  Ref<Critlet> prey(goal ? goal->GetComponent<Critlet>() : nullptr);
  for (;;) {
    if (!prey.Get()) co_return;  // startAttack stays set until the next refresh
    if (!InReach(prey->GetTransform())) {
      // It walked off: the follow step chases it and attacks again once within reach.
      startAttack = false;
      co_return;
    }
    float clip = 0;
    if (Animator* anim = animator.Get()) {
      anim->SetTrigger("Attack");
      clip = anim->GetCurrentClipLength(0);
    }
    co_await Seconds(0.25f * clip);
    ParticleManager::Instance().PlayHitFX(GetTransform().GetPosition() + GetTransform().Forward());
    CritletManager::Instance().PunchSound(false);
    // Checked again because the prey may have moved off or vanished during the wind-up. Effect and
    // sound play either way.
    if (Critlet* hit = prey.Get(); hit && InReach(hit->GetTransform())) hit->GetDamage(damage);
    co_await Seconds(Config::Instance().pauseAfterAttack);
  }
}

// fullHP is also the running HP, so damage comes straight off it. Hits do nothing while a UI
// screen is active or after death, which keeps Dead from running twice.
void Enemy::GetDamage(int amount) {
  if (died || UIManager::Instance().UIActive()) return;
  fullHP -= amount;
  if (InfoOverMonster* panel = infoOverMonster.Get()) panel->BarOver(fullHP);
  if (fullHP <= 0) Dead();
}

void Enemy::ResetFullHP() {
  fullHP = startFullHP;
  if (InfoOverMonster* panel = infoOverMonster.Get()) panel->BarOver(fullHP);
}

void Enemy::Dead() {
  // Set before the calls below, so that a hit they might cause is ignored.
  died = true;
  CritletManager::Instance().DeadSound(false);
  GameManager::Instance().RestartFight(this);
  Destroy(infoOverMonster.Get() ? &infoOverMonster->GetGameObject() : nullptr);
  const glm::vec3 position = GetTransform().GetPosition();
  if (critlet) {
    if (Animator* anim = animator.Get()) anim->SetTrigger("Die");
    // The body stays for the catch sequence, which removes it.
    CritletManager::Instance().CatchCritlet(GetTransform(), critletIndex);
    // Removes only this component: the body no longer moves or attacks while the catch plays out.
    Destroy(*this);
    return;
  }
  GameManager::Instance().CreateCoinsSpawner(position, level, 0, coinflow::kFights);
  ParticleManager::Instance().PlayDeathFX(position);
  Destroy(GetGameObject());
}

void Enemy::CreateInfoOver() {
  UIManager& hud = UIManager::Instance();
  GameObject* panel = Instantiate(critlet ? hud.worldCanvasRareTemplate : hud.worldCanvasTemplate,
                                  &GameManager::Instance().GetTransform());
  infoOverMonster = panel ? panel->GetComponent<InfoOverMonster>() : nullptr;
  InfoOverMonster* info = infoOverMonster.Get();
  if (!info) return;
  if (critlet) {
    info->GetTransform().SetLocalScale(info->GetTransform().GetLocalScale() * 2.0f);
    const auto& species = Config::Instance().critletConfigs;
    const CritletConfig* config =
        critletIndex >= 0 && critletIndex < static_cast<int>(species.size()) ? species[static_cast<std::size_t>(critletIndex)].Get() : nullptr;
    const GameObject* form = config && !config->evolutions.empty() ? config->evolutions.front().Get() : nullptr;
    if (form) info->NameOver(form->GetName(), config->rarity);
  }
  // A foe's bar is red, wild Critlets' too: only the team's bars are green.
  info->Recolor();
  // Current and full value are the same here, so the panel starts with a full bar.
  info->SetInfo(fullHP, fullHP, level);
}

}  // namespace critlets
