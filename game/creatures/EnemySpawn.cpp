/*
 * Settles the group's templates and level once at start, places the group after a delay, then
 * starts or ends fights by the player's distance each frame. The first placement and the return of
 * a beaten group go through the same Spawn, which rebuilds enemys. References in that list go
 * empty when an enemy is removed, so code that starts a fight, ends one or picks an enemy checks
 * for that. The standing points must be worked out before Spawn, or the whole group stands on the
 * spawn itself.
 */
#include "game/creatures/EnemySpawn.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "engine/math/Math.h"
#include "engine/settings/SettingsStore.h"
#include "game/core/Config.h"
#include "game/core/CritletConfig.h"
#include "game/core/GameManager.h"
#include "game/core/StoredKeys.h"
#include "game/creatures/Critlet.h"
#include "game/creatures/CritletManager.h"
#include "game/creatures/CritletSpawn.h"
#include "game/creatures/Enemy.h"
#include "game/creatures/ParticleManager.h"
#include "game/ui/HelpArrow.h"
#include "game/ui/UIManager.h"
#include "game/world/Character.h"
#include "game/core/ContentLimits.h"

namespace critlets {

namespace {
constexpr float kRestRadius = 0.1f;
}  // namespace

void EnemySpawn::Declare(Fields<EnemySpawn>& f) {
  f.Add("parent", &EnemySpawn::parent);
  f.Add("enemyLevel", &EnemySpawn::enemyLevel).Range(0, limits::kLevel);
  f.Add("respawnTime", &EnemySpawn::respawnTime).Range(0, limits::kSeconds);
  f.Add("enemyCount", &EnemySpawn::enemyCount).Range(0, limits::kCount);
  f.Add("enemyTemplates", &EnemySpawn::enemyTemplates);
}

void EnemySpawn::Awake() {
  if (Transform* p = parent.Get()) GetTransform().SetParent(p);
}

void EnemySpawn::Start() {
  GameManager& game = GameManager::Instance();
  if (const Character* c = game.GetCharacter()) player = &c->GetTransform();
  critletSpawn = GetComponent<CritletSpawn>();
  helpArrow = GetComponent<HelpArrow>();
  // The team must exist before a catchable spawn reads slot 1; building it is idempotent.
  CritletManager& roster = CritletManager::Instance();
  roster.Spawn();

  // Must come before any placement, since Spawn reads enemyLevel for a wild Critlet's HP and
  // damage and for SetLevel.
  enemyLevel += game.difficult;
  length = static_cast<int>(enemyTemplates.size());
  if (enemyTemplates.empty()) {
    length = enemyCount;
    enemyTemplates.assign(static_cast<std::size_t>(std::max(length, 0)), Template{});
    CritletSpawn* catchable = critletSpawn.Get();
    for (Template& entry : enemyTemplates) {
      if (!catchable) {
        const auto& generic = game.GetEnemyTemplate();
        // Each entry is drawn on its own, so one group may hold the same template twice.
        if (!generic.empty()) entry = generic[static_cast<std::size_t>(Random::Range(0, static_cast<int>(generic.size())))];
        continue;
      }
      const bool beaten = SettingsStore::Current().GetInt(keys::SpawnEnemyCritlet(catchable->spawnerID)) != 0;
      // Returning here skips SpawnCor, so a spawn whose stored flag is set never places a group;
      // one with certainCritletTemplate goes on regardless.
      if (beaten && !catchable->certainCritletTemplate) {
        catchable->Caught();
        Destroy(GetGameObject());
        return;
      }
      if (roster.CritletInSlot(1)) {
        const Config& config = Config::Instance();
        // The upper bound of Range is exclusive, hence the + 1: with limits 1 and 3 the bonus is
        // 1, 2 or 3, so a single wild Critlet at level 4 ends at 5 to 7.
        enemyLevel += Random::Range(config.critletRandomMin, config.critletRandomMax + 1);
      }
      // With no eligible common species the entry stays empty and nothing stands here.
      entry = catchable->GetCritletTemplate();
    }
  }
  StartRoutine(SpawnCor());
}

Routine EnemySpawn::SpawnCor() {
  co_await Seconds(Config::Instance().islandScaleTime + 0.1f);
  // Reads the spawn's world position, so anything that moves the spawn during the wait is already
  // in the points.
  SetEnenmyPos();
  Spawn();
}

void EnemySpawn::SetEnenmyPos() {
  const float r = Config::Instance().spawnRadius;
  const glm::vec3 p = GetTransform().GetPosition();
  const glm::vec3 offsets[] = {{-r, 0, 0}, {r, 0, 0}, {0, 0, r}, {0, 0, -r}};
  enemyPoses.clear();
  if (length == 1) {
    enemyPoses.push_back(p);
    return;
  }
  // With spawnRadius 2 and the spawn at (10, 0, 5), a group of three gets (8, 0, 5), (12, 0, 5)
  // and (10, 0, 7).
  for (int i = 0; i < length && i < 4; ++i) enemyPoses.push_back(p + offsets[i]);
}

glm::vec3 EnemySpawn::GetEnemyPos(int index) const {
  if (index >= 0 && index < static_cast<int>(enemyPoses.size())) return enemyPoses[static_cast<std::size_t>(index)];
  // Groups beyond four have no standing point of their own; the rest stand on the spawn.
  return GetTransform().GetPosition();
}

void EnemySpawn::Spawn() {
  // Only what was placed: a template that makes nothing leaves no empty entry behind.
  enemys.clear();
  const Config& config = Config::Instance();
  for (int i = 0; i < length; ++i) {
    const Template& source = enemyTemplates[static_cast<std::size_t>(i)];
    const glm::vec3 at = GetEnemyPos(i);
    GameObject* copy = Instantiate(source, at, math::Euler(0, Random::Range(0.0f, 360.0f), 0));
    if (!copy) continue;
    Transform& body = copy->GetTransform();
    // Lifts the body by half its vertical scale along its own up, so a scale of 2 raises it by 1;
    // spawnPos below keeps the unraised point.
    body.SetPosition(body.GetPosition() + body.Up() * (body.GetLocalScale().y * 0.5f));

    Enemy* enemy = copy->GetComponent<Enemy>();
    if (!enemy) {
      Critlet* wild = copy->GetComponent<Critlet>();
      critletIndex = wild ? wild->critletID : 0;
      // An index outside the list gives null, so the new Enemy gets no species stats and a warning
      // is logged once.
      const CritletConfig* c = critletIndex >= 0 && critletIndex < static_cast<int>(config.critletConfigs.size())
                                   ? config.critletConfigs[static_cast<std::size_t>(critletIndex)].Get()
                                   : nullptr;
      enemy = &copy->AddComponent<Enemy>();
      if (c) {
        // Stats grow linearly from level 0: a start of 20 HP with 5 per level gives 35 at level 3.
        enemy->NewStats(c->startFullHP + enemyLevel * c->plusFullHP, c->startDamage + enemyLevel * c->plusDamage,
                        critletIndex);
      } else {
        Log::WarningOnce("spawn-species", "GAME", "[EnemySpawn] wild Critlet of unknown species " + std::to_string(critletIndex));
      }
      if (wild) {
        // A wild body is driven by its Enemy alone.
        wild->SetEnabled(false);
        Destroy(*wild);
      }
    }
    enemys.emplace_back(enemy);
    enemy->SetLevel(enemyLevel);
    enemy->spawnPos = at;
    enemy->fight = false;
    enemy->radius = kRestRadius;
    // Comes after the home point, fight flag and radius are set, because the refresh is meant to
    // act on the resting state.
    enemy->Target();
    ParticleManager::Instance().PlayEnemySpawnFX(body.GetPosition());
  }
  CritletManager::Instance().EnemySpawn();
}

void EnemySpawn::Update() {
  if (!dontCheck) CheckPlayer();
}

void EnemySpawn::CheckPlayer() {
  const Transform* target = player.Get();
  if (!target) return;
  GameManager& game = GameManager::Instance();
  const float d = math::Distance(GetTransform().GetPosition(), target->GetPosition());
  const bool catchable = critletSpawn.Get() != nullptr;
  // One fight at a time, and none (nor a catch button) where nothing stands.
  if (d < kStartDistance && !fight && !game.attack && HasEnemies()) {
    // An ordinary group fights at once; a catchable one waits until game.Fight() is set and shows
    // its button meanwhile. The flag fightButton keeps the button call from repeating every frame.
    if (!catchable || game.Fight()) {
      fight = true;
      game.StartFight(enemys, this);
    } else if (!fightButton) {
      fightButton = true;
      UIManager::Instance().GetCritletButton(true, false);
    }
  } else if (d > kAbandonDistance && fight) {
    // Starting under 4 but ending only beyond 5 leaves a band, so a player hovering around 4 does
    // not flip the fight on and off.
    fight = false;
    if (fightButton) {
      fightButton = false;
      UIManager::Instance().GetCritletButton(false, false);
    }
    EndFight();
    if (game.Fight()) {
      game.Fight(false);
      if (!enemys.empty()) {
        if (Enemy* first = enemys.front().Get()) first->ResetFullHP();
      }
    }
  } else if (d > kButtonDistance && !game.Fight() && fightButton) {
    // At 3.5 the first branch normally still matches and keeps the button, so this is reached from
    // 4 outward, or between 3 and 4 once game.attack is set or the group is gone.
    fightButton = false;
    UIManager::Instance().GetCritletButton(false, false);
  }
}

bool EnemySpawn::HasEnemies() const {
  return std::any_of(enemys.begin(), enemys.end(), [](const Ref<Enemy>& e) { return e.Get() != nullptr; });
}

void EnemySpawn::ForgetRemoved() {
  std::erase_if(enemys, [](const Ref<Enemy>& e) { return !e.Get(); });
}

void EnemySpawn::EndFight() {
  // Without this, a list of empty references would not count as beaten and no respawn would start.
  ForgetRemoved();
  if (enemys.empty()) {
    StartRoutine(Respawn());
  } else {
    for (std::size_t i = 0; i < enemys.size(); ++i) {
      Enemy* enemy = enemys[i].Get();
      if (!enemy) continue;
      // The index is the place in the shortened list: when the first of three is gone, the second
      // walks to the first point instead of its own.
      enemy->spawnPos = GetEnemyPos(static_cast<int>(i));
      enemy->fight = false;
      enemy->radius = kRestRadius;
      enemy->Target();
    }
  }
  CritletManager::Instance().EndFight();
}

Routine EnemySpawn::Respawn() {
  if (CritletSpawn* catchable = critletSpawn.Get()) {
    catchable->Dead();
    GameManager::Instance().Fight(false);
    dontCheck = true;
    co_return;
  }
  // EndFight can run again during the delay, for instance when the player walks beyond 5 with
  // fight still set; this flag keeps a second group from being scheduled.
  if (spawn) co_return;
  spawn = true;
  if (HelpArrow* arrow = helpArrow.Get()) arrow->OpenArrow();
  co_await Seconds(respawnTime);
  fight = false;
  spawn = false;
  Spawn();
}

Enemy* EnemySpawn::RandomEnemy() const {
  // Collecting the present enemies first gives each the same chance, however many empty references
  // lie between them.
  std::vector<Enemy*> present;
  for (const Ref<Enemy>& ref : enemys) {
    if (Enemy* e = ref.Get()) present.push_back(e);
  }
  if (present.empty()) return nullptr;
  return present[static_cast<std::size_t>(Random::Range(0, static_cast<int>(present.size())))];
}

}  // namespace critlets
