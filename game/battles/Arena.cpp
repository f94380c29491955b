/*
 * Runs a duel as a chain of coroutines: the camera move opens the choice, the choice leads to
 * GetCritlet, that starts Fight, and Fight ends in EndArena. The player's turn waits on
 * playerAttacked, which the menu sets through GetMultiplierDamage. Fighters, their animators and
 * the menu are held as Ref and looked up again after a wait, because an object can be destroyed
 * while a routine sleeps. Hit sounds get a fixed lifetime, while long sounds are ended through
 * KillSound.
 */
#include "game/battles/Arena.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Fields.h"
#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/ui/Image.h"
#include "game/battles/ArenaMenu.h"
#include "game/battles/ChooseCritlet.h"
#include "game/battles/Coach.h"
#include "game/battles/Rating.h"
#include "game/core/Config.h"
#include "game/creatures/Critlet.h"
#include "game/creatures/CritletManager.h"
#include "game/ui/AdsTimer.h"
#include "game/ui/UIManager.h"
#include "game/ui/Vibration.h"
#include "game/world/CameraFollow.h"

namespace critlets {

void Arena::Declare(Fields<Arena>& f) {
  f.Add("arenaCamera", &Arena::arenaCamera);
  f.Add("arenaMenuObj", &Arena::arenaMenuObj);
  f.Add("critletPos", &Arena::critletPos);
  f.Add("enemyPos", &Arena::enemyPos);
  f.Add("chooseCritletMenu", &Arena::chooseCritletMenu);
  f.Add("rating", &Arena::rating);
  f.Add("white", &Arena::white);
  f.Add("punchesSound", &Arena::punchesSound);
  f.Add("uiSound", &Arena::uiSound);
}

std::vector<Critlet*> Arena::LiveTeam() {
  std::vector<Critlet*> team;
  const CritletManager* roster = CritletManager::Find();
  if (!roster) return team;
  for (const Ref<Critlet>& member : roster->GetCritlets()) {
    // A Critlet that fell in the field waits for its removal: it is not sent anywhere.
    if (Critlet* critlet = member.Get(); critlet && !critlet->dead) team.push_back(critlet);
  }
  return team;
}

// The two chances share one roll and stack: with 50 and 30, a roll of 49 gives 1, 50 to 79 give 2
// and 80 or more gives 3. Chances that add up to 100 or more leave no roll for 3.
float Arena::EnemyMultiplier(int roll) {
  const Config& config = Config::Instance();
  if (roll < config.enemyX1Chance) return 1.0f;
  return roll < config.enemyX1Chance + config.enemyX2Chance ? 2.0f : 3.0f;
}

Critlet* Arena::GetEnemy() const { return enemy.Get(); }
Critlet* Arena::GetPlayer() const { return player.Get(); }

void Arena::StartArena(Critlet& _enemy, int enemyLevel, Coach* _coach) {
  if (started) return;
  // Raised before anything else and lowered at the very end of EndArena, so a second call in
  // between can't replace the opponent or the coach.
  started = true;
  coach = _coach;
  CreateEnemy(_enemy, enemyLevel);
  if (GameObject* camera = arenaCamera.Get()) camera->SetActive(true);
  StartRoutine(UIManager::Instance().Fade(white, 1, 0));
  StartRoutine(CameraBack());
}

void Arena::StartArena(Critlet& _enemy, Critlet& _player) {
  CreateEnemy(_enemy, 1);
  GetCritlet(_player, 1);
}

// Without a mark the copy stands at the origin, unrotated. The Critlet is looked for beside the
// Animator, which may sit on a child, and on the copy's root only when there is no Animator. On
// null the callers skip the upgrade, and Fight treats the missing fighter as beaten.
Critlet* Arena::CopyOnMark(Critlet& original, Transform* mark, Ref<Animator>& animator) {
  const glm::vec3 position = mark ? mark->GetPosition() : glm::vec3(0.0f);
  const glm::quat rotation = mark ? mark->GetRotation() : glm::quat(1, 0, 0, 0);
  GameObject& copy = Instantiate(original.GetGameObject(), position, rotation);
  // Off the islands an agent would be put back on the nearest walkable ground.
  for (NavMeshAgent* agent : copy.GetComponentsInChildren<NavMeshAgent>(true)) agent->SetEnabled(false);
  animator = copy.GetComponentInChildren<Animator>(true);
  Animator* found = animator.Get();
  Critlet* fighter = found ? found->GetComponent<Critlet>() : copy.GetComponent<Critlet>();
  if (!fighter) return nullptr;
  // What pointed outside the copy still names the original's target, agent and field panel.
  fighter->target = nullptr;
  fighter->navMesh = nullptr;
  fighter->infoOverMonster = nullptr;
  fighter->fight = false;
  fighter->startAttack = false;
  fighter->dead = false;
  return fighter;
}

void Arena::CreateEnemy(Critlet& _enemy, int enemyLevel) {
  // EndArena destroys just the player's copy, so the opponent of the last duel can still stand
  // here.
  if (Animator* earlier = enemyAnim.Get()) Destroy(earlier->GetGameObject());
  enemy = CopyOnMark(_enemy, enemyPos.Get(), enemyAnim);
  if (Critlet* copy = enemy.Get()) copy->ArenaUpgrade(enemyLevel, false, true);
}

void Arena::GetCritlet(Critlet& critlet, int _level) {
  const int level = _level != 0 ? _level : critlet.level;
  if (Animator* earlier = critletAnim.Get()) Destroy(earlier->GetGameObject());
  player = CopyOnMark(critlet, critletPos.Get(), critletAnim);
  if (Critlet* copy = player.Get()) copy->ArenaUpgrade(level, false, false);
  // arenaMenu is set before Fight starts, because Fight begins by filling both bars through it.
  if (GameObject* hud = arenaMenuObj.Get()) {
    hud->SetActive(true);
    arenaMenu = hud->GetComponent<ArenaMenu>();
  }
  StartRoutine(Fight());
}

// Takes the place of the fight and runs the same ending, so the coach or the hat arena still gets
// a result and started is lowered.
void Arena::Forfeit() { StartRoutine(EndArena(false)); }

void Arena::GetMultiplierDamage(float _multiplier) {
  // Stored before the flag: once playerAttacked is true, PlayerAttack goes on and multiplies by
  // it.
  multiplier = _multiplier;
  playerAttacked = true;
}

void Arena::ShowChooseCritletMenu() {
  if (ChooseCritlet* menu = chooseCritletMenu.Get()) menu->StartChooseMonster();
}

Routine Arena::MoveCamera(Ref<Transform> camera, float distance) {
  const Transform* start = camera.Get();
  if (!start) co_return;
  const glm::vec3 from = start->GetPosition();
  // Start and goal are fixed once, and the clamp makes the last step land on the goal: frames of
  // 0.3 s give 0.6, then 1.2 cut to 1.
  const glm::vec3 to = from + start->Forward() * distance;
  float progress = 0;
  while (progress < 1) {
    progress += 2 * Time::DeltaTime();
    if (Transform* moved = camera.Get()) moved->SetPosition(math::Lerp(from, to, std::min(progress, 1.0f)));
    co_await NextFrame();
  }
}

Routine Arena::LeaveField(Ref<CameraFollow> follow) {
  CameraFollow* camera = follow.Get();
  if (camera) camera->SetEnabled(false);
  // A missing camera becomes an empty Ref, on which MoveCamera returns at once.
  co_await MoveCamera(camera ? Ref<Transform>(&camera->GetTransform()) : Ref<Transform>(), kCameraMove);
  if (CameraFollow* moved = follow.Get()) moved->GetGameObject().SetActive(false);
}

Routine Arena::ReturnToField(Ref<CameraFollow> follow) {
  CameraFollow* camera = follow.Get();
  if (camera) {
    camera->GetGameObject().SetActive(true);
    camera->SetEnabled(true);
  }
  UIManager& hud = UIManager::Instance();
  const AdsTimer* bonus = AdsTimer::Find();
  if (bonus && bonus->GetX2BonusTime() > 0) {
    hud.BonusX2TimerStart();
  } else {
    hud.RestartX2Timer();
  }
  co_await MoveCamera(camera ? Ref<Transform>(&camera->GetTransform()) : Ref<Transform>(), -kCameraMove);
}

Ref<Transform> Arena::CameraTransform() const {
  GameObject* camera = arenaCamera.Get();
  return camera ? Ref<Transform>(&camera->GetTransform()) : Ref<Transform>();
}

Routine Arena::CameraBack() {
  co_await MoveCamera(CameraTransform(), -kCameraMove);
  ShowChooseCritletMenu();
}

Routine Arena::CameraForward() { co_await MoveCamera(CameraTransform(), kCameraMove); }

Routine Arena::Fight() {
  ArenaMenu* menu = arenaMenu.Get();
  if (Critlet* e = enemy.Get(); e && menu) menu->EnemyFill(e->hp, e->fullHp);
  if (Critlet* p = player.Get(); p && menu) menu->PlayerFill(p->hp, p->fullHp);
  for (;;) {
    const Critlet* p = player.Get();
    const Critlet* e = enemy.Get();
    // A copy that is gone fought to its end.
    const bool playerDown = !p || p->hp <= 0;
    // Checked before each round. The player's side decides the result, so if both are down the
    // duel is lost. When the player's hit fells the opponent, the EnemyAttack below is skipped and
    // the next pass ends here with a win.
    if (playerDown || !e || e->hp <= 0) {
      StartRoutine(EndArena(!playerDown));
      co_return;
    }
    co_await PlayerAttack();
    if (const Critlet* standing = enemy.Get(); standing && standing->hp > 0) co_await EnemyAttack();
  }
}

Routine Arena::PlayerAttack() {
  // Cleared before the scale is shown, or the tap of the last turn would end the wait below at
  // once. That wait has no time limit.
  playerAttacked = false;
  if (ArenaMenu* menu = arenaMenu.Get()) menu->ShowAttackScale();
  co_await Until([this] { return playerAttacked; });
  if (Animator* anim = critletAnim.Get()) anim->SetTrigger("Attack");
  co_await Seconds(kPlayerLead);
  Vibration::Light();
  if (Animator* anim = enemyAnim.Get()) anim->SetTrigger("TakeDamage");
  PunchSound(0);
  Critlet* p = player.Get();
  if (p) p->HitFX();
  if (Critlet* e = enemy.Get()) {
    // A multiplier of 2 and a damage of 15 pass 30 on; a player's copy that is gone passes 0.
    e->ArenaDamage(p ? static_cast<int>(multiplier * static_cast<float>(p->damage)) : 0);
    if (ArenaMenu* menu = arenaMenu.Get()) menu->EnemyFill(e->hp, e->fullHp);
  }
  co_await Seconds(Config::Instance().pauseAfterAttack);
}

Routine Arena::EnemyAttack() {
  co_await Seconds(kEnemyWindUp);
  if (Animator* anim = enemyAnim.Get()) anim->SetTrigger("Attack");
  co_await Seconds(kPlayerLead);
  Vibration::Light();
  // Reuses the field of the player's turn; each side sets it before its own hit, so no value
  // carries over.
  multiplier = EnemyMultiplier(Random::Range(0, 100));
  if (Animator* anim = critletAnim.Get()) anim->SetTrigger("TakeDamage");
  PunchSound(1);
  Critlet* e = enemy.Get();
  if (e) e->HitFX();
  if (Critlet* p = player.Get()) {
    p->ArenaDamage(e ? static_cast<int>(multiplier * static_cast<float>(e->damage)) : 0);
    if (ArenaMenu* menu = arenaMenu.Get()) menu->PlayerFill(p->hp, p->fullHp);
  }
  co_await Seconds(Config::Instance().pauseAfterAttack);
}

Routine Arena::EndArena(bool win) {
  co_await Seconds(kDecidedPause);
  if (GameObject* hud = arenaMenuObj.Get()) hud->SetActive(false);
  Rating* table = rating.Get();
  if (win && coach.Get() && table) {
    table->GetGameObject().SetActive(true);
    table->StartMove();
    co_await Seconds(0.01f);
    // Also ends when the table is destroyed; otherwise this routine would wait forever and nobody
    // would get the result.
    co_await Until([table = Ref<Rating>(table)] { return !table.Get() || !table->ratingActive; });
  }
  StartRoutine(UIManager::Instance().Fade(white, 0, 1));
  co_await CameraForward();
  if (Critlet* copy = player.Get()) Destroy(copy->GetGameObject());
  if (Coach* challenger = coach.Get()) {
    // Let go before the callback, so a later duel can't report to this coach by mistake. started
    // is still up during both calls, so a coach duel asked for directly from them is ignored.
    coach = nullptr;
    challenger->ArenaComplete(win);
  } else {
    HatArenaEnd.Raise(win);
  }
  if (GameObject* camera = arenaCamera.Get()) camera->SetActive(false);
  started = false;
}

void Arena::PunchSound(int ID) {
  if (!Config::Instance().soundActive || ID < 0 || ID >= static_cast<int>(punchesSound.size())) return;
  if (GameObject* sound = Instantiate(punchesSound[static_cast<std::size_t>(ID)], GetTransform().GetPosition(),
                                      glm::quat(1, 0, 0, 0))) {
    Destroy(*sound, kSoundLifetime);
  }
}

void Arena::UISound(int ID) { Sound(ID); }

void Arena::Sound(int ID) {
  if (!Config::Instance().soundActive || ID < 0 || ID >= static_cast<int>(uiSound.size())) return;
  // sounds runs parallel to uiSound and is sized on first use, so one id indexes both.
  if (sounds.size() != uiSound.size()) sounds.resize(uiSound.size());
  // One instance an id: a sound started again replaces the one still running.
  KillSound(ID);
  sounds[static_cast<std::size_t>(ID)] =
      Instantiate(uiSound[static_cast<std::size_t>(ID)], GetTransform().GetPosition(), glm::quat(1, 0, 0, 0));
}

// Checks against sounds, which is empty until a long sound was started, so stopping one that never
// ran does nothing. soundActive isn't asked, so a running sound can still be stopped after sound
// was switched off.
void Arena::KillSound(int ID) {
  if (ID < 0 || ID >= static_cast<int>(sounds.size())) return;
  Ref<GameObject>& running = sounds[static_cast<std::size_t>(ID)];
  if (GameObject* sound = running.Get()) Destroy(*sound);
  running = nullptr;
}

}  // namespace critlets
