/*
 * Steps a following camera and a mouse-turned camera at 60 frames a second and checks position,
 * rotation, speed and pointer lock. The follow test moves a player and reads how much of the gap
 * the camera closes; the controller tests feed buttons, keys and motion into the input system and
 * read the result after the next steps.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "game/core/Config.h"
#include "game/world/CameraController.h"
#include "game/world/CameraFollow.h"
#include "tests/fixtures/GameTestContext.h"

namespace {

using namespace critlets;
using testing_support::GameTestContext;

TEST(CameraFollowTest, GlidesAFractionOfTheWayAndJumpsWhenTheFactorReachesOne) {
  GameTestContext context;
  Config& config = context.Add<Config>("Config");
  Transform& rig = context.Create("Rig").GetTransform();
  CameraFollow& camera = context.Add<CameraFollow>("Camera", &rig);
  camera.GetTransform().SetPosition({0, 10, -8});
  Transform& player = context.Create("Player").GetTransform();
  context.Start();
  camera.Init(player);
  EXPECT_EQ(camera.GetTransform().GetParent(), nullptr) << "detached to move in world space";
  const glm::quat rotation = camera.GetTransform().GetRotation();
  config.cameraFollowSpeed = 6.0f;  // 6 / 60 = a tenth a frame
  // The gap on x is 10, so a tenth brings the camera to 1; with a factor of 1 it lands on 10 in
  // one step. The distance of -8 on z that it had at Init is kept.
  player.SetPosition({10, 0, 0});
  context.StepFrame();
  EXPECT_NEAR(camera.GetTransform().GetPosition().x, 1.0f, 1e-4f);
  config.cameraFollowSpeed = 60.0f;  // the factor reaches 1
  context.StepFrame();
  EXPECT_NEAR(camera.GetTransform().GetPosition().x, 10.0f, 1e-4f);
  EXPECT_NEAR(camera.GetTransform().GetPosition().z, -8.0f, 1e-4f);
  EXPECT_EQ(camera.GetTransform().GetRotation(), rotation) << "the rotation is never changed";
}

TEST(CameraControllerTest, AShortClickDoesNothingAndShiftReturnsTheSpeed) {
  GameTestContext context;
  Transform& rig = context.Create("Rig").GetTransform();
  CameraController& controller = context.Add<CameraController>("Camera", &rig);
  controller._cameraParent = &rig;
  controller._cameraSpeed = 5;
  context.Start();
  InputSystem& input = *Input::System();
  // Six frames are too short a hold to lock the pointer, while the 14 frames of the next test are
  // enough. The motion comes together with the release, so these 50 pixels must not turn the rig.
  input.SetMouseButton(1, true);
  context.StepFrames(6);  // 0.1 s held
  input.AddMouseMotion({50, 0});
  input.SetMouseButton(1, false);
  context.StepFrames(2);
  EXPECT_EQ(rig.GetRotation(), glm::quat(1, 0, 0, 0));
  EXPECT_FALSE(controller._cursorLocked);
  input.SetKey(Key::LeftShift, true);
  context.StepFrame();
  EXPECT_FLOAT_EQ(controller._cameraSpeed, 10);
  input.SetKey(Key::LeftShift, false);
  context.StepFrame();
  EXPECT_FLOAT_EQ(controller._cameraSpeed, 5);
}

TEST(CameraControllerTest, HoldingTheSecondaryButtonLocksThePointerAndTurns) {
  GameTestContext context;
  Transform& rig = context.Create("Rig").GetTransform();
  CameraController& controller = context.Add<CameraController>("Camera", &rig);
  controller._cameraParent = &rig;
  context.Start();
  InputSystem& input = *Input::System();
  input.SetMouseButton(1, true);
  context.StepFrames(14);
  EXPECT_TRUE(controller._cursorLocked);
  EXPECT_TRUE(Input::IsCursorLocked());
  // The motion is added after the lock, since an unlocked pointer does not turn the rig.
  input.AddMouseMotion({100, 0});
  context.StepFrame();
  EXPECT_NEAR(rig.GetEulerAngles().y, 20.0f, 1e-3f) << "100 pixels are 10 axis units at 2 degrees each";
  input.SetMouseButton(1, false);
  context.StepFrame();
  EXPECT_FALSE(Input::IsCursorLocked());
}

}  // namespace
