/*
 * Supplies the current UTC time as seconds since 1970 and converts such times to and from text.
 * Readings come from the system clock or from a manual one that moves only when told to, and a
 * shift is added to either. The settings share one process-wide state, without locking.
 */
#include "engine/platform/Clock.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace engine {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

struct ClockState {
  bool manual = false;    // tests and fixed-step runs
  double manualNow = 0;   // seconds since 1970 of the manual clock, before the shift
  double shift = 0;       // seconds added to every reading
};

ClockState& State() {
  static ClockState state;
  return state;
}

/// The number written by `count` digits from text[at], or -1.
int Digits(std::string_view text, std::size_t at, std::size_t count) {
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

double Clock::SystemUtcNow() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration<double>(since).count();
}

double Clock::UtcNow() {
  const ClockState& state = State();
  // The shift applies in both modes: manual time 100 with a shift of 50 reads 150.
  return (state.manual ? state.manualNow : SystemUtcNow()) + state.shift;
}

double Clock::Shift() { return State().shift; }
bool Clock::IsManual() { return State().manual; }

void Clock::SetShift(double seconds) { State().shift = seconds; }
void Clock::UseSystemTime() { State().manual = false; }

void Clock::UseManualTime(double utcSeconds) {
  State().manual = true;
  State().manualNow = utcSeconds;
}

// Has no effect while the system clock is in use.
void Clock::Advance(double seconds) {
  if (State().manual) State().manualNow += seconds;
}

void Clock::Reset() { State() = ClockState{}; }

std::string Clock::FormatUtc(double utcSeconds) {
  using namespace std::chrono;
  // floor rounds towards the past, also before 1970, where a plain cast would round up towards
  // zero.
  const auto whole = static_cast<int64_t>(std::floor(utcSeconds));
  int64_t day = whole / kSecondsPerDay;
  int64_t second = whole % kSecondsPerDay;
  // Division truncates towards zero, so times before 1970 leave a negative remainder. For -1 that
  // is day 0, second -1, corrected to day -1, second 86399: 1969-12-31T23:59:59Z.
  if (second < 0) {
    second += kSecondsPerDay;
    --day;
  }
  const year_month_day date{sys_days{days{day}}};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), static_cast<int>(second / 3600),
                static_cast<int>(second / 60 % 60), static_cast<int>(second % 60));
  return text;
}

std::optional<double> Clock::ParseUtc(std::string_view text) {
  using namespace std::chrono;
  // YYYY-MM-DDTHH:MM:SSZ
  if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':' || text[19] != 'Z') {
    return std::nullopt;
  }
  const int y = Digits(text, 0, 4);
  const int mo = Digits(text, 5, 2);
  const int d = Digits(text, 8, 2);
  const int h = Digits(text, 11, 2);
  const int mi = Digits(text, 14, 2);
  const int s = Digits(text, 17, 2);
  // A non-digit gives -1 and is refused here, as is a leap second written as 60.
  if (y < 0 || mo < 0 || d < 0 || h < 0 || mi < 0 || s < 0 || h > 23 || mi > 59 || s > 59) return std::nullopt;
  const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  // Refuses dates that the calendar lacks, such as 30 February or month 13.
  if (!date.ok()) return std::nullopt;
  const int64_t days = sys_days{date}.time_since_epoch().count();
  // "1970-01-02T00:01:00Z" gives 1 × 86400 + 60 = 86460. The 64-bit day count keeps the sum from
  // overflowing for any four-digit year.
  return static_cast<double>(days * kSecondsPerDay + h * 3600 + mi * 60 + s);
}

}  // namespace engine
