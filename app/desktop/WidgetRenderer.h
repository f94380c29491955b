// Draws the interface: every shown graphic of every canvas in the UI system's drawing order, then an
// open dropdown's list on top.
#pragma once

#include <array>
#include <map>

#include <glm/vec2.hpp>

#include "app/desktop/ModelPainter.h"

struct ImDrawList;

namespace engine {
class Canvas;
class GameObject;
class Graphic;
class Image;
class Joystick;
class Selectable;
class Text;
class InputField;
class UiSystem;
}  // namespace engine

namespace app {

class TextPainter;

struct WidgetDrawStats {
  int graphics = 0;  // images and texts drawn
  int models = 0;    // models standing on screen canvases
};

/// Images are rectangles of their colour, or generated sprite icons tinted by it, filled in part when
/// asked; texts are DejaVu Sans. Controls add what the graphics alone do not show: a button's raised
/// look and its pressed one, a dropdown's arrow and open list, an input field's caret. A joystick is
/// drawn as its ring and knob wherever its images would be. Species pictures are painted from their
/// form templates, and a model standing on a screen canvas is drawn there, in its place in the tree.
class WidgetRenderer {
 public:
  explicit WidgetRenderer(TextPainter& painter) : text(painter) {}

  /// `pointer` is the mouse in screen pixels (hover in an open list); `seconds` blinks the caret.
  WidgetDrawStats Draw(ImDrawList& list, const engine::UiSystem& ui, glm::vec2 viewport, glm::vec2 pointer,
                       double seconds);

 private:
  struct Controls {
    std::map<const engine::Image*, const engine::Selectable*> byImage;     // target image -> control
    std::map<const engine::Text*, const engine::InputField*> byText;       // shown text -> input field
    std::map<const engine::Image*, const engine::Joystick*> joystickImages;  // drawn as the stick instead
  };

  void FindControls(Controls& controls) const;
  /// How far each world canvas moves to stay clear of the HUD's pieces and of the player (only those
  /// that move); none while a screen covers the world.
  [[nodiscard]] static std::map<const engine::Canvas*, glm::vec2> WorldLabelShifts(const engine::UiSystem& ui,
                                                                                 const Controls& controls,
                                                                                 glm::vec2 viewport);
  void DrawImage(ImDrawList& list, const engine::Image& image, const Controls& controls, glm::vec2 offset);
  /// A model on a screen canvas, seen from the front: it keeps its proportions, since the small depth
  /// scale the game gives it only keeps it from cutting through the interface's plane.
  void DrawModel(ImDrawList& list, const engine::GameObject& model) const;
  void DrawText(ImDrawList& list, const engine::Text& label, const Controls& controls, glm::vec2 offset,
                double seconds) const;
  /// The open-me arrow at a dropdown's right end.
  static void DrawArrow(ImDrawList& list, const std::array<glm::vec2, 4>& quad, float alpha);
  void DrawJoystick(ImDrawList& list, const engine::Joystick& joystick) const;
  void DrawOpenList(ImDrawList& list, const engine::UiSystem& ui, glm::vec2 pointer) const;
  /// A pressed control sinks a little, and everything on it sinks with it.
  [[nodiscard]] static glm::vec2 PressOffset(const engine::Graphic& graphic);

  TextPainter& text;    // owned by the renderer
  ModelPainter models;  // species pictures, painted once
};

}  // namespace app
