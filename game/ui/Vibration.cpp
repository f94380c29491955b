/*
 * Passes light and medium impacts to the haptics service, reading the vibration setting on each
 * call so that a change applies at once.
 */
#include "game/ui/Vibration.h"

#include "game/core/Config.h"
#include "services/Services.h"

namespace critlets {

namespace {
void Impact(services::HapticImpact impact) {
  if (Config::Instance().vibrationActive) services::Services::Haptics().Impact(impact);
}
}  // namespace

void Vibration::Light() { Impact(services::HapticImpact::Light); }
void Vibration::Medium() { Impact(services::HapticImpact::Medium); }

}  // namespace critlets
