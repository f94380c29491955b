// Base of the layout tools' mouse tools: a button in the tool bar, rays from the main camera through the
// pointer, and what every tool does with an object it holds (highlight, quarter turns, layers that rays
// ignore, the new placement reported to the editor).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/core/GameNamespace.h"

namespace critlets {

class LayoutEditor;

class Tool : public Component {
 public:
  static constexpr const char* TypeName = "Tool";

  /// Takes the main camera and the button image on its own object.
  void Awake() override;
  /// Lets go of what it holds when another tool takes over.
  void OnDisable() override;
  /// Notes whether a dropdown list is open: the press that closes it is not the world's.
  void LateUpdate() override;

  /// Button white, tool on: its per-frame step runs.
  virtual void SetSelected();
  /// Button grey, tool off.
  virtual void SetUnselected();
  /// Its button: the tool bar above it selects this tool and no other.
  void Select();

  /// Whole units on the ground plane, halves to the even neighbour.
  [[nodiscard]] static glm::vec3 Snapped(const glm::vec3& point);

  Ref<Image> _image;        // the tool's button in the bar
  Ref<Camera> _mainCamera;  // rays go through the pointer from here

 protected:
  template <class T>
  static void DeclareTool(Fields<T>& f) {
    f.Add("_image", static_cast<Ref<Image> T::*>(&Tool::_image));
    f.Add("_mainCamera", static_cast<Ref<Camera> T::*>(&Tool::_mainCamera));
    f.Handler("Select", static_cast<void (T::*)()>(&Tool::Select));
  }

  /// A primary press meant for the world: not over the interface, nor the press that closed a list.
  [[nodiscard]] bool PrimaryPressed() const;
  /// The ray from the main camera through the pointer; none without a camera.
  [[nodiscard]] std::optional<Ray> PointerRay() const;
  /// The first collider under the pointer within reach (1000 units).
  [[nodiscard]] bool CastPointer(RaycastHit& hit) const;
  /// Where the pointer ray meets the ground plane through the origin.
  [[nodiscard]] std::optional<glm::vec3> PointerOnGround() const;
  /// Puts an object so that the box of its looks stands on `point`.
  static void RestOn(GameObject& object, const glm::vec3& point);

  [[nodiscard]] GameObject* Held() const { return held.Get(); }
  /// Holds an object: highlighted until it is let go.
  void Hold(GameObject& object);
  /// Lets go: highlight off, layers back, and a move or turn reported to the editor.
  void Release();
  /// Delete: what is held leaves the layout.
  void RemoveHeld();
  /// Notes where a drag of the held object starts; `keepOffset` keeps the grip under the pointer
  /// (otherwise the object's centre follows the pointer).
  void BeginDrag(bool keepOffset);
  /// The pointer has moved far enough from the press for a drag (a click only selects).
  [[nodiscard]] bool Dragging() const;
  /// Moves the held object to the snapped ground point under the pointer, the grip kept.
  void DragOnGround();
  /// Moves the held object onto the surface under the pointer, under the piece it lands on unless
  /// `keepParent`; when the ray meets the held object itself it is made see-through for rays first.
  void DragOnSurface(bool keepParent);
  /// Q and E turn what is held a quarter turn about the world's up axis.
  void TurnHeld();
  /// The held object and its children on the layer rays ignore, so that a ray finds what is under it.
  void IgnoreHeldByRays();
  /// A move of the held object, reported when it is let go.
  void MarkHeldMoved() { heldMoved = true; }
  /// The editor of this session, when there is one.
  [[nodiscard]] static LayoutEditor* Editor();

 private:
  struct KeptLayer {
    Ref<GameObject> object;
    int layer = 0;
  };

  Ref<GameObject> held;           // what the pointer drags
  std::vector<KeptLayer> layers;  // put back on release
  bool heldMoved = false;         // moved or turned since it was taken
  glm::vec2 pressedAt{0.0f};      // screen point where the drag began
  glm::vec3 grip{0.0f};           // held object's position minus the ground point at the press
  bool dragging = false;          // the pointer left the press point
  bool listWasOpen = false;       // a dropdown list was open when the last frame ended
};

/// The outline the layout tools give what they hold: yellow, 5 pixels, all around it.
void SetHighlight(GameObject& object, bool on);

}  // namespace critlets
