#include "game/rewards/Chest.h"

#include <glm/vec3.hpp>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "game/ads/AdsManager.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/ui/UIManager.h"
#include "game/world/Character.h"
#include "game/world/CoinsSpawner.h"

namespace critlets {

namespace {
constexpr float kScaleSpeed = 2.0f;   // full size in half a second
constexpr float kLidAngle = -110.0f;  // degrees about the hinge when open
}  // namespace

void Chest::Declare(Fields<Chest>& f) {
  f.Add("coinsSpawner", &Chest::coinsSpawner);
  f.Add("audioSource", &Chest::audioSource);
  f.Add("lid", &Chest::lid);
}

void Chest::Awake() { GetTransform().SetLocalScale(glm::vec3(0.0f)); }
void Chest::Start() { StartRoutine(Scale(0, 1)); }

void Chest::OnTriggerEnter(Collider& other) {
  if (activated || !other.GetComponent<Character>()) return;
  activated = true;
  StartRoutine(Open());
}

void Chest::OnDestroy() { FieldPaused(false); }

Routine Chest::Scale(float start, float end) {
  float progress = 0;
  while (progress < 1) {
    progress += kScaleSpeed * Time::DeltaTime();
    GetTransform().SetLocalScale(glm::vec3(math::Lerp(start, end, progress)));
    co_await NextFrame();
  }
}

Routine Chest::Open() {
  if (Animator* animator = GetComponent<Animator>()) animator->SetTrigger("Open");
  if (AudioSource* sound = audioSource.Get(); sound && Config::Instance().soundActive) sound->Play();
  StartRoutine(OpenLid());
  co_await Seconds(kPopupDelay);
  UIManager& hud = UIManager::Instance();
  hud.HideCritletMenu();
  hud.ChestMenuActive(true);
}

Routine Chest::OpenLid() {
  for (float t = 0; t < 1;) {
    t += Time::DeltaTime() / kLidOpenSeconds;
    if (Transform* hinge = lid.Get()) hinge->SetLocalEulerAngles(glm::vec3(kLidAngle * math::Lerp(0, 1, t), 0, 0));
    co_await NextFrame();
  }
}

void Chest::SpawnCoins() {
  if (paid) return;
  paid = true;
  StopAllRoutines();
  // A shrink that had begun gives way to the payout, which puts the chest away itself.
  hiding = false;
  FieldPaused(false);
  StartRoutine(SpawnCoinsCor());
}

Routine Chest::SpawnCoinsCor() {
  const int amount = GameManager::Instance().GetChestCoins();
  if (CoinsSpawner* burst = coinsSpawner.Get()) {
    Ref<CoinsSpawner> running(burst);
    burst->Spawn(amount, coinflow::kChests);
    // The burst removes its own object once every coin has been counted.
    co_await Until([running] { return running.Get() == nullptr; });
  } else {
    UIManager::Instance().GetCoins(amount, coinflow::kChests);  // no burst to show them: the coins are paid all the same
  }
  co_await HideChestCor();
}

void Chest::HideChest() {
  if (hiding || paid) return;
  StartRoutine(HideChestCor());
}

Routine Chest::HideChestCor() {
  hiding = true;
  co_await Seconds(kBeforeShrink);
  // Not while an advert covers the field: the player should see the chest go.
  for (const AdsManager* ads = AdsManager::Find(); ads && ads->stopTimer; ads = AdsManager::Find()) co_await NextFrame();
  FieldPaused(true);
  co_await Scale(1, 0);
  co_await Seconds(kAfterShrink);
  FieldPaused(false);
  Destroy(GetGameObject());
}

void Chest::FieldPaused(bool paused) {
  if (paused == pausesField) return;
  pausesField = paused;
  if (AdsManager* ads = AdsManager::Find()) ads->openedChest = paused;
}

}  // namespace critlets
