/*
 * Keeps moments as UTC text in the settings and measures the seconds elapsed since them.
 */
#include "game/core/RealTime.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/settings/SettingsStore.h"
#include "game/core/StoredKeys.h"

namespace critlets {

std::optional<int64_t> RealTime::SecondsSince(const char* key) {
  const std::string stored = SettingsStore::Current().GetString(key);
  if (stored.empty()) return std::nullopt;
  const std::optional<double> then = Clock::ParseUtc(stored);
  if (!then) {
    Log::WarningOnce(std::string("time-unreadable:") + key, "GAME",
                     std::string("[RealTime] stored ") + key + " \"" + stored + "\" is not a UTC time; no time counts as passed");
    return 0;
  }
  // A bare cast would cut towards zero: 2.7 gives 2 either way, but -0.5 must give -1, not 0.
  return static_cast<int64_t>(std::floor(Clock::UtcNow() - *then));
}

// Backdates the stored time: after storing with 90, an immediate SecondsSince gives about 90.
void RealTime::Store(const char* key, double secondsAgo) {
  SettingsStore::Current().SetString(key, Clock::FormatUtc(Clock::UtcNow() - secondsAgo));
}

}  // namespace critlets
