// How the HUD and the daily gifts write a time left. Never negative, never a fraction of a second.
#pragma once

#include <string>

#include "game/core/GameNamespace.h"

namespace critlets {

class CountdownText {
 public:
  /// Minutes and two-digit seconds of the whole seconds left: 272.9 s is "4:32", 9 s "0:09".
  [[nodiscard]] static std::string MinutesSeconds(float seconds);
  /// Hours (at least two digits, never capped), minutes and seconds: 3725 s is "01:02:05".
  [[nodiscard]] static std::string HoursMinutesSeconds(float seconds);
};

}  // namespace critlets
