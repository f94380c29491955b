// The services the game reaches: each slot holds the installed implementation or a null one, so
// game code never tests for absence.
#pragma once

#include "services/ServiceKeys.h"
#include "services/ads/AdMediation.h"
#include "services/analytics/EventAnalytics.h"
#include "services/attribution/Attribution.h"
#include "services/haptics/Haptics.h"
#include "services/social/Social.h"

namespace services {

class Services {
 public:
  [[nodiscard]] static EventAnalytics& Events();
  [[nodiscard]] static DesignAnalytics& Design();
  /// The null ad service never initialises, so no advert is ever ready.
  [[nodiscard]] static AdMediation& Ads();
  [[nodiscard]] static services::Attribution& Attribution();
  [[nodiscard]] static services::Social& Social();
  /// The null haptics never shake anything.
  [[nodiscard]] static services::Haptics& Haptics();
  [[nodiscard]] static const ServiceKeys& Keys();
  /// Installs implementations (not owned); null puts the null service back.
  static void SetEvents(EventAnalytics* events);
  static void SetDesign(DesignAnalytics* design);
  static void SetAds(AdMediation* ads);
  static void SetAttribution(services::Attribution* attribution);
  static void SetSocial(services::Social* social);
  static void SetHaptics(services::Haptics* haptics);
  /// Keeps the keys and has every one of them taken out of the log from now on.
  static void SetKeys(ServiceKeys keys);
};

}  // namespace services
