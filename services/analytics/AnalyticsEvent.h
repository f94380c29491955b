// One recorded analytics event, as the local store and the recording fake keep it.
#pragma once

#include <optional>
#include <string>

#include "services/analytics/AnalyticsValue.h"

namespace services {

struct AnalyticsEvent {
  std::string time;     // UTC, ISO 8601 ("2026-12-23T10:15:00Z")
  std::optional<double> playSeconds;  // seconds of play since the game started; none in rows from before it was kept
  std::string kind;     // "event", "design" or "purchase"
  std::string name;     // event name; "purchase" for purchases
  AnalyticsParams params;
  bool operator==(const AnalyticsEvent& other) const {
    return kind == other.kind && name == other.name && params == other.params;  // the times are not compared
  }
};

/// The current UTC time in ISO 8601 with seconds.
[[nodiscard]] std::string UtcNowIso8601();

}  // namespace services
