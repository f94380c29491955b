// The layout-editing scene for one test: named "IslandsSetup", a camera looking straight down at the
// origin from 40 units over a portrait screen, and the pointer aimed at world points.
#pragma once

#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <string>

#include "engine/core/Objects.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Look.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIManager.h"
#include "game/world/Island.h"
#include "game/world/PlayerResource.h"
#include "game/world/UnlockingZone.h"
#include "tests/fixtures/GameTestContext.h"

namespace tools_test {

using namespace critlets;

class ToolsScene {
 public:
  explicit ToolsScene(testing_support::GameTestContext& context) : ctx(context) {
    context.GetEngine().LoadSceneNow(UnlockingZone::kSetupSceneName, -1, [](engine::Scene& scene) {
      GameObject& view = scene.CreateObject("Main Camera");
      view.SetTag("MainCamera");
      view.GetTransform().SetPosition({0, 40, 0});
      view.GetTransform().SetRotation(math::Euler(90, 0, 0));
      view.AddComponent<Camera>();
      GameObject& canvas = scene.CreateObject("Canvas");
      canvas.AddComponent<RectTransform>();
      canvas.AddComponent<Canvas>().renderMode = CanvasRenderMode::ScreenSpace;
    });
  }

  [[nodiscard]] static Camera& View() { return *Camera::Main(); }
  [[nodiscard]] static glm::vec2 ScreenOf(const glm::vec3& world) {
    const glm::vec3 screen = View().WorldToScreenPoint(world);
    return {screen.x, screen.y};
  }
  /// The canvas for panels.
  [[nodiscard]] Transform& CanvasRoot() { return ctx.GetScene().FindByPath("/Canvas")->GetTransform(); }

  /// A round island of ground 10 across whose top is at y = 0.
  GameObject& MakeIsland(int number, const glm::vec3& centre) {
    GameObject& object = ctx.Create("Island " + std::to_string(number));
    object.GetTransform().SetPosition(centre);
    MeshCollider& ground = object.AddComponent<MeshCollider>();
    ground.size = {10, 1, 10};
    ground.center = {0, -0.5f, 0};
    Look& top = object.AddComponent<Look>();
    top.shape = LookShape::Disc;
    top.size = {10, 0.4f, 10};
    top.offset = {0, -0.2f, 0};
    object.AddComponent<Island>().number = number;
    return object;
  }

  void Press(const glm::vec3& world, int button = 0) { Input::PointerDown(ScreenOf(world), PointerDevice::Mouse, button); }
  void MoveTo(const glm::vec3& world) { Input::PointerMove(ScreenOf(world), PointerDevice::Mouse, 0); }
  void Release(const glm::vec3& world, int button = 0) { Input::PointerUp(ScreenOf(world), PointerDevice::Mouse, button); }
  /// Press, a frame, release, a frame.
  void Click(const glm::vec3& world, int button = 0) {
    Press(world, button);
    ctx.StepFrame();
    Release(world, button);
    ctx.StepFrame();
  }
  /// A press, drags to `to` over a few frames, and a release there.
  void Drag(const glm::vec3& from, const glm::vec3& to) {
    Press(from);
    ctx.StepFrame();
    for (int step = 1; step <= 4; ++step) {
      MoveTo(from + (to - from) * (static_cast<float>(step) / 4.0f));
      ctx.StepFrame();
    }
    Release(to);
    ctx.StepFrame();
  }
  void Key(engine::Key key) {
    Input::SetKey(key, true);
    ctx.StepFrame();
    Input::SetKey(key, false);
    ctx.StepFrame();
  }

 private:
  testing_support::GameTestContext& ctx;
};

/// A HUD that counts coins, as the test aids need one.
inline UIManager& AddHud(testing_support::GameTestContext& context) {
  UIManager& hud = context.Add<UIManager>("HUD");
  PlayerResource& coins = context.Add<PlayerResource>("Coins");
  hud.coins = &coins;
  hud.playerResource = &coins;
  return hud;
}

}  // namespace tools_test
