/*
 * Drives the player from the joystick through the navigation agent and keeps the animators of
 * skin, hat rig and ride in step with it. The move flag gates all input: MovePlayer sets it and
 * StopPlayer clears it. Riding swaps animation set, seat and speed until StopRide puts the walking
 * ones back. Entering an unlocking zone starts the Payment routine, which sends coins in batches
 * until the zone has no slot left or the player leaves.
 */
#include "game/world/Character.h"

#include <glm/geometric.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/Fields.h"
#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Joystick.h"
#include "game/core/AdsConfig.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/StoredKeys.h"
#include "game/ui/UIManager.h"
#include "game/world/CameraFollow.h"
#include "game/world/CoinsSpawner.h"
#include "game/world/UnlockingResource.h"
#include "game/world/UnlockingZone.h"

namespace critlets {

namespace {
constexpr float kDeadZone = 0.1f;       // a deflection up to this length does nothing
constexpr int kRestPriority = 2;
constexpr int kFightPriority = 100;     // while fighting the team walks through the player
const glm::vec3 kSeatRotation{-30, 0, 0};
const glm::vec3 kSeatPosition{0, 0.43f, 0.63f};
}  // namespace

void Character::Declare(Fields<Character>& f) {
  f.Add("cameraFollow", &Character::cameraFollow);
  f.Add("hatsRig", &Character::hatsRig);
  f.Add("skins", &Character::skins);
  f.Add("hats", &Character::hats);
  f.Add("controllers", &Character::controllers);
}

void Character::Awake() {
  navMesh = GetComponent<NavMeshAgent>();
  coinsSpawner = GetComponent<CoinsSpawner>();
  _joystick = FindObjectOfType<Joystick>(true);
  startPos = GetTransform().GetPosition();
  // Comes after the joystick lookup, because MovePlayer also shows the stick.
  MovePlayer();
  if (NavMeshAgent* agent = navMesh.Get()) agent->avoidancePriority = kRestPriority;
}

void Character::Start() {
  speed = Config::Instance().characterMovementSpeed;
  // A stored choice outside the lists (a damaged store) wears the first: the player never goes
  // without a body.
  const auto stored = [](const char* key, std::size_t count) {
    const int id = SettingsStore::Current().GetInt(key);
    return id >= 0 && static_cast<std::size_t>(id) < count ? id : 0;
  };
  ChangeSkin(stored(keys::kChosenSkin, skins.size()));
  ChangeHat(stored(keys::kChosenHat, hats.size()));
  // Init measures the camera's offset from the player's position at this moment, so both must
  // stand in their intended layout by now.
  if (CameraFollow* follow = cameraFollow.Get()) follow->Init(GetTransform());
}

CameraFollow* Character::GetCameraFollow() const { return cameraFollow.Get(); }
// A ride counts only through its animator, so StartRide with a null bike changes seat and speed
// but leaves this false.
bool Character::OnBike() const { return animator.Get() != nullptr; }

// Null when skinID is outside the list or its entry is empty, so callers test the result.
Animator* Character::WornSkin() const {
  return skinID >= 0 && skinID < static_cast<int>(skins.size()) ? skins[static_cast<std::size_t>(skinID)].Get() : nullptr;
}

bool Character::IsMoving() const {
  const Joystick* stick = _joystick.Get();
  if (!stick) return false;
  const glm::vec2 d = stick->Direction();
  return glm::length(glm::vec3(d.x, 0, d.y)) > kDeadZone;
}

void Character::Update() {
  if (move) {
    const Joystick* stick = _joystick.Get();
    const glm::vec2 input = stick ? stick->Direction() : glm::vec2(0.0f);
    const glm::vec3 d(input.x, 0, input.y);
    const bool moving = glm::length(d) > kDeadZone;
    if (moving) {
      // Not normalised: a half-deflected stick walks at half speed.
      if (NavMeshAgent* agent = navMesh.Get()) agent->Move(d * speed * Time::DeltaTime());
      const float maxTurn = Config::Instance().characterRotationSpeed * Time::DeltaTime();
      GetTransform().SetRotation(math::RotateTowards(GetTransform().GetRotation(), math::LookRotation(d), maxTurn));
      // The first real movement hides the guide and starts the level, once per character, as
      // startMove is not cleared again here.
      if (!startMove) {
        startMove = true;
        UIManager::Instance().GuideActive(false);
        GameManager::Instance().StartLevel();
      }
    }
    // Also runs while the stick is at rest, which is what takes the animators out of running.
    SetRunning(moving);
    if (Animator* ride = animator.Get()) ride->SetBool("isRunning", moving);
  }
}

void Character::SetRunning(bool running) {
  if (Animator* skin = WornSkin()) skin->SetBool("isRunning", running);
  if (Animator* rig = hatsRig.Get()) rig->SetBool("isRunning", running);
}

void Character::MovePlayer() {
  // A screen or a sequence still holding the player keeps it still: control comes back when the
  // last of them lets go (UIManager).
  if (const UIManager* hud = UIManager::Find(); hud && hud->PlayerHeld()) return;
  move = true;
  if (Joystick* stick = _joystick.Get()) {
    stick->Show();
    stick->HideBackground();
  }
}

void Character::StopPlayer() {
  // Update leaves the animators alone while move is false, so running has to be switched off here
  // or the figure would keep running on the spot.
  SetRunning(false);
  move = false;
  if (Joystick* stick = _joystick.Get()) stick->Hide();
}

void Character::MoveToStart() {
  NavMeshAgent* agent = navMesh.Get();
  // The agent is off while the position is written directly, and comes back on at the new place.
  if (agent) agent->SetEnabled(false);
  GetTransform().SetPosition(startPos);
  if (agent) agent->SetEnabled(true);
}

void Character::NavMeshPriority(bool fight) {
  if (NavMeshAgent* agent = navMesh.Get()) agent->avoidancePriority = fight ? kFightPriority : kRestPriority;
}

// Hides the old skin before showing the new one, so choosing the skin already worn leaves it
// visible. An id outside the list leaves no skin shown. ChangeHat follows the same order.
void Character::ChangeSkin(int id) {
  if (Animator* old = WornSkin()) old->GetGameObject().SetActive(false);
  skinID = id;
  if (Animator* worn = WornSkin()) worn->GetGameObject().SetActive(true);
}

void Character::ChangeHat(int id) {
  auto hat = [&](int index) -> GameObject* {
    return index >= 0 && index < static_cast<int>(hats.size()) ? hats[static_cast<std::size_t>(index)].Get() : nullptr;
  };
  if (GameObject* old = hat(hatID)) old->SetActive(false);
  hatID = id;
  if (GameObject* worn = hat(hatID)) worn->SetActive(true);
}

void Character::StartRide(Animator* bike, Transform* petSpinePos, int id) {
  (void)petSpinePos;  // the seat is a fixed placement on the rider
  // Entry 0 is the walking set, so ride kind 0 uses entry 1 and kind 2 entry 3. When the entry is
  // missing the riders keep their present set but still take the seat.
  const std::size_t set = static_cast<std::size_t>(id + 1);
  AnimationSet* riding = set < controllers.size() ? controllers[set].Get() : nullptr;
  for (Animator* rider : {WornSkin(), hatsRig.Get()}) {
    if (!rider) continue;
    if (riding) rider->SetController(riding);
    rider->GetTransform().SetLocalEulerAngles(kSeatRotation);
    rider->GetTransform().SetLocalPosition(kSeatPosition);
  }
  animator = bike;
  speed = AdsConfig::Instance().rideSpeed;
}

void Character::StopRide() {
  AnimationSet* walking = controllers.empty() ? nullptr : controllers[0].Get();
  for (Animator* rider : {WornSkin(), hatsRig.Get()}) {
    if (!rider) continue;
    if (walking) rider->SetController(walking);
    rider->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    rider->GetTransform().SetLocalPosition(glm::vec3(0.0f));
  }
  // The ride is told to stop before its reference is dropped, since Update cannot reach it
  // afterwards.
  if (Animator* ride = animator.Get()) ride->SetBool("isRunning", false);
  animator.Reset();
  speed = Config::Instance().characterMovementSpeed;
}

void Character::CatchAnim() {
  if (Animator* skin = WornSkin()) skin->SetTrigger("Catch");
  if (Animator* rig = hatsRig.Get()) rig->SetTrigger("Catch");
}

void Character::StopBuy() { StopAllRoutines(); }

void Character::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag("UnlockingZone")) return;
  UnlockingZone* zone = other.GetComponent<UnlockingZone>();
  if (!zone) zone = other.GetGameObject().GetComponentInParent<UnlockingZone>();
  // The routine outlives this call, so it gets a Ref it can check again after each wait instead of
  // a bare pointer.
  if (zone) StartRoutine(Payment(Ref<UnlockingZone>(zone), Config::Instance().resourceSpendDelay));
}

void Character::OnTriggerExit(Collider& other) {
  // Payment has no test of its own for the player walking off; this is what ends it. Any other
  // routine started on this component would stop as well.
  if (other.CompareTag("UnlockingZone")) StopAllRoutines();
}

// Each round of the outer loop reads slot, cost and balance afresh, and the inner loop pays them
// down. With no coins or with a screen open, the inner loop is skipped or left and the routine
// tries again after coinIslandTime. It finishes when the zone is gone or has no slot.
Routine Character::Payment(Ref<UnlockingZone> zoneRef, float delay) {
  for (;;) {
    UnlockingZone* zone = zoneRef.Get();
    UnlockingResource* slot = zone ? zone->FirstSlot() : nullptr;
    if (!slot) co_return;
    int cost = slot->cost;
    int coins = UIManager::Instance().GetCoins();
    // Scales the batch so that a payment takes at most 50 steps: a cost of 49 goes coin by coin,
    // 120 in threes, 1000 in batches of 21.
    const int batch = cost / 50 + 1;
    // Pay batch after batch on local copies; each coin lowers the real cost when it lands.
    while (cost > 0 && coins > 0 && !UIManager::Instance().UIActive()) {
      int n;
      // With a cost of 120 and 10 coins the batches are 3, 3 and 3; the last coin is then below
      // the batch size and goes through the next branch, ending the loop at a balance of 0.
      if (cost >= batch && coins > batch) {
        n = batch;
        cost -= batch;
        coins -= batch;
      } else if (coins < cost) {
        n = coins;
        cost -= coins;
        coins = 0;
      } else {
        // The balance covers what is left, such as a cost of 2 with a batch of 3 and 9 coins.
        n = cost;
        cost = 0;
      }
      // The zone may have gone during the wait; then nothing is spawned, and the outer loop ends
      // the routine on its next check.
      if (UnlockingZone* target = zoneRef.Get()) SpendCoins(*target, n);
      co_await Seconds(delay);
    }
    // Gives coins in flight time to land. Read too early, the real cost would still include them
    // and they would be sent a second time.
    co_await Seconds(Config::Instance().coinIslandTime);
  }
}

void Character::SpendCoins(UnlockingZone& zone, int coins) {
  CoinsSpawner* spawner = coinsSpawner.Get();
  // Looked up for each batch, since coins that landed meanwhile can change which slot comes first.
  UnlockingResource* slot = zone.FirstSlot();
  if (!spawner || !slot) return;
  for (int i = 0; i < coins; ++i) {
    // Spawns one object per coin, starting 0.75 to 1.25 above the player and ending within one
    // unit of the zone, so a batch does not fly as a single line.
    const glm::vec3 start = GetTransform().GetPosition() + glm::vec3(0, 1, 0) * Random::Range(0.75f, 1.25f);
    const glm::vec3 end = zone.GetTransform().GetPosition() + Random::InsideUnitSphere();
    spawner->SpawnForUnlockingZone(*slot, start, end);
  }
}

}  // namespace critlets
