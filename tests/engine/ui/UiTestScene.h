// Helpers for interface tests: a screen canvas, rectangles, widgets and taps fed through Input.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/HandlerBinding.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/fixtures/SceneTestContext.h"

namespace ui_test {

/// Records the handler calls that content bindings make.
class HandlerProbe : public engine::Component {
 public:
  static constexpr const char* TypeName = "HandlerProbe";
  static void Declare(engine::Fields<HandlerProbe>& f) {
    f.Handler("Count", &HandlerProbe::Count);
    f.Handler("Flag", &HandlerProbe::Flag);
    f.Handler("Choose", &HandlerProbe::Choose);
    f.Handler("Entered", &HandlerProbe::Entered);
  }
  void Count() { ++count; }
  void Flag(bool value) { flags.push_back(value); }
  void Choose(int value) { choices.push_back(value); }
  void Entered(std::string value) { texts.push_back(std::move(value)); }

  int count = 0;                   // Count calls
  std::vector<bool> flags;         // Flag arguments
  std::vector<int> choices;        // Choose arguments
  std::vector<std::string> texts;  // Entered arguments
};

/// A started scene at the default 540 x 960 screen with one screen canvas (reference 1080 x 1920,
/// so one canvas unit is half a pixel) and the UI system installed.
class UiTest : public ::testing::Test {
 public:
  UiTest() {
    engine::InstallUi(context.GetEngine());
    canvas = &MakeCanvas("Canvas");
    probe = &context.Create("Probe").AddComponent<HandlerProbe>();
  }

  engine::GameObject& MakeCanvas(const std::string& name, int sortingOrder = 0) {
    engine::GameObject& object = context.Create(name);
    object.AddComponent<engine::RectTransform>();
    object.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
    return object;
  }

  /// A rectangle under `parent` (the canvas when null), pinned at an anchor point with a size in canvas units.
  engine::RectTransform& MakeRect(const std::string& name, engine::GameObject* parent, glm::vec2 position,
                                  glm::vec2 size, glm::vec2 anchor = glm::vec2(0.5f)) {
    engine::GameObject& object = context.Create(name, &(parent ? parent : canvas)->GetTransform());
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchorMin = anchor;
    rect.anchorMax = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
  }

  engine::HandlerBinding Bind(const char* handler) {
    engine::HandlerBinding binding;
    binding.target = &probe->GetGameObject();
    binding.component = HandlerProbe::TypeName;
    binding.handler = handler;
    return binding;
  }

  static glm::vec2 CenterOf(const engine::RectTransform& rect) { return rect.GetScreenRect().Center(); }

  /// Press at `from`, optionally move through `path`, release at the last point: one frame per step.
  void Gesture(glm::vec2 from, const std::vector<glm::vec2>& path = {},
               engine::PointerDevice device = engine::PointerDevice::Mouse) {
    engine::Input::PointerDown(from, device);
    context.StepFrame();
    glm::vec2 at = from;
    for (glm::vec2 point : path) {
      at = point;
      engine::Input::PointerMove(at, device);
      context.StepFrame();
    }
    engine::Input::PointerUp(at, device);
    context.StepFrame();
  }
  void Tap(glm::vec2 point, engine::PointerDevice device = engine::PointerDevice::Mouse) { Gesture(point, {}, device); }

  engine::UiSystem& Ui() { return *engine::UiSystem::Current(); }

  testing_support::SceneTestContext context;
  engine::GameObject* canvas = nullptr;
  HandlerProbe* probe = nullptr;
};

}  // namespace ui_test
