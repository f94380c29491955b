// A fake haptics service for tests: keeps every impact in order.
#pragma once

#include <vector>

#include "services/haptics/Haptics.h"

namespace services {

class RecordingHaptics final : public Haptics {
 public:
  void Impact(HapticImpact impact) override { impacts.push_back(impact); }

  std::vector<HapticImpact> impacts;  // oldest first
};

}  // namespace services
