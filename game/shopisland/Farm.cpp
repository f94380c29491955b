/*
 * Produces coins in cycles and keeps them, with the start time of the running cycle, in the
 * settings store. Update drives the cycle from frame time, while CatchUp works out from the stored
 * time what passed when no frames ran. Both feed GetCoins, which adds, clamps, shows and saves;
 * GetReward empties the store into a coin burst. The tuning and the levels must be loaded before
 * coins are added, as Capacity() and Batch() depend on them.
 */
#include "game/shopisland/Farm.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/RealTime.h"
#include "game/core/ShopIslandConfig.h"
#include "game/core/StoredKeys.h"
#include "game/shopisland/ShopIslandManager.h"
#include "game/shopisland/ShopIslandTypes.h"
#include "game/world/CoinLedger.h"
#include "game/world/CoinMath.h"

namespace critlets {

void Farm::Declare(Fields<Farm>& f) {
  f.Add("bubble", &Farm::bubble);
  f.Add("progress", &Farm::progress);
  f.Add("text", &Farm::text);
}

// The order matters: Capacity() is 0 without the tuning and too low without the levels, so reading
// the stored coins earlier would clamp them down and save the loss.
void Farm::Start() {
  if (const ShopIslandManager* island = ShopIslandManager::Find()) config = island->config;
  if (const ShopIslandConfig* tuning = config.Get()) maxSeconds = tuning->secondsProgress;
  if (GameObject* shown = bubble.Get()) shown->SetActive(false);
  GetLevel();
  GetCoins(SettingsStore::Current().GetInt(keys::kMine));
  CatchUp();
}

void Farm::Update() {
  // Also keeps the division for the fill below from a zero cycle length.
  if (maxSeconds <= 0) return;
  seconds += Time::DeltaTime();
  if (seconds >= maxSeconds) {
    seconds = 0;
    GetCoins(Batch());
    StoreCycleStart();
  }
  if (Image* fill = progress.Get()) fill->SetFillAmount(seconds / maxSeconds);
}

void Farm::OnApplicationPause(bool paused) {
  if (!paused) CatchUp();
}

void Farm::CatchUp() {
  const std::optional<int64_t> since = RealTime::SecondsSince(keys::kMineTime);
  if (since && *since > 0 && maxSeconds > 0) {
    // The stored time is when the running cycle began, so the frames of this scene are in it too.
    const double elapsed = static_cast<double>(*since);
    const double cycle = static_cast<double>(maxSeconds);
    const double cycles = std::floor(elapsed / cycle);
    // With a 60 second cycle and 150 seconds gone, two cycles are counted and 30 seconds carry
    // over. The value replaces the old one rather than adding to it, since the span starts at the
    // cycle's beginning.
    seconds = static_cast<float>(elapsed - cycles * cycle);
    // More cycles than it takes to fill the farm from empty change nothing.
    const int counted = static_cast<int>(std::min(cycles, static_cast<double>(std::max(Capacity(), 1))));
    if (counted > 0) GetCoins(CoinMath::Times(counted, Batch()));
  }
  // Stored even when nothing was added: after a clock set back the start is rewritten against the
  // present time and the progress in seconds is kept.
  StoreCycleStart();
}

void Farm::StoreCycleStart() const { RealTime::Store(keys::kMineTime, static_cast<double>(seconds)); }

int Farm::Capacity() const {
  const ShopIslandConfig* tuning = config.Get();
  return tuning ? CoinMath::Add(tuning->startCapacity, CoinMath::Times(tuning->plusCapacity, capacityLevel)) : 0;
}

int Farm::Batch() const {
  const ShopIslandConfig* tuning = config.Get();
  return tuning ? CoinMath::Add(tuning->startFarming, CoinMath::Times(tuning->plusFarming, farmingLevel)) : 0;
}

void Farm::GetCoins(int coins) {
  // With capacity 100, 95 coins and a batch of 10 make 105, kept as 100.
  allMineCoins = CoinMath::Add(allMineCoins, coins);
  // Coins beyond the capacity are lost.
  allMineCoins = std::clamp(allMineCoins, 0, Capacity());
  if (GameObject* shown = bubble.Get(); shown && allMineCoins > 0 && !shown->ActiveSelf()) shown->SetActive(true);
  if (Text* label = text.Get()) label->SetText(std::to_string(allMineCoins));
  Save();
}

void Farm::GetLevel() {
  const SettingsStore& settings = SettingsStore::Current();
  capacityLevel = std::max(0, settings.GetInt(keys::Farm(static_cast<int>(FarmType::Capacity))));
  farmingLevel = std::max(0, settings.GetInt(keys::Farm(static_cast<int>(FarmType::Farming))));
}

void Farm::GetReward() {
  if (allMineCoins <= 0) return;
  if (GameObject* shown = bubble.Get()) shown->SetActive(false);
  // Taken out before the burst flies: a second entry meanwhile finds the farm empty.
  const int paid = allMineCoins;
  allMineCoins = 0;
  Save();
  if (Text* label = text.Get()) label->SetText("0");
  GameManager::Instance().CreateCoinsSpawner(GetTransform().GetPosition(), 0, paid, coinflow::kFarm);
}

void Farm::Save() { SettingsStore::Current().SetInt(keys::kMine, allMineCoins); }

}  // namespace critlets
