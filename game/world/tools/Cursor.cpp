/*
 * Runs the pick-and-move tool once per frame. A primary press casts the pointer ray, holds the
 * piece it hits and starts a drag; the rest of the frame then deletes, turns, moves or releases
 * whatever is held. Secondary presses are timed apart from that and open the price panel.
 */
#include "game/world/tools/Cursor.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UiSystem.h"
#include "game/world/Island.h"
#include "game/world/UnlockingZone.h"
#include "game/world/tools/IslandMenu.h"
#include "game/world/tools/LayoutEditor.h"

namespace critlets {

void Cursor::Declare(Fields<Cursor>& f) {
  DeclareTool(f);
  f.Add("_islandMenu", &Cursor::_islandMenu);
}

void Cursor::Update() {
  _timer -= Time::DeltaTime();
  if (PrimaryPressed()) {
    RaycastHit hit;
    GameObject* taken = CastPointer(hit) && hit.collider.Get() ? &hit.collider->GetGameObject() : nullptr;
    // The ray may hit just a part of a piece, so the editor's answer replaces the hit object; if
    // that is null, nothing is taken.
    if (LayoutEditor* editor = Editor(); editor && taken) taken = editor->PieceOf(taken);
    if (taken) {
      Hold(*taken);
      _isSelectedIsland = taken->GetComponent<Island>() != nullptr;
      BeginDrag(true);
    }
  }
  const UiSystem* ui = UiSystem::Current();
  if (Input::GetMouseButtonDown(1) && !(ui && ui->IsPointerOverUI(Input::MousePosition()))) {
    // A second press 0.1 s after the first finds 0.15 s left and opens the panel; after 0.3 s the
    // timer is below 0 and the press counts as a first one.
    if (_timer > 0) {
      _timer = 0;
      OpenIslandMenu();
    } else {
      _timer = kDoubleClickSeconds;
    }
  }
  GameObject* object = Held();
  _selectedObject = object;
  if (!object) return;
  if (Input::GetKeyDown(Key::Delete)) {
    RemoveHeld();
    _selectedObject = nullptr;
    return;
  }
  TurnHeld();
  if (Input::GetMouseButton(0) && Dragging()) {
    if (_isSelectedIsland) {
      DragOnGround();
    } else {
      // A zone stays with the island it opens, wherever on the map it stands.
      DragOnSurface(object->GetComponent<UnlockingZone>() != nullptr);
    }
  }
  if (Input::GetMouseButtonUp(0)) {
    Release();
    _selectedObject = nullptr;
  }
}

void Cursor::OpenIslandMenu() {
  RaycastHit hit;
  IslandMenu* menu = _islandMenu.Get();
  if (!menu || !CastPointer(hit) || !hit.collider.Get()) return;
  // Anywhere on an island counts: its ground, its props, its zone.
  Island* island = hit.collider->GetGameObject().GetComponentInParent<Island>();
  if (!island) return;
  // Hiding and showing makes the panel's OnEnable run for the new island even if it was already
  // open, so island must be set in between.
  menu->GetGameObject().SetActive(false);
  menu->island = island;
  menu->GetGameObject().SetActive(true);
  menu->MoveTo(Input::MousePosition());
}

}  // namespace critlets
