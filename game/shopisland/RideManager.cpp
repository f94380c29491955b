/*
 * Runs a ride from offer to end, together with the scene's RideTrigger, which registers itself
 * through GetTrigger. Show opens the screen and holds the player, CheckRV asks for the video,
 * StartRide hangs the bike on the player and starts the timer, and Update counts it down to
 * StopRide, which parks the bike again. The timer is also the state: IsRiding() is true just while
 * it is above 0, and that blocks a second screen or ride.
 */
#include "game/shopisland/RideManager.h"

#include <algorithm>
#include <charconv>

#include "engine/animation/Animator.h"
#include "engine/core/Fields.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/core/AdsConfig.h"
#include "game/core/GameManager.h"
#include "game/shopisland/RideTrigger.h"
#include "game/world/Character.h"

namespace critlets {

namespace {
void SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.Get(); o && o->ActiveSelf() != shown) o->SetActive(shown);
}
}  // namespace

void RideManager::Declare(Fields<RideManager>& f) {
  f.Add("screen", &RideManager::screen);
  f.Add("icons", &RideManager::icons);
  f.Add("minutesText", &RideManager::minutesText);
  f.Add("rvButton", &RideManager::rvButton);
  f.Add("rvButtonSprites", &RideManager::rvButtonSprites);
  f.Add("timerObj", &RideManager::timerObj);
  f.Add("fill", &RideManager::fill);
  f.Add("timerIcons", &RideManager::timerIcons);
  f.Handler("Hide", &RideManager::Hide);
  f.Handler("CheckRV", &RideManager::CheckRV);
}

std::string RideManager::MinutesText(float minutes) {
  // The shortest form that reads back as the value: no trailing zeros, and a point whatever the
  // device's language, as every number of the game.
  char digits[32];
  const auto written = std::to_chars(digits, digits + sizeof digits, minutes);
  // to_chars writes no terminating zero, so the string is cut at the returned end.
  const std::string value(digits, written.ptr);
  return value + (minutes == 1.0f ? " minute" : " minutes");
}

void RideManager::Start() {
  const float minutes = AdsConfig::Instance().rideTimeInMinutes;
  if (Text* label = minutesText.Get()) label->SetText(MinutesText(minutes));
  // 1.5 minutes become 90 seconds.
  maxTimer = minutes * 60;
  playerMove = GameManager::Instance().GetCharacter();
  SetShown(timerObj, false);
}

void RideManager::Update() {
  if (timer <= 0) return;
  timer -= Time::DeltaTime();
  TimerFill();
  // The fill has been drawn at 0 by now, as TimerFill() clamps a timer that went below it.
  if (timer <= 0) StopRide();
}

bool RideManager::IsShown() const {
  const GameObject* panel = screen.Get();
  return panel && panel->ActiveInHierarchy();
}

void RideManager::ShowKind(const std::vector<Ref<GameObject>>& pictures) const {
  const RideTrigger* point = rideTrigger.Get();
  // With no ride point registered the pictures show kind 0.
  const int kind = point ? point->ID() : 0;
  for (std::size_t i = 0; i < pictures.size(); ++i) SetShown(pictures[i], static_cast<int>(i) == kind);
}

void RideManager::Show() {
  if (IsRiding() || IsShown()) return;
  // Ends the check of an earlier opening, so two never run side by side.
  StopRoutine(connection);
  connection = StartRoutine(CheckConnection());
  if (Character* player = playerMove.Get()) player->StopPlayer();
  SetShown(screen, true);
  if (Image* button = rvButton.Get()) button->GetGameObject().SetActive(true);
  ShowKind(icons);
  // Set already here, while the timer is still hidden, so the right bike is there when
  // SpawnTimer() shows it.
  ShowKind(timerIcons);
}

void RideManager::Hide() {
  StopRoutine(connection);
  // Closing a screen that was not open must not free a player another screen is holding.
  if (!IsShown()) return;
  SetShown(screen, false);
  if (Character* player = playerMove.Get()) player->MovePlayer();
}

Routine RideManager::CheckConnection() {
  for (;;) {
    const bool online = AdsManager::Instance().GetConnectionIsAvailable();
    if (Image* button = rvButton.Get(); button && rvButtonSprites.size() > 1) {
      button->SetSprite(rvButtonSprites[online ? 1 : 0]);
    }
    // Ends at the first success; Show() starts a new check at the next opening.
    if (online) co_return;
    co_await Seconds(kConnectionCheck);
  }
}

void RideManager::CheckRV() { AdsManager::Instance().ShowRewardedVideo("ride", nullptr); }

void RideManager::StartRide() {
  RideTrigger* point = rideTrigger.Get();
  Character* player = playerMove.Get();
  // One ride at a time: a second payout, or one with no ride point to ride, starts nothing.
  if (IsRiding() || !point || !player) return;
  const int ID = point->ID();
  Animator* bike = point->Bike();
  // The bike too is looked up before anything is moved, so a missing one leaves the screen and the
  // player as they were.
  if (!bike) return;
  const auto at = [](const std::vector<glm::vec3>& values, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < values.size() ? values[static_cast<std::size_t>(index)]
                                                                          : glm::vec3(0.0f);
  };
  Transform& ride = bike->GetTransform();
  // Parent first: the rotation and position that follow are local to the player.
  ride.SetParent(&player->GetTransform(), false);
  ride.SetLocalEulerAngles(at(point->rotInPlayer, ID));
  ride.SetLocalPosition(at(point->posInPlayer, ID));
  // The bike has left the holder by now; hidden earlier, the holder would take the bike with it.
  SetShown(point->bikePos, false);
  point->StartRide();
  Transform* seat = static_cast<std::size_t>(ID) < point->bikeSitPoses.size()
                        ? point->bikeSitPoses[static_cast<std::size_t>(ID)].Get()
                        : nullptr;
  player->StartRide(bike, seat, ID);
  Hide();
  SpawnTimer();
}

void RideManager::StopRide() {
  // Zeroed first, so that IsRiding() is false for all that follows and Update() does not end the
  // ride again.
  timer = 0;
  SetShown(timerObj, false);
  RideTrigger* point = rideTrigger.Get();
  Animator* bike = point ? point->Bike() : nullptr;
  if (const GameObject* effect = point && bike ? point->fx.Get() : nullptr) {
    // Spawned while the bike is still under the player, one unit above where the ride ended.
    GameObject& burst = Instantiate(*effect, bike->GetTransform().GetPosition() + glm::vec3(0, 1, 0),
                                    effect->GetTransform().GetRotation());
    Destroy(burst, kFxLife);
  }
  if (Character* player = playerMove.Get()) player->StopRide();
  if (point) point->StartCooldown();
  if (point && bike) {
    if (GameObject* holder = point->bikePos.Get()) {
      // Back in its place, hidden with its holder until the cooldown is over.
      bike->GetTransform().SetParent(&holder->GetTransform(), false);
      // The w component comes first, so this is no rotation.
      bike->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
      bike->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    }
  }
}

RideTrigger* RideManager::GetRideTrigger() const { return rideTrigger.Get(); }

void RideManager::GetTrigger(RideTrigger* trigger) { rideTrigger = trigger; }

void RideManager::SpawnTimer() {
  SetShown(timerObj, true);
  timer = maxTimer;
  if (Image* part = fill.Get()) part->SetFillAmount(1);
}

void RideManager::TimerFill() {
  // 45 of 90 seconds left fill half; a zero ride length gives 0 instead of a division by zero.
  if (Image* part = fill.Get()) part->SetFillAmount(maxTimer > 0 ? std::max(timer, 0.0f) / maxTimer : 0);
}

}  // namespace critlets
