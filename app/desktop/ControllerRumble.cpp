/*
 * Turns haptic impacts into rumble on a game controller through SDL. Every impact first looks up a
 * usable controller, so one plugged in or pulled out during play is noticed at the next impact or
 * connection query. The opened handle is kept between calls and belongs to this object.
 */
#include "app/desktop/ControllerRumble.h"

#include <SDL.h>

#include <string>

#include "engine/core/Log.h"

namespace app {

namespace {
struct Rumble {
  Uint16 low;       // the heavy motor, 0 to 65535
  Uint16 high;      // the light motor
  Uint32 duration;  // milliseconds
};
constexpr Rumble kLight{0x2800, 0x5000, 60};
constexpr Rumble kMedium{0x7000, 0x9000, 140};
}  // namespace

ControllerRumble::ControllerRumble() {
  started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!started) engine::Log::Info("DESKTOP", std::string("[ControllerRumble] no controller support: ") + SDL_GetError());
}

ControllerRumble::~ControllerRumble() {
  // The controller is closed while its subsystem is still up; the quit matches a successful start,
  // since SDL counts them.
  if (controller) SDL_GameControllerClose(controller);
  if (started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool ControllerRumble::Connected() { return Controller() != nullptr; }

SDL_GameController* ControllerRumble::Controller() {
  if (!started) return nullptr;
  if (controller && SDL_GameControllerGetAttached(controller)) return controller;
  // A detached controller's handle still has to be closed before another is looked for.
  if (controller) {
    SDL_GameControllerClose(controller);
    controller = nullptr;
  }
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    controller = SDL_GameControllerOpen(i);
    // A controller that fails to open is passed over for the next one.
    if (controller) break;
  }
  return controller;
}

void ControllerRumble::Impact(services::HapticImpact impact) {
  SDL_GameController* pad = Controller();
  if (!pad) return;
  // Every impact other than Light gets the medium rumble.
  const Rumble& rumble = impact == services::HapticImpact::Light ? kLight : kMedium;
  // A controller without motors refuses; that is no fault of the game's.
  (void)SDL_GameControllerRumble(pad, rumble.low, rumble.high, rumble.duration);
}

}  // namespace app
