#include "game/core/RealTime.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/settings/SettingsStore.h"
#include "game/core/StoredKeys.h"

namespace critlets {

std::optional<int64_t> RealTime::SecondsSinceLastTime() {
  const std::string stored = SettingsStore::Current().GetString(keys::kLastTime);
  if (stored.empty()) return std::nullopt;
  const std::optional<double> then = Clock::ParseUtc(stored);
  if (!then) {
    Log::WarningOnce("last-time-unreadable", "GAME",
                     "[RealTime] stored LastTime \"" + stored + "\" is not a UTC time; no time counts as passed");
    return 0;
  }
  return static_cast<int64_t>(std::floor(Clock::UtcNow() - *then));
}

void RealTime::StoreLastTime() { SettingsStore::Current().SetString(keys::kLastTime, Clock::FormatUtc(Clock::UtcNow())); }

}  // namespace critlets
