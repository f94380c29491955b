// The services the game reaches: each slot holds the installed implementation or a null one, so
// game code never tests for absence.
#pragma once

#include "services/analytics/EventAnalytics.h"

namespace services {

class Services {
 public:
  [[nodiscard]] static EventAnalytics& Events();
  [[nodiscard]] static DesignAnalytics& Design();
  /// Installs implementations (not owned); null puts the null service back.
  static void SetEvents(EventAnalytics* events);
  static void SetDesign(DesignAnalytics* design);
};

}  // namespace services
