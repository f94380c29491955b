// The event-analytics service the game reports to: named events with ordered parameters.
#pragma once

#include <string>

#include "services/analytics/AnalyticsValue.h"

namespace services {

class EventAnalytics {
 public:
  virtual ~EventAnalytics() = default;
  /// Reports an event; it may be buffered until SendNow.
  virtual void ReportEvent(const std::string& name, const AnalyticsParams& params) = 0;
  /// The service's standard purchase event (ad revenue).
  virtual void ReportPurchase(const AnalyticsParams& params) = 0;
  /// Sends buffered events now (the game asks at pause).
  virtual void SendNow() = 0;
};

/// The design-event service: single named design events.
class DesignAnalytics {
 public:
  virtual ~DesignAnalytics() = default;
  /// Starts the service; the ad client asks once the ad service is up. Local stores need nothing.
  virtual void Initialize() {}
  virtual void DesignEvent(const std::string& name) = 0;
  virtual void SendNow() = 0;
};

}  // namespace services
