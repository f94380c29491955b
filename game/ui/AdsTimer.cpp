/*
 * Runs two countdowns in one object that outlives scene loads. Update lowers both by the frame
 * time unless an advert holds them. LastTime stores the bonus and the moment at a pause or quit;
 * GetLastX2BonusTime takes it back in Awake or at a resume.
 */
#include "game/ui/AdsTimer.h"

#include <algorithm>
#include <limits>

#include "engine/core/Fields.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/settings/SettingsStore.h"
#include "game/ads/AdsManager.h"
#include "game/core/AdsConfig.h"
#include "game/core/GameManager.h"
#include "game/core/RealTime.h"
#include "game/core/StoredKeys.h"

namespace critlets {

namespace {
bool AdvertOnScreen() {
  const AdsManager* ads = AdsManager::Find();
  return ads && ads->stopTimer;
}
}  // namespace

void AdsTimer::Declare(Fields<AdsTimer>& f) {
  f.Add("bonusTime", &AdsTimer::bonusTime);
  f.Add("chestTime", &AdsTimer::chestTime);
}

void AdsTimer::Awake() {
  if (!RegisterOrRemove()) return;
  DontDestroyOnLoad(GetGameObject());
  // At set-up, before any start step: the HUD's start reads the bonus time.
  GetLastX2BonusTime();
}

void AdsTimer::Start() { StartChestTimer(); }

void AdsTimer::Update() {
  const bool frozen = AdvertOnScreen();
  const float dt = Time::DeltaTime();
  if (chest) {
    if (!frozen) chestTime = std::max(0.0f, chestTime - dt);
    if (chestTime <= 0) {
      // Cleared on expiry, so the chest is announced once until StartChestTimer draws a new
      // cooldown.
      chest = false;
      if (GameManager* game = GameManager::Find()) game->chestOpen = true;
    }
  }
  if (x2) {
    if (!frozen) bonusTime = std::max(0.0f, bonusTime - dt);
    if (bonusTime <= 0) x2 = false;
  }
}

void AdsTimer::OnApplicationPause(bool paused) {
  if (paused) {
    LastTime();
  } else {
    GetLastX2BonusTime();
  }
}

void AdsTimer::OnApplicationQuit() { LastTime(); }

void AdsTimer::StartX2BonusTimer() {
  // UIManager also calls this to pick up a running bonus at scene start, so refilling it here
  // would give free time.
  if (bonusTime <= 0) bonusTime = AdsConfig::Instance().x2BonusTime;
  x2 = true;
}

void AdsTimer::StartChestTimer() {
  const AdsConfig& config = AdsConfig::Instance();
  chestTime = Random::Range(config.chestMinCooldown, config.chestMaxCooldown);
  chest = true;
}

void AdsTimer::LastTime() {
  // The cast drops the fraction: 12.9 seconds left are stored as 12.
  SettingsStore::Current().SetInt(keys::kX2Bonus, std::max(0, static_cast<int>(bonusTime)));
  RealTime::StoreLastTime();
}

void AdsTimer::GetLastX2BonusTime() {
  const std::optional<int64_t> since = RealTime::SecondsSinceLastTime();
  // With no recorded moment there is nothing to subtract, and the fields stay as they are.
  if (!since) return;
  SettingsStore& settings = SettingsStore::Current();
  const int stored = settings.GetInt(keys::kX2Bonus);
  // A clock set back gives no bonus time back.
  const int64_t elapsed = std::max<int64_t>(0, *since);
  // Capped while still 64 bits wide, since a longer gap would not fit an int.
  offlineSec = static_cast<int>(std::min<int64_t>(elapsed, std::numeric_limits<int>::max()));
  // With 90 stored, 30 seconds away leave 60, and 90 or more leave 0.
  bonusTime = elapsed < stored ? static_cast<float>(stored - elapsed) : 0.0f;
  x2 = bonusTime > 0;
  if (stored != 0) settings.SetInt(keys::kX2Bonus, 0);
}

}  // namespace critlets
