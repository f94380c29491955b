#include "services/Services.h"

namespace services {

namespace {

class NullAnalytics final : public EventAnalytics, public DesignAnalytics {
 public:
  void ReportEvent(const std::string&, const AnalyticsParams&) override {}
  void ReportPurchase(const AnalyticsParams&) override {}
  void DesignEvent(const std::string&) override {}
  void SendNow() override {}
};

NullAnalytics nullAnalytics;
EventAnalytics* events = &nullAnalytics;
DesignAnalytics* design = &nullAnalytics;

}  // namespace

EventAnalytics& Services::Events() { return *events; }
DesignAnalytics& Services::Design() { return *design; }
void Services::SetEvents(EventAnalytics* value) { events = value ? value : &nullAnalytics; }
void Services::SetDesign(DesignAnalytics* value) { design = value ? value : &nullAnalytics; }

}  // namespace services
