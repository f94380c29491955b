#include <gtest/gtest.h>

#include <SDL.h>

#include "app/desktop/ControllerRumble.h"

namespace {

// The machines the tests run on have no game controller: every impact must pass without one.
TEST(ControllerRumbleTest, WithoutAControllerImpactsDoNothing) {
  app::ControllerRumble rumble;
  EXPECT_FALSE(rumble.Connected());
  rumble.Impact(services::HapticImpact::Light);
  rumble.Impact(services::HapticImpact::Medium);
  EXPECT_FALSE(rumble.Connected());
  SDL_Quit();
}

}  // namespace
