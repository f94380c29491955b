// The developer overlay (F1): frame time, the object tree, the selected object's fields and the
// stored settings, plus switches for what the world view draws. Read-only for the game's state.
#pragma once

#include "engine/core/Ref.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace app {

struct WorldDrawOptions;

struct OverlayFrame {
  float frameSeconds = 0;  // measured time of the last frame
  int shapes = 0;          // world parts drawn
  int faces = 0;           // world polygons drawn
  int graphics = 0;        // interface images and texts drawn
  bool paused = false;     // the application is paused (window without focus)
};

class DeveloperOverlay {
 public:
  [[nodiscard]] bool IsVisible() const { return visible; }
  void SetVisible(bool value) { visible = value; }
  void Toggle() { visible = !visible; }

  /// Builds this frame's windows; call between ImGui::NewFrame and ImGui::Render.
  void Draw(engine::Engine& engine, const OverlayFrame& frame, WorldDrawOptions& world);

 private:
  void DrawTree(engine::GameObject& object);
  void DrawInspector(engine::GameObject& object) const;
  static void DrawSettings();
  static void DrawViewSwitches(WorldDrawOptions& world);

  bool visible = false;                      // F1 shows and hides it
  engine::Ref<engine::GameObject> selected;  // the object shown in the inspector
  float smoothedFrame = 0;                   // seconds, averaged over about half a second
};

}  // namespace app
