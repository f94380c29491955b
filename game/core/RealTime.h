// Stored times: "LastTime", when a remaining time (the daily gift's, the doubled-coins bonus's) was
// written, and others of their own (the farm's cycle), and how much real time has passed since.
#pragma once

#include <cstdint>
#include <optional>

#include "game/core/GameNamespace.h"
#include "game/core/StoredKeys.h"

namespace critlets {

/// Times are ISO 8601 UTC text from the engine clock, so a change of the device's language or
/// region never changes how a stored time reads.
class RealTime {
 public:
  /// Whole seconds from the stored time to now, rounded down; negative when the clock was set back.
  /// None when nothing was stored; 0 for a text that does not read as a time (logged once): no time
  /// has passed, so nothing stored is lost.
  [[nodiscard]] static std::optional<int64_t> SecondsSinceLastTime() { return SecondsSince(keys::kLastTime); }
  /// Stores the current time under "LastTime".
  static void StoreLastTime() { Store(keys::kLastTime, 0); }
  /// The same for the time stored under `key`.
  [[nodiscard]] static std::optional<int64_t> SecondsSince(const char* key);
  /// Stores the current time less `secondsAgo` under `key`.
  static void Store(const char* key, double secondsAgo);
};

}  // namespace critlets
