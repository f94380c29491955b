// A fake analytics service for tests: keeps every event in order, sends nothing.
#pragma once

#include <vector>

#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/EventAnalytics.h"

namespace services {

class RecordingAnalytics final : public EventAnalytics, public DesignAnalytics {
 public:
  void ReportEvent(const std::string& name, const AnalyticsParams& params) override {
    events.push_back({UtcNowIso8601(), std::nullopt, "event", name, params});
  }
  void ReportPurchase(const AnalyticsParams& params) override {
    events.push_back({UtcNowIso8601(), std::nullopt, "purchase", "purchase", params});
  }
  void DesignEvent(const std::string& name) override { events.push_back({UtcNowIso8601(), std::nullopt, "design", name, {}}); }
  void SendNow() override { ++sends; }
  void Initialize() override { ++initializations; }

  /// Names of the events of a kind, in order.
  [[nodiscard]] std::vector<std::string> Names(const std::string& kind = "event") const {
    std::vector<std::string> names;
    for (const auto& e : events) {
      if (e.kind == kind) names.push_back(e.name);
    }
    return names;
  }

  std::vector<AnalyticsEvent> events;  // everything reported, oldest first
  int sends = 0;                       // SendNow calls
  int initializations = 0;             // design-service Initialize calls
};

}  // namespace services
