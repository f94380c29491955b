/*
 * Gives the layout tools their shared mouse handling: deciding whether a press belongs to the
 * world, casting the pointer's ray, and looking after one held object. A tool calls Hold, then
 * BeginDrag, then one of the drag methods each frame, and at last Release or RemoveHeld. Moves and
 * turns only set a flag while the object is held; Release reports the final placement to the
 * editor once. Layers changed for the rays are remembered and put back there too.
 */
#include "game/world/tools/Tool.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Layers.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/UiSystem.h"
#include "game/world/tools/LayoutEditor.h"
#include "game/world/tools/MeshBounds.h"
#include "game/world/tools/ToolsBar.h"

namespace critlets {

namespace {
constexpr float kReach = 1000.0f;                       // units a pointer ray looks
constexpr float kDragPixels = 6.0f;                     // a press that moves less is a click
constexpr Color kSelectedButton = kWhite;
constexpr Color kIdleButton{0.55f, 0.57f, 0.62f, 1.0f};
constexpr Color kHighlight{1.0f, 0.86f, 0.1f, 1.0f};    // yellow
constexpr float kHighlightWidth = 5;                    // pixels
}  // namespace

void SetHighlight(GameObject& object, bool on) {
  Outline* outline = object.GetComponent<Outline>();
  if (!outline) {
    // Switching off an outline that was never added must not add one.
    if (!on) return;
    outline = &object.AddComponent<Outline>();
  }
  outline->effectColor = kHighlight;
  outline->effectDistance = kHighlightWidth;
  outline->mode = OutlineMode::All;
  outline->SetEnabled(on);
}

void Tool::Awake() {
  // A camera or image already set is kept; only empty references are filled.
  if (!_mainCamera.Get()) _mainCamera = Camera::Main();
  if (!_image.Get()) _image = GetComponent<Image>();
}

void Tool::OnDisable() { Release(); }

void Tool::LateUpdate() {
  const UiSystem* ui = UiSystem::Current();
  // Read by PrimaryPressed in the next frame, when the press that closes the list may already have
  // closed it.
  listWasOpen = ui && ui->GetOpenDropdown();
}

void Tool::SetSelected() {
  if (Image* button = _image.Get()) button->SetColor(kSelectedButton);
  SetEnabled(true);
}

void Tool::SetUnselected() {
  if (Image* button = _image.Get()) button->SetColor(kIdleButton);
  SetEnabled(false);
}

void Tool::Select() {
  if (ToolsBar* bar = GetGameObject().GetComponentInParent<ToolsBar>()) bar->ChangeTool(this);
}

bool Tool::PrimaryPressed() const {
  if (!Input::GetMouseButtonDown(0) || listWasOpen) return false;
  const UiSystem* ui = UiSystem::Current();
  return !(ui && (ui->IsPointerOverUI(Input::MousePosition()) || ui->GetOpenDropdown()));
}

std::optional<Ray> Tool::PointerRay() const {
  const Camera* camera = _mainCamera.Get();
  if (!camera) return std::nullopt;
  return camera->ScreenPointToRay(Input::MousePosition());
}

bool Tool::CastPointer(RaycastHit& hit) const {
  const std::optional<Ray> ray = PointerRay();
  return ray && Physics::Raycast(*ray, kReach, layers::kAll, &hit);
}

std::optional<glm::vec3> Tool::PointerOnGround() const {
  const std::optional<Ray> ray = PointerRay();
  // A ray almost level with the ground would meet it extremely far away or not at all, and the
  // division below would blow up.
  if (!ray || std::fabs(ray->direction.y) < 1e-6f) return std::nullopt;
  // Solves origin.y + distance * direction.y = 0: from height 10 with direction.y = -0.5 the
  // distance is 20. A negative result lies behind the camera.
  const float distance = -ray->origin.y / ray->direction.y;
  if (distance < 0 || distance > kReach) return std::nullopt;
  return ray->GetPoint(distance);
}

// For example 2.5 goes to 2 and 3.5 goes to 4; the height is dropped to 0.
glm::vec3 Tool::Snapped(const glm::vec3& point) {
  // nearbyint rounds a half to the even neighbour, as the grid's cells are counted.
  return {std::nearbyint(point.x), 0.0f, std::nearbyint(point.z)};
}

void Tool::RestOn(GameObject& object, const glm::vec3& point) {
  Transform& t = object.GetTransform();
  const MeshBounds bounds = MeshBounds::World(object);
  const float height = bounds.empty ? 0.0f : bounds.Size().y;
  const float centre = bounds.empty ? t.GetPosition().y : bounds.Centre().y;
  // Corrects for a pivot away from the middle of the box. With the pivot at y = 1 and a box from
  // 0.5 to 2.5, height is 2 and centre 1.5, so the pivot goes 1 - 0.5 = 0.5 above the point and
  // the box's bottom lands on it.
  t.SetPosition(point + glm::vec3(0, 1, 0) * (height * 0.5f + (t.GetPosition().y - centre)));
}

void Tool::Hold(GameObject& object) {
  // Whatever was held before is let go first, so its move is reported and its layers return.
  Release();
  held = &object;
  heldMoved = false;
  SetHighlight(object, true);
}

void Tool::Release() {
  GameObject* object = held.Get();
  // Layers are put back even if the held object is gone; each entry has its own reference and is
  // skipped when that is empty.
  for (const KeptLayer& kept : layers) {
    if (GameObject* g = kept.object.Get()) g->SetLayer(kept.layer);
  }
  layers.clear();
  held = nullptr;
  if (!object) return;
  SetHighlight(*object, false);
  if (heldMoved) {
    if (LayoutEditor* editor = Editor()) editor->Placed(*object);
  }
  heldMoved = false;
}

void Tool::RemoveHeld() {
  GameObject* object = held.Get();
  if (!object) return;
  // Cleared first so that Release does not report a placement for an object about to be removed.
  heldMoved = false;
  Release();
  // The editor is told before Destroy, while the object can still be looked up.
  if (LayoutEditor* editor = Editor()) editor->Removed(*object);
  Destroy(*object);
}

void Tool::BeginDrag(bool keepOffset) {
  pressedAt = Input::MousePosition();
  // Without a grip the drag counts as begun at once; with one the pointer must first move 6
  // pixels.
  dragging = !keepOffset;
  grip = glm::vec3(0.0f);
  const GameObject* object = held.Get();
  const std::optional<glm::vec3> ground = PointerOnGround();
  if (keepOffset && object && ground) grip = object->GetTransform().GetPosition() - *ground;
}

bool Tool::Dragging() const {
  // Once a drag has begun the flag keeps it going, even if the pointer comes back near the press.
  return dragging || glm::length(Input::MousePosition() - pressedAt) >= kDragPixels;
}

void Tool::DragOnGround() {
  GameObject* object = held.Get();
  const std::optional<glm::vec3> ground = PointerOnGround();
  if (!object || !ground) return;
  dragging = true;
  const glm::vec3 target = Snapped(*ground + grip);
  Transform& t = object->GetTransform();
  // Staying on the same spot is no move, so a drag within one cell reports nothing.
  if (t.GetPosition() == target) return;
  t.SetPosition(target);
  heldMoved = true;
}

void Tool::DragOnSurface(bool keepParent) {
  GameObject* object = held.Get();
  RaycastHit hit;
  if (!object || !CastPointer(hit) || !hit.collider.Get()) return;
  GameObject* surface = &hit.collider->GetGameObject();
  // The ray hit the held object or one of its children. They go to the ignored layer and this call
  // ends; a later ray can then reach the surface below.
  if (surface->GetTransform().IsChildOf(object->GetTransform())) {
    IgnoreHeldByRays();
    return;
  }
  // Only what the layout holds can carry a prop: a passing creature is no ground.
  if (LayoutEditor* editor = Editor()) surface = editor->PieceOf(surface);
  if (!surface) return;
  dragging = true;
  if (!keepParent && object->GetTransform().GetParent() != &surface->GetTransform()) {
    object->GetTransform().SetParent(&surface->GetTransform(), true);
  }
  RestOn(*object, hit.point);
  heldMoved = true;
}

void Tool::TurnHeld() {
  GameObject* object = held.Get();
  if (!object) return;
  float degrees = 0;
  if (Input::GetKeyDown(Key::Q)) degrees -= 90;
  if (Input::GetKeyDown(Key::E)) degrees += 90;
  if (degrees == 0) return;
  Transform& t = object->GetTransform();
  // Multiplying from the left turns about the world's up axis, whatever way the object itself is
  // tilted. Q and E pressed in the same frame cancel out above.
  t.SetRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)) * t.GetRotation());
  heldMoved = true;
}

void Tool::IgnoreHeldByRays() {
  GameObject* object = held.Get();
  // Running twice would record the ignored layer as the original one, and Release would then leave
  // the object invisible to rays.
  if (!object || object->GetLayer() == layers::kIgnoreRaycast) return;
  const auto ignore = [this](auto& self, GameObject& g) -> void {
    // Each object's layer is kept separately, as children may be on other layers than their
    // parent.
    layers.push_back({Ref<GameObject>(&g), g.GetLayer()});
    g.SetLayer(layers::kIgnoreRaycast);
    for (Transform* child : g.GetTransform().Children()) self(self, child->GetGameObject());
  };
  ignore(ignore, *object);
}

LayoutEditor* Tool::Editor() { return LayoutEditor::Find(); }

}  // namespace critlets
