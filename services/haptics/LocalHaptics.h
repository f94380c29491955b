// Haptics of a run without a device to shake: every impact is counted, so runs can report them.
#pragma once

#include "services/haptics/Haptics.h"

namespace services {

class LocalHaptics final : public Haptics {
 public:
  void Impact(HapticImpact impact) override { ++(impact == HapticImpact::Light ? light : medium); }

  int light = 0;   // light impacts so far
  int medium = 0;  // medium impacts so far
};

}  // namespace services
