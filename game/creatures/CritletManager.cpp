/*
 * Keeps the player's team: fills its slots from scene or stored species, places a Critlet for
 * each, and handles catches, swaps, evolutions, healing and revival. Two parallel vectors carry
 * the state: critletIndexes names the species a slot belongs to, critlets the live object in it,
 * so a species with an empty reference is a fallen member waiting to return. Whatever path asks
 * for a team member, the four-argument Spawn creates it. Timed work runs as routines on this
 * manager, and these look their objects up again after a wait, since one may have gone meanwhile.
 */
#include "game/creatures/CritletManager.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/settings/SettingsStore.h"
#include "engine/tween/TweenRunner.h"
#include "game/core/Config.h"
#include "game/core/CritletConfig.h"
#include "game/core/GameManager.h"
#include "game/core/StoredKeys.h"
#include "game/creatures/Critlet.h"
#include "game/creatures/ParticleManager.h"
#include "game/ui/UIManager.h"
#include "game/world/Character.h"

namespace critlets {

namespace {
constexpr int kAlwaysOpenSlots = 3;  // slots 0 to 2; only these are filled automatically

// Levels below 5 give form 0, 5 to 14 form 1, and 15 up form 2, capped at the last form the
// species has. Level 7 with three forms gives min(1, 2) = 1. An empty list also gives 0, so the
// caller must compare the result with the list size before indexing.
int FormFor(const CritletConfig& config, int storedLevel) {
  const int forms = static_cast<int>(config.evolutions.size());
  if (forms <= 1) return 0;
  const int form = storedLevel >= 15 ? 2 : (storedLevel >= 5 ? 1 : 0);
  return std::min(form, forms - 1);  // a two-form species keeps its second form from level 15 on
}
}  // namespace

void CritletManager::Declare(Fields<CritletManager>& f) {
  f.Add("character", &CritletManager::character);
  f.Add("snagball", &CritletManager::snagball);
  f.Add("healSound", &CritletManager::healSound);
  f.Add("catchSound", &CritletManager::catchSound);
  f.Add("spawnSound", &CritletManager::spawnSound);
  f.Add("dieCritletSound", &CritletManager::dieCritletSound);
  f.Add("attCritletSound", &CritletManager::attCritletSound);
  f.Add("dieEnemySound", &CritletManager::dieEnemySound);
  f.Add("attEnemySound", &CritletManager::attEnemySound);
  f.Add("critletIndexes", &CritletManager::critletIndexes);
}

void CritletManager::Start() {
  // EndFight sends the survivors back to this transform.
  if (Character* c = character.Get()) player = &c->GetTransform();
  Spawn();
}

// An index outside the configured list gives null, so callers test the result before using it.
CritletConfig* CritletManager::Species(int species) const {
  const auto& list = Config::Instance().critletConfigs;
  return species >= 0 && species < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(species)].Get() : nullptr;
}

// Counts references that still resolve, so a member at 0 HP counts until its object is gone.
int CritletManager::CritletsCount() const {
  int count = 0;
  for (const auto& critlet : critlets) count += critlet.Get() != nullptr;
  return count;
}

Critlet* CritletManager::CritletInSlot(int slot) const {
  return slot >= 0 && slot < static_cast<int>(critlets.size()) ? critlets[static_cast<std::size_t>(slot)].Get() : nullptr;
}

// Compares live objects, not slot assignments: a fallen member whose object is gone is not found
// here, so SwapCritlet searches critletIndexes as well.
int CritletManager::CheckCritletInArray(int species) const {
  for (std::size_t i = 0; i < critlets.size(); ++i) {
    if (const Critlet* c = critlets[i].Get(); c && c->critletID == species) return static_cast<int>(i);
  }
  return -1;
}

glm::vec3 CritletManager::FindCritletForCoins() const {
  std::vector<const Critlet*> standing;
  for (const auto& ref : critlets) {
    if (const Critlet* c = ref.Get(); c && c->hp > 0) standing.push_back(c);
  }
  // With no team Critlet standing the coins start at the player.
  if (standing.empty()) {
    const Character* c = character.Get();
    return c ? c->GetTransform().GetPosition() : GetTransform().GetPosition();
  }
  return standing[static_cast<std::size_t>(Random::Range(0, static_cast<int>(standing.size())))]->GetTransform().GetPosition();
}

// Gives every team slot an empty reference. The flag keeps a later call from wiping slots that
// already hold Critlets.
void CritletManager::BuildList() {
  if (critletsBuilt) return;
  critlets.assign(critletIndexes.size(), Ref<Critlet>());
  critletsBuilt = true;
}

void CritletManager::Spawn() {
  if (critletsBuilt) return;
  BuildList();
  SettingsStore& settings = SettingsStore::Current();
  for (std::size_t i = 0; i < critletIndexes.size(); ++i) {
    // Stored values are species + 1: a stored 4 gives species 3, and a stored 0 gives -1, an empty
    // slot. A species set in the scene is 0 or more and skips the store.
    if (critletIndexes[i] < 0) critletIndexes[i] = settings.GetInt(keys::CritletTeam(static_cast<int>(i))) - 1;
    if (critletIndexes[i] >= 0) Spawn(static_cast<int>(i), critletIndexes[i], false, false);
  }
}

// Checks species and slot, instantiates the form its stored level calls for near the roster's
// spot, then registers and sets it up. The two flags change only the closing steps, and respawn
// wins if both are set. A Critlet already in the slot is not removed, its reference is just
// overwritten, so callers must clear the slot first.
void CritletManager::Spawn(int index, int critletIndex, bool respawn, bool swap) {
  CritletConfig* config = Species(critletIndex);
  if (!config || index < 0 || index >= static_cast<int>(critlets.size())) {
    Log::WarningOnce("roster-spawn", "GAME", "[CritletManager] no species " + std::to_string(critletIndex) +
                                                 " or slot " + std::to_string(index) + "; nothing placed");
    return;
  }
  const int stored = SettingsStore::Current().GetInt(keys::CritletLevel(critletIndex));
  const int form = FormFor(*config, stored);
  // A species without evolutions gets form 0 from FormFor, and 0 >= 0 ends the call before the
  // list is indexed.
  if (form >= static_cast<int>(config->evolutions.size())) return;
  const glm::vec3 home = GetTransform().GetPosition();
  const glm::vec3 at = home + Random::InsideUnitSphere() * Config::Instance().critletRadius;
  GameObject* copy = Instantiate(config->evolutions[static_cast<std::size_t>(form)], at, glm::quat(1, 0, 0, 0));
  Critlet* critlet = copy ? copy->GetComponent<Critlet>() : nullptr;
  if (!critlet) return;
  Transform& t = copy->GetTransform();
  // Faces the roster's spot, upright.
  t.SetRotation(math::LookRotation(glm::vec3(home.x - at.x, 0, home.z - at.z)));
  // Shifts the body along its own up axis by half its local y scale: a scale of 2 moves it 1 unit.
  t.Translate(t.Up() * (t.GetLocalScale().y * 0.5f));
  // The slot is filled before the set-up calls, so a lookup by slot made from them already finds
  // the new Critlet.
  critlets[static_cast<std::size_t>(index)] = critlet;
  critlet->SetCritletInfo(index);
  critlet->Upgrade(false);
  critlet->Target(&GetTransform(), false);
  if (respawn) {
    ParticleManager::Instance().PlayRespawnFX(t);
    critlet->RespawnHp();
    if (!spawnSound.empty()) Sound(spawnSound[0]);
  } else if (swap) {
    // SwapCritlet read this HP from the old Critlet just before removing it.
    critlet->SwapHp(swapHP);
    UIManager::Instance().GetCoins(0);
  }
  StartRoutine(UpdateUI(index));
}

// Runs a frame after the spawn and looks the Critlet up by slot again, because it may have been
// replaced or removed in between.
Routine CritletManager::UpdateUI(int index) {
  co_await NextFrame();
  GameManager::Instance().GetCritlets(critlets);
  if (Critlet* critlet = CritletInSlot(index)) UIManager::Instance().CreateCritletInfo(*critlet, index);
}

// A species already open leads to the free-Critlet menu from level 2 on; below that it takes the
// same steps as a first catch. Otherwise the species takes the first empty slot among 0 to 2. With
// none empty it stays out of the team, and the store records that a swap is possible and which
// species was caught last.
void CritletManager::NewCritlet(int index) {
  SettingsStore& settings = SettingsStore::Current();
  CritletConfig* config = Species(index);
  if (settings.GetInt(keys::CritletOpen(index)) == 1 && GameManager::Instance().level >= 2) {
    UIManager::Instance().ShowFreeCritletMenu(config);
    return;
  }
  settings.SetInt(keys::CritletOpen(index), 1);
  settings.SetInt(keys::kSpawnCritlet, 1);
  for (int slot = 0; slot < kAlwaysOpenSlots && slot < static_cast<int>(critletIndexes.size()); ++slot) {
    if (critletIndexes[static_cast<std::size_t>(slot)] != -1) continue;
    // Stores the assignment and places the Critlet in one go. The slot is empty, so no HP is
    // carried over.
    SwapCritlet(slot, index);
    UIManager::Instance().ShowNewCritletMenu(config, false);
    return;
  }
  settings.SetInt(keys::kCanSwap, 1);
  settings.SetInt(keys::kLastCatchCritlet, index);
  UIManager::Instance().ShowNewCritletMenu(config, true);
}

// The order matters: the old HP is read before Annihilate, and both the store and critletIndexes
// name the new species before Spawn places it. A refused swap returns before anything has changed.
void CritletManager::SwapCritlet(int activeIndex, int nonActiveIndex) {
  BuildList();
  if (activeIndex < 0 || activeIndex >= static_cast<int>(critletIndexes.size())) return;
  // A species stands in one slot at most, fallen or not: a fallen member still holds its slot.
  if (CheckCritletInArray(nonActiveIndex) >= 0) return;
  if (std::find(critletIndexes.begin(), critletIndexes.end(), nonActiveIndex) != critletIndexes.end()) return;
  bool swap = false;
  if (Critlet* old = CritletInSlot(activeIndex)) {
    swapHP = old->hp;
    old->Annihilate();
    swap = true;
  }
  // Written one higher so that 0 can mean an empty slot: species 0 is stored as 1, and the team
  // spawn subtracts it again.
  SettingsStore::Current().SetInt(keys::CritletTeam(activeIndex), nonActiveIndex + 1);
  critletIndexes[static_cast<std::size_t>(activeIndex)] = nonActiveIndex;
  Spawn(activeIndex, nonActiveIndex, false, swap);
}

// The species is read before the old Critlet goes, and the slot keeps its assignment. Spawn picks
// the form from the stored level, so the new level must be in the store before this call. Neither
// flag is set, so no HP is handed over.
void CritletManager::Evolve(int index, int fromLevel) {
  Critlet* old = CritletInSlot(index);
  if (!old) return;
  const int species = old->critletID;
  old->Annihilate();
  EvolveInCollection(species, fromLevel);
  Spawn(index, species, false, false);
}

void CritletManager::EvolveInCollection(int critletIndex, int fromLevel) {
  // Leaving level 4 means reaching 5, where FormFor moves to form 1; every other fromLevel passes
  // 2.
  UIManager::Instance().ShowEvolutionMenu(Species(critletIndex), fromLevel == 4 ? 1 : 2);
}

// Members at 0 HP get no new target and do not count as standing. AttackEnd follows in both cases,
// after the revive screen has been raised if nobody stands.
void CritletManager::EndFight() {
  int standing = 0;
  for (const auto& ref : critlets) {
    Critlet* critlet = ref.Get();
    if (!critlet || critlet->hp <= 0) continue;
    critlet->Target(player.Get(), false);
    ++standing;
  }
  if (standing == 0) UIManager::Instance().ReviveScreenActive(true);
  GameManager::Instance().AttackEnd();
}

// Both modes first refill the slots whose Critlet is gone. A full heal then acts at once and plays
// a short effect, while the gradual one hands over to the Healing routine and returns early.
void CritletManager::ResetCritlets(bool fullHp) {
  for (std::size_t i = 0; i < critlets.size() && i < critletIndexes.size(); ++i) {
    if (critletIndexes[i] == -1) continue;
    // Only a slot whose Critlet is gone gets a new one: one still dying would stand twice.
    if (const Critlet* c = critlets[i].Get()) {
      // Gradual healing finds the emptied slot on a later pass, so only the full heal needs a
      // routine that waits for it.
      if (c->dead && fullHp) StartRoutine(RespawnWhenGone(static_cast<int>(i)));
      continue;
    }
    Spawn(static_cast<int>(i), critletIndexes[i], true, false);
  }
  UIManager& hud = UIManager::Instance();
  hud.HideHealText();
  // Passes the team on at once; the spawns above do the same only a frame later, through UpdateUI.
  GameManager::Instance().GetCritlets(critlets);
  if (!fullHp) {
    StopRoutine(healing);  // one healing routine at a time
    healing = StartRoutine(Healing());
    return;
  }
  hud.HealIconActive(false);
  for (const auto& ref : critlets) {
    if (Critlet* critlet = ref.Get()) critlet->GetHeal(critlet->fullHp);
  }
  if (Config::Instance().soundActive) {
    // This chime goes after two seconds and is not kept in sound, which belongs to the Healing
    // loop.
    if (GameObject* chime = Instantiate(healSound, &hud.GetTransform())) Destroy(*chime, 2.0f);
  }
  fullHpFx = StartRoutine(FullHP_FX());
}

Routine CritletManager::FullHP_FX() {
  ParticleManager::Instance().StartHealing();
  co_await Seconds(2.0f);
  ParticleManager::Instance().StopHealing();
}

// Runs until it is stopped. Each pass starts with healed at the number of live Critlets and takes
// one off for each that is full. With three live and two full, 3 - 2 = 1 is left, so it is
// recounted to 3 and another pass follows; with all three full it reaches 0 and the idle wait
// begins.
Routine CritletManager::Healing() {
  const Config& config = Config::Instance();
  ParticleManager& effects = ParticleManager::Instance();
  for (;;) {
    // Each round starts the effects afresh, because the passes below switch them off slot by slot
    // as members fill up.
    effects.StopHealing();
    effects.StartHealing();
    // A loop still alive from an earlier round is kept, so rounds do not pile up sounds.
    if (config.soundActive && !sound.Get()) {
      sound = Instantiate(healSound, &UIManager::Instance().GetTransform());
      if (AudioSource* loop = sound.Get() ? sound->GetComponent<AudioSource>() : nullptr) {
        // Read before the volume is set to 0, since it is where the fade has to end. The callback
        // holds a Ref, so a loop destroyed during the fade is skipped.
        const float volume = loop->volume;
        loop->SetVolume(0);
        Tween::Value(*loop, 0, volume, 0.2f, [source = Ref<AudioSource>(loop)](float v) {
          if (AudioSource* s = source.Get()) s->SetVolume(v);
        });
      }
    }
    int healed = CritletsCount();
    while (healed > 0) {
      for (std::size_t i = 0; i < critlets.size(); ++i) {
        Critlet* critlet = critlets[i].Get();
        if (critlet && critlet->hp > 0) {
          if (critlet->hp < critlet->fullHp) {
            // The cast drops the fraction: a healUpPerTime of 0.1 with a fullHp of 45 passes 4,
            // not 4.5.
            critlet->GetHeal(static_cast<int>(config.healUpPerTime * static_cast<float>(critlet->fullHp)));
          } else {
            --healed;
            effects.StopHealing(static_cast<int>(i));
          }
        } else if (!critlet && i < critletIndexes.size() && critletIndexes[i] != -1 &&
                   !UIManager::Instance().CheckReviveScreen()) {
          // A dying Critlet keeps healed above 0: the pass after its removal brings it back.
          ++healed;
          Spawn(static_cast<int>(i), critletIndexes[i], true, false);
        }
      }
      // Counted anew because a member that was full in this pass may be hurt by the next.
      if (healed > 0) healed = CritletsCount();
      co_await Seconds(config.timeForHeal);
    }
    // Everyone is full: idle a moment, then start over so new damage is healed again.
    co_await Seconds(0.5f);
  }
}

// The slot is checked again after the wait, since a swap or a healing pass may have filled it. Two
// full heals during one death start two of these routines: the first to wake fills the slot, the
// second finds it taken and ends.
Routine CritletManager::RespawnWhenGone(int slot) {
  const Ref<Critlet> dying = CritletInSlot(slot);
  co_await Until([dying] { return !dying.Get(); });
  const auto at = static_cast<std::size_t>(slot);
  if (critlets[at].Get() || at >= critletIndexes.size() || critletIndexes[at] == -1) co_return;
  Spawn(slot, critletIndexes[at], true, false);
  if (Critlet* back = CritletInSlot(slot)) back->GetHeal(back->fullHp);
}

// A loop with an audio source fades from its present volume, which may be partway through the
// fade-in, and is destroyed at the end; an object without one is destroyed at once.
void CritletManager::StopHealing() {
  if (AudioSource* loop = sound.Get() ? sound->GetComponent<AudioSource>() : nullptr) {
    Ref<AudioSource> source(loop);
    const float from = loop->volume;
    TweenHandle fade = Tween::Value(*loop, from, 0, 0.2f, [source](float v) {
      if (AudioSource* s = source.Get()) s->SetVolume(v);
    });
    // A copy, because sound is cleared below while the fade still runs and its end must still find
    // the object.
    Ref<GameObject> fading = sound;
    Tween::OnComplete(fade, [fading] { Destroy(fading); });
  } else if (GameObject* silent = sound.Get()) {
    Destroy(*silent);
  }
  // The fading loop looks after itself; entering a spot again starts a new one.
  sound = nullptr;
  // Needed here as well, because a FullHP_FX stopped early never reaches its own StopHealing.
  ParticleManager::Instance().StopHealing();
  StopRoutine(healing);
  StopRoutine(fullHpFx);
}

// The copy lives two seconds, so a longer clip is cut off.
void CritletManager::Sound(const Template& template_) {
  if (!Config::Instance().soundActive) return;
  if (GameObject* copy = Instantiate(template_, GetTransform().GetPosition(), glm::quat(1, 0, 0, 0))) Destroy(*copy, 2.0f);
}

// The caller's counter remembers the next entry: three sounds play as 0, 1, 2, 0. The modulo at
// the lookup keeps the index valid even if the list is shorter than the stored counter.
void CritletManager::PlayInTurn(const std::vector<Template>& list, int& queue) {
  if (list.empty()) return;
  Sound(list[static_cast<std::size_t>(queue) % list.size()]);
  queue = (queue + 1) % static_cast<int>(list.size());
}

void CritletManager::PlayRandom(const std::vector<Template>& list) {
  if (list.empty()) return;
  Sound(list[static_cast<std::size_t>(Random::Range(0, static_cast<int>(list.size())))]);
}

// True stands for a team member. Wild Critlets fight as Enemy, which passes false.
void CritletManager::PunchSound(bool critlet) {
  if (critlet) {
    PlayInTurn(attCritletSound, punchSoundQueue);
  } else {
    PlayRandom(attEnemySound);
  }
}

// Has its own counter, so hits do not advance the order of the death sounds.
void CritletManager::DeadSound(bool critlet) {
  if (critlet) {
    PlayInTurn(dieCritletSound, dieSoundQueue);
  } else {
    PlayRandom(dieEnemySound);
  }
}

// The catch outlasts this call, so it gets a Ref instead of the bare reference. It runs on this
// manager and goes on after the beaten Enemy component has destroyed itself.
void CritletManager::CatchCritlet(Transform& critlet, int index) {
  ParticleManager::Instance().PlayStunnedFX(critlet);
  Sound(catchSound);
  StartRoutine(Catch(Ref<Transform>(&critlet), index));
}

// Ball and body are looked up again after each wait, and a missing one only skips its own step.
// Every path ends in NewCritlet, so the species joins whatever happens to either object.
Routine CritletManager::Catch(Ref<Transform> critlet, int index) {
  GameObject* ball = snagball.Get();
  Character* thrower = GameManager::Instance().GetCharacter();
  if (!ball) {
    // Without a ball the species still joins; the body just goes.
    if (Transform* body = critlet.Get()) Destroy(body->GetGameObject());
    NewCritlet(index);
    co_return;
  }
  Ref<GameObject> ballRef(ball);
  // Remembered now because the throw detaches the ball, and the end has to put it back.
  Ref<Transform> hand(ball->GetTransform().GetParent());
  ball->SetActive(true);
  if (thrower) {
    thrower->CatchAnim();
    if (const Transform* body = critlet.Get()) {
      const glm::vec3 at = body->GetPosition();
      Transform& t = thrower->GetTransform();
      t.LookAt({at.x, t.GetPosition().y, at.z});  // turns, stays upright
    }
    // ReleasePlayer below ends this hold with the same owner, once the ball has had its time to
    // land.
    UIManager::Instance().HoldPlayer(*this);
  }
  co_await Seconds(0.4f);

  // The throw: t grows twice a frame, once for the flight and once for the spin.
  if ((ball = ballRef.Get()) != nullptr) {
    Transform& b = ball->GetTransform();
    b.SetParent(nullptr);
    const glm::vec3 start = b.GetPosition();
    const glm::vec3 startRotation = math::ToEuler(b.GetRotation());
    // Aims 4 units above the body, or above the ball's own start if the body is gone.
    const glm::vec3 end = (critlet.Get() ? critlet->GetPosition() : start) + glm::vec3(0, 4, 0);
    for (float t = 0; t < 1;) {
      // Two additions of 4 times the frame time make 8 a second, so the flight takes about 1/8
      // second. Clamp01 keeps an overshoot from carrying the ball past its end point.
      t += 4 * Time::DeltaTime();
      b.SetPosition(math::Lerp(start, end, math::Clamp01(t)));
      t += 4 * Time::DeltaTime();
      b.SetRotation(math::Euler(math::Lerp(startRotation, glm::vec3(0.0f), math::Clamp01(t))));
      if (t < 1) co_await NextFrame();
      // The ball may have been destroyed during the wait, and b would then refer to a transform
      // that is gone.
      if (!ballRef.Get()) break;
    }
  }
  if ((ball = ballRef.Get()) != nullptr) ParticleManager::Instance().PlaySnagballFX(ball->GetTransform());
  co_await Seconds(0.25f);

  // The body shrinks into the ball.
  if (Transform* body = critlet.Get(); body && ballRef.Get()) {
    const glm::vec3 startScale = body->GetLocalScale();
    const glm::vec3 start = body->GetPosition();
    const glm::vec3 end = ballRef->GetTransform().GetPosition();
    for (float t = 0; t < 1;) {
      // Two steps a frame halve the nominal 0.75 seconds, so the shrinking takes about 0.375.
      t += Time::DeltaTime() / 0.75f;
      body->SetLocalScale(math::Lerp(startScale, glm::vec3(0.0f), math::Clamp01(t)));
      t += Time::DeltaTime() / 0.75f;
      body->SetPosition(math::Lerp(start, end, math::Clamp01(t)));
      if (t < 1) co_await NextFrame();
      if (!(body = critlet.Get())) break;
    }
  }
  if (Transform* body = critlet.Get()) Destroy(body->GetGameObject());
  co_await Seconds(0.25f);

  // The ball drops and lands under physics.
  SetBallHeld(ballRef.Get(), false);
  co_await Seconds(2.0f);

  UIManager::Instance().ReleasePlayer(*this);
  if ((ball = ballRef.Get()) != nullptr) {
    // Returns the ball to the origin of its old parent, inactive and held again, ready for the
    // next throw.
    ball->GetTransform().SetParent(hand.Get(), false);
    ball->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    ball->SetActive(false);
    SetBallHeld(ball, true);
  }
  // Comes after the release, because it opens a menu.
  NewCritlet(index);
}

// Accepts null, since Catch passes the result of its lookup unchecked.
void CritletManager::SetBallHeld(GameObject* ball, bool held) {
  if (!ball) return;
  if (Rigidbody* body = ball->GetComponent<Rigidbody>()) body->isKinematic = held;
  if (BoxCollider* box = ball->GetComponent<BoxCollider>()) box->isTrigger = held;
}

// Entry 1 is optional: with a shorter list this stays silent.
void CritletManager::EnemySpawn() {
  if (spawnSound.size() > 1) Sound(spawnSound[1]);
}

}  // namespace critlets
