// Root of an interface tree: a screen overlay scaled from a reference resolution, or a panel in the world.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/ui/Rect.h"

namespace engine {

class Camera;
class RectTransform;

enum class CanvasRenderMode {
  ScreenSpace,  // fills the screen, drawn over the world
  WorldSpace,   // its RectTransform is in world units, placed by its Transform, seen through the main camera
};

template <>
struct EnumNames<CanvasRenderMode> {
  static constexpr EnumEntry entries[] = {{"ScreenSpace", 0}, {"WorldSpace", 1}};
};

/// A screen canvas lays its content out in reference pixels (1080 x 1920 by default) and scales them to
/// the window by width, height or a blend of both (`matchWidthOrHeight` 0 = width, 1 = height, blended
/// logarithmically), so a layout authored for a portrait phone fits any window.
/// Drawing and hit order: world canvases under screen canvases, then by `sortingOrder`, then (world:
/// farther first; screen: scene order). A canvas below another canvas starts its own group with its
/// own sorting order, while its rectangle is laid out by its parent like any other.
/// A screen canvas given a `worldCamera` belongs to that camera: it is drawn and takes presses only
/// while the camera is active and enabled (a stage with its own camera brings its own screens, and the
/// screens of a camera that is switched off go with it).
class Canvas final : public Component {
 public:
  static constexpr const char* TypeName = "Canvas";
  static constexpr bool kInterfaceTree = true;  // adding or removing one reshapes the interface
  static constexpr bool kInterfaceRoot = true;  // its tree is kept apart from the one above
  static void Declare(Fields<Canvas>& f);

  /// Screen pixels per canvas unit for a screen canvas; 1 for a world canvas.
  [[nodiscard]] float GetScaleFactor() const;
  /// The root rectangle in the canvas plane (origin at the root's pivot): a screen canvas covers the
  /// screen in its units; a world canvas has its RectTransform's size.
  [[nodiscard]] Rect GetRootRect() const;
  /// The same, given the RectTransform on the canvas's object (or null): spares finding it.
  [[nodiscard]] Rect GetRootRect(const RectTransform* rect) const;
  /// No canvas above it: it lays out its tree.
  [[nodiscard]] bool IsRootCanvas() const;
  [[nodiscard]] bool IsScreenSpace() const { return renderMode == CanvasRenderMode::ScreenSpace; }
  /// Not tied to a camera, or its camera is active and enabled.
  [[nodiscard]] bool IsCameraShown() const;

  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpace;
  int sortingOrder = 0;             // higher is drawn later, on top
  float referenceWidth = 1080;      // screen canvases: layout pixels across
  float referenceHeight = 1920;     // screen canvases: layout pixels down
  float matchWidthOrHeight = 0.5f;  // 0 scales by width, 1 by height
  Ref<Camera> worldCamera;          // screen canvases: shown only while this camera is; none: always

 private:
  /// The inputs of the scale factor and the factor they gave: it is asked for on every layout query.
  struct ScaleMemo {
    float width = -1, height = -1, referenceWidth = 0, referenceHeight = 0, match = 0;
    float factor = 1;
  };
  /// The scale factor of a screen canvas for a screen of that size.
  [[nodiscard]] float ScaleFor(float width, float height) const;

  mutable ScaleMemo scaleMemo;          // see ScaleMemo
  mutable uint64_t rootStamp = 0;       // Engine::InterfaceStamp at which `root` was found; 0: never
  mutable bool root = true;             // no canvas above, as found at rootStamp
};

}  // namespace engine
