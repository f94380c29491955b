// The fixed on-screen stick that walks the player: a press in its area drags the handle from its centre.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace engine {

class Image;
class RectTransform;

/// The area is this object's RectTransform; the handle rests at the centre of `background` (this
/// rectangle when unset) and the radius is half the background's smaller side. A press inside the area
/// that no interface element takes drives the stick until it is released, wherever the pointer goes:
/// Direction() is the pointer's offset from the centre divided by the radius, at most 1 long. While no
/// pointer drives it, the keyboard axes do (Input::GetAxis "Horizontal" and "Vertical": W, A, S, D and
/// the arrows), so the desktop walks with the keys. A hidden or disabled stick reads zero.
/// Images under the stick are drawn but never catch the pointer.
class Joystick final : public Component {
 public:
  static constexpr const char* TypeName = "Joystick";
  static constexpr bool kInterfaceTree = true;  // adding or removing one reshapes the interface
  static void Declare(Fields<Joystick>& f);

  void Awake() override;
  /// Releases the stick: input zero, handle back at the centre.
  void OnDisable() override;
  /// Places the handle rectangle where the stick points.
  void LateUpdate() override;

  /// x right, y up on the screen; length at most 1; zero while hidden or inside the dead zone.
  [[nodiscard]] glm::vec2 Direction() const;
  [[nodiscard]] float Horizontal() const { return Direction().x; }
  [[nodiscard]] float Vertical() const { return Direction().y; }
  [[nodiscard]] bool IsShown() const { return IsActiveAndEnabled(); }
  [[nodiscard]] bool IsBackgroundShown() const { return backgroundShown; }
  /// A pointer drives it.
  [[nodiscard]] bool IsDragged() const { return dragging; }
  [[nodiscard]] bool ContainsScreenPoint(glm::vec2 point) const;
  /// Where the handle rests, in screen pixels.
  [[nodiscard]] glm::vec2 GetCenterScreenPosition() const;
  [[nodiscard]] float GetRadiusPixels() const;
  /// Where the handle is drawn, in screen pixels.
  [[nodiscard]] glm::vec2 GetHandleScreenPosition() const;
  /// Where the latest press in the area began, in screen pixels.
  [[nodiscard]] glm::vec2 GetTouchPosition() const { return touchPosition; }

  /// Shows the whole control, background included.
  void Show();
  /// Input zero, handle at the centre, the whole control hidden (its object deactivated).
  void Hide();
  /// Hides only the background image; the handle stays.
  void HideBackground();
  void ShowBackground();

  Event<glm::vec2> touchDown;      // a press began in the area (screen point), even while another drives it

  float handleRange = 1;           // how far the handle travels, in radii
  float deadZone = 0;              // deflections up to this length read zero
  bool keyboardInput = true;       // the keyboard axes drive it while no pointer does
  Ref<RectTransform> background;   // the circle the handle moves in; this rectangle when unset
  Ref<RectTransform> handle;       // moved to follow the stick; optional

 private:
  friend class UiSystem;
  void BeginDrag(int pointerId, glm::vec2 point);
  void Drag(glm::vec2 point);
  void EndDrag();
  void RaiseTouchDown(glm::vec2 point);
  [[nodiscard]] RectTransform* GetBackground() const;
  [[nodiscard]] Image* GetBackgroundImage() const;
  /// Puts the handle rectangle where the stick points, or at the centre.
  void PlaceHandle(bool atRest);

  bool dragging = false;              // a pointer drives it
  int dragPointer = 0;                // that pointer's id
  glm::vec2 pointerDirection{0.0f};   // from the pointer, length at most 1
  glm::vec2 touchPosition{0.0f};      // screen point of the latest press
  bool backgroundShown = true;        // background image shown
  glm::vec2 handleRest{0.0f};         // handle's anchored position at the centre
};

}  // namespace engine
