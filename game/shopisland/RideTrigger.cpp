/*
 * Watches the parked bike's volume and tells the RideManager when the player enters it. The
 * manager then drives the ride: it calls StartRide here to switch the volume off and StartCooldown
 * at the end, after which Update counts down to Reopen. The manager hides the parking holder, and
 * Reopen shows it again.
 */
#include "game/shopisland/RideTrigger.h"

#include "engine/animation/Animator.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/core/AdsConfig.h"
#include "game/shopisland/RideManager.h"
#include "game/ui/UIManager.h"

namespace critlets {

void RideTrigger::Declare(Fields<RideTrigger>& f) {
  f.Add("fx", &RideTrigger::fx);
  f.Add("bikePos", &RideTrigger::bikePos);
  f.Add("posInPlayer", &RideTrigger::posInPlayer);
  f.Add("rotInPlayer", &RideTrigger::rotInPlayer);
  f.Add("bikes", &RideTrigger::bikes);
  f.Add("bikeSitPoses", &RideTrigger::bikeSitPoses);
  f.Add("sphereCollider", &RideTrigger::sphereCollider);
  f.Add("id", &RideTrigger::id);
}

void RideTrigger::Start() {
  if (RideManager* rides = UIManager::Instance().rideManager.Get()) rides->GetTrigger(this);
  GetID(id <= 0);
}

void RideTrigger::Update() {
  if (timer <= 0) return;
  timer -= Time::DeltaTime();
  // True once per cooldown, as later frames stop at the check above.
  if (timer <= 0) Reopen();
}

void RideTrigger::Reopen() {
  if (GameObject* holder = bikePos.Get()) holder->SetActive(true);
  if (Collider* volume = sphereCollider.Get()) volume->SetEnabled(true);
}

void RideTrigger::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag("Player")) return;
  if (RideManager* rides = UIManager::Instance().rideManager.Get()) rides->Show();
}

bool RideTrigger::IsOpen() const {
  const Collider* volume = sphereCollider.Get();
  const GameObject* holder = bikePos.Get();
  // During a ride the timer is 0 too, so the volume and the holder have to be looked at as well.
  return timer <= 0 && volume && volume->IsEnabled() && holder && holder->ActiveSelf();
}

Animator* RideTrigger::Bike() const {
  return id >= 0 && static_cast<std::size_t>(id) < bikes.size() ? bikes[static_cast<std::size_t>(id)].Get() : nullptr;
}

void RideTrigger::StartRide() {
  if (Collider* volume = sphereCollider.Get()) volume->SetEnabled(false);
}

void RideTrigger::StartCooldown() {
  timer = AdsConfig::Instance().rideCooldown;
  // No cooldown in the tuning: the bike is back at once.
  if (timer <= 0) Reopen();
}

void RideTrigger::GetID(bool getType) {
  if (getType) id = 0;
  for (std::size_t i = 0; i < bikes.size(); ++i) {
    // A kind past the end of the list hides every bike, and Bike() then returns null.
    if (Animator* bike = bikes[i].Get()) bike->GetGameObject().SetActive(static_cast<int>(i) == id);
  }
}

}  // namespace critlets
