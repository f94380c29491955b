// Real time for the game: the one UTC clock that daily gifts and bonuses across quits read.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Process-wide, game thread only. The desktop reads the system clock; fixed-step runs (headless,
/// screenshots) and tests use a manual clock that moves only when told, so a replay of one seed sees
/// the same passing of time. Either way a run may shift the clock (--clock-shift) to try a day ahead
/// or back without touching the machine's clock.
class Clock {
 public:
  /// Seconds since 1970-01-01T00:00:00Z, shift included.
  [[nodiscard]] static double UtcNow();
  [[nodiscard]] static double Shift();
  [[nodiscard]] static bool IsManual();

  /// Seconds added to every reading; may be negative.
  static void SetShift(double seconds);
  /// Back to the system clock (the default).
  static void UseSystemTime();
  /// A clock that stands at `utcSeconds` (before the shift) until Advance or another Use... call.
  static void UseManualTime(double utcSeconds);
  /// Moves a manual clock on; the system clock ignores it.
  static void Advance(double seconds);
  /// The system clock, unshifted (for starting a manual clock at the real time).
  [[nodiscard]] static double SystemUtcNow();
  /// Back to the system clock with no shift (for tests).
  static void Reset();

  /// ISO 8601 in UTC with whole seconds, the fraction dropped: "2026-12-24T15:30:00Z".
  [[nodiscard]] static std::string FormatUtc(double utcSeconds);
  /// Reads exactly the form FormatUtc writes; anything else (another form, a date that does not
  /// exist, trailing text) is none.
  [[nodiscard]] static std::optional<double> ParseUtc(std::string_view text);
};

}  // namespace engine
