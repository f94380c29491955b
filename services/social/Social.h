// The social service: its start-up and the switch for advertiser tracking.
#pragma once

namespace services {

class Social {
 public:
  virtual ~Social() = default;
  virtual void Initialize() = 0;
  virtual void SetAdvertiserTrackingEnabled(bool enabled) = 0;
};

}  // namespace services
