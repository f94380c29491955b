// The desktop's haptics: each impact rumbles a connected game controller; without one nothing happens.
#pragma once

#include <SDL_gamecontroller.h>

#include "services/haptics/Haptics.h"

namespace app {

class ControllerRumble final : public services::Haptics {
 public:
  /// Starts SDL's controller support; without it every impact does nothing.
  ControllerRumble();
  ~ControllerRumble() override;
  ControllerRumble(const ControllerRumble&) = delete;
  ControllerRumble& operator=(const ControllerRumble&) = delete;

  void Impact(services::HapticImpact impact) override;

  /// A controller is connected (the first one found is the one that rumbles).
  [[nodiscard]] bool Connected();

 private:
  /// The open controller while it stays attached, else the first one connected now, else null.
  SDL_GameController* Controller();

  SDL_GameController* controller = nullptr;  // opened on the first impact that finds one
  bool started = false;                      // the controller subsystem is up
};

}  // namespace app
