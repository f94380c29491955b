// The anchored rectangle of an interface object, beside its Transform (which gives its local scale
// and rotation): anchors in the parent rectangle, a pivot, a position and a size.
#pragma once

#include <array>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

template <class T>
class Fields;
class Camera;
class Canvas;

/// Interface units have y up: anchor (0, 0) is the parent's lower-left corner and (1, 1) its upper right.
/// A screen canvas's units are reference pixels (see Canvas); a world canvas's are world units.
/// Screen results are pixels with the origin at the top left and y down.
///
/// `camera` arguments are for world-space canvases; when null the main camera is used.
class RectTransform final : public Component {
 public:
  static constexpr const char* TypeName = "RectTransform";
  static constexpr bool kInterfaceTree = true;  // adding or removing one reshapes the interface
  static void Declare(Fields<RectTransform>& f);

  /// This rectangle in its own units: the origin at the pivot.
  [[nodiscard]] Rect GetLocalRect() const;
  [[nodiscard]] glm::vec2 GetSize() const { return GetLocalRect().Size(); }
  /// Screen corners of the rectangle: lower left, upper left, upper right, lower right (in its own terms).
  /// False when it cannot be seen (a world canvas behind the camera or without one).
  [[nodiscard]] bool GetScreenCorners(std::array<glm::vec2, 4>& corners, const Camera* camera = nullptr) const;
  /// Bounding box of the screen corners (the rectangle itself unless rotated); empty when not seen.
  [[nodiscard]] Rect GetScreenRect(const Camera* camera = nullptr) const;
  [[nodiscard]] bool ContainsScreenPoint(glm::vec2 point, const Camera* camera = nullptr) const;
  /// Screen corners of any rectangle given in this rectangle's own units (a dropdown's option rows).
  [[nodiscard]] bool LocalRectToScreen(const Rect& local, std::array<glm::vec2, 4>& corners,
                                       const Camera* camera = nullptr) const;
  [[nodiscard]] bool LocalToScreenPoint(glm::vec2 local, glm::vec2& screen, const Camera* camera = nullptr) const;
  /// Screen pixels per unit of this rectangle's x axis: turns drags into units and font sizes into pixels.
  [[nodiscard]] float GetPixelsPerUnit(const Camera* camera = nullptr) const;
  /// Whether a screen point lies in a quad of screen corners (as GetScreenCorners gives them).
  [[nodiscard]] static bool QuadContains(const std::array<glm::vec2, 4>& corners, glm::vec2 point);
  /// The canvas that lays this rectangle out (the topmost one above it or on it); null when none.
  [[nodiscard]] Canvas* GetRootCanvas() const;
  /// The nearest canvas on or above this object: it orders this rectangle's drawing.
  [[nodiscard]] Canvas* GetCanvas() const;

  /// While the interface is held still (UiSystem::Still), a placement checked once is not checked
  /// again: `epoch` names the hold, 0 ends it.
  static void HoldStill(uint64_t epoch) { stillEpoch = epoch; }

  void SetAnchoredPosition(glm::vec2 value) { anchoredPosition = value; }
  void SetSizeDelta(glm::vec2 value) { sizeDelta = value; }
  /// Both anchors at once: equal anchors pin a point of the parent, different ones stretch with it.
  void SetAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }

  glm::vec2 anchorMin{0.5f};             // lower-left anchor, fraction of the parent rectangle
  glm::vec2 anchorMax{0.5f};             // upper-right anchor, fraction of the parent rectangle
  glm::vec2 pivot{0.5f};                 // point of this rectangle that it is placed, scaled and turned about
  glm::vec2 anchoredPosition{0.0f};      // pivot's offset from the anchors' reference point, parent units
  glm::vec2 sizeDelta{100.0f, 100.0f};   // size beyond the span of the anchors, units

 private:
  /// Where a rectangle sits: its own rectangle, the map from its units to the root canvas's plane, and that canvas.
  struct Placement {
    Rect local;                      // own units, origin at the pivot
    glm::mat3 toPlane{1.0f};         // own units -> root canvas plane (2D affine)
    const Canvas* canvas = nullptr;  // root canvas, null when there is none
    Rect root;                       // the root rectangle in the canvas plane
    bool operator==(const Placement&) const = default;
  };
  /// What the placement is worked out from on this rectangle.
  struct LayoutInputs {
    glm::vec2 anchorMin{0.0f};
    glm::vec2 anchorMax{0.0f};
    glm::vec2 pivot{0.0f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{0.0f};
    bool operator==(const LayoutInputs&) const = default;
  };
  /// What lays this rectangle out: found again only when the interface tree changes shape.
  struct LayoutSource {
    uint64_t stamp = 0;                          // Engine::InterfaceStamp it was found at; 0: never
    const RectTransform* parentRect = nullptr;   // the nearest rectangle above, if it comes first
    const Canvas* parentCanvas = nullptr;        // else the nearest root canvas above, if any
    const Canvas* ownCanvas = nullptr;           // a root canvas on this very object
  };

  /// The placement, worked out again only when this rectangle, a rectangle above it, the canvas or
  /// the screen changed since the last time (fields are compared, so a plain assignment counts).
  [[nodiscard]] const Placement& Place() const;
  /// Works the placement out in `parent` (whose placedVersion, for a parent rectangle, is given).
  const Placement& PlaceIn(const Placement& parent, uint64_t parentVersion, const LayoutInputs& inputs) const;
  [[nodiscard]] const LayoutSource& Source() const;
  [[nodiscard]] const LayoutSource& FindSource(uint64_t stamp) const;
  [[nodiscard]] LayoutInputs Inputs() const;
  [[nodiscard]] static bool PlaneToScreen(const Placement& placement, glm::vec2 plane, const Camera* camera,
                                          glm::vec2& screen);
  [[nodiscard]] static bool CornersToScreen(const Placement& placement, const Rect& local, const Camera* camera,
                                            std::array<glm::vec2, 4>& corners);

  static inline uint64_t stillEpoch = 0;  // the interface hold under way, 0: none
  static inline uint64_t lastVersion = 0;  // the last placedVersion handed out
  mutable LayoutSource source;       // see LayoutSource
  mutable uint64_t checkedIn = 0;    // the hold in which the placement was last checked
  mutable Placement placed;          // the last placement
  mutable LayoutInputs placedFrom;   // this rectangle's fields it was made from
  mutable Placement placedIn;        // the parent placement it was made in
  mutable uint64_t placedVersion = 0;  // moves on with every new placement; 0: none yet
  mutable uint64_t placedOnParent = 0; // the parent rectangle's placedVersion it was made from
  mutable std::array<glm::vec2, 4> screenCorners{};  // on a screen canvas: the corners of `placed`
  mutable uint64_t cornersVersion = 0;               // the placedVersion screenCorners belong to
  mutable glm::vec2 cornersScreen{0.0f};             // and the canvas scale and screen height they used
};

}  // namespace engine
