// The device's haptics: short impacts in two strengths.
#pragma once

namespace services {

enum class HapticImpact { Light, Medium };

class Haptics {
 public:
  virtual ~Haptics() = default;
  /// Plays one impact now; a device without haptics does nothing.
  virtual void Impact(HapticImpact impact) = 0;
};

}  // namespace services
