#include "game/ui/CountdownText.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace critlets {

namespace {
/// Whole seconds, truncated toward zero; a time below zero (or not a number) shows as none left.
int64_t WholeSeconds(float seconds) {
  if (!(seconds > 0)) return 0;
  return static_cast<int64_t>(std::trunc(static_cast<double>(seconds)));
}

/// The text last written for a number of whole seconds. Countdowns ask every frame and the second
/// they show changes once a second: the text is written again only for a different second.
struct Written {
  int64_t seconds = -1;  // none yet
  std::string text;
};
}  // namespace

std::string CountdownText::MinutesSeconds(float seconds) {
  thread_local Written written;
  const int64_t s = WholeSeconds(seconds);
  if (s != written.seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(s / 60), static_cast<long long>(s % 60));
    written = {s, text};
  }
  return written.text;
}

std::string CountdownText::HoursMinutesSeconds(float seconds) {
  thread_local Written written;
  const int64_t s = WholeSeconds(seconds);
  if (s != written.seconds) {
    char text[40];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                  static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
    written = {s, text};
  }
  return written.text;
}

}  // namespace critlets
