/*
 * Turns a primary press into either taking a piece of the layout or building a new island, then
 * turns, drags and releases whatever is held. Both branches end in Hold and BeginDrag, so the rest
 * of Update treats a new island like one that was already there. A new island is put together
 * fully, with zone, collider and number, before the editor hears of it.
 */
#include "game/world/tools/IslandsPlacer.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "game/world/Island.h"
#include "game/world/UnlockingZone.h"
#include "game/world/tools/LayoutEditor.h"
#include "game/world/tools/MeshBounds.h"

namespace critlets {

namespace {
// The preview is a model a few centimetres across, upside down against its spot, as the islands'
// models are authored.
constexpr float kPreviewScale = 0.005f;
}  // namespace

void IslandsPlacer::Declare(Fields<IslandsPlacer>& f) {
  DeclareCatalogue(f, "_islandToPlacePosition", "_islandsDropdown");
  f.Add("_unlockingZoneTemplate", &IslandsPlacer::_unlockingZoneTemplate);
  f.Handler("ChangeIsland", &IslandsPlacer::ChangeIsland);
}

IslandsPlacer::IslandsPlacer() : CatalogueTool(Preview{"Islands", kPreviewScale, glm::vec3(180, 0, 0)}) {}

void IslandsPlacer::Update() {
  if (PrimaryPressed()) {
    RaycastHit hit;
    GameObject* taken = CastPointer(hit) && hit.collider.Get() ? &hit.collider->GetGameObject() : nullptr;
    if (taken) {
      // The editor gives null for a hit on something the level's file does not hold. Such a press
      // takes nothing, and it places no island either, since it did hit something.
      if (LayoutEditor* editor = Editor()) taken = editor->PieceOf(taken);
      if (taken) {
        Hold(*taken);
        BeginDrag(true);
      }
    } else {
      PlaceIsland();
    }
  }
  if (!Held()) return;
  TurnHeld();
  if (Input::GetMouseButton(0) && Dragging()) DragOnGround();
  if (Input::GetMouseButtonUp(0)) Release();
}

void IslandsPlacer::PlaceIsland() {
  const std::optional<glm::vec3> ground = PointerOnGround();
  // With no ground under the pointer the island starts at the world's origin; the drag moves it
  // once the pointer finds ground.
  GameObject* island = CreateChosen(ground ? Snapped(*ground) : glm::vec3(0.0f));
  if (!island) return;
  // The zone goes where the island's top is widest: the middle of its looks, on top.
  const MeshBounds bounds = MeshBounds::World(*island);
  GameObject* zoneObject = Instantiate(_unlockingZoneTemplate);
  if (zoneObject) {
    zoneObject->GetTransform().SetParent(&island->GetTransform(), true);
    // Centre plus half the height is the top: a box from y = -1 to y = 3 has centre 1 and height
    // 4, so the zone goes to y = 3. The bounds were taken before the zone became a child, so its
    // own looks do not count.
    if (!bounds.empty) zoneObject->GetTransform().SetPosition(bounds.Centre() + glm::vec3(0, bounds.Size().y * 0.5f, 0));
  }
  if (!island->GetComponent<Collider>()) GivePickCollider(*island);
  Island& added = island->AddComponent<Island>();
  // Counted after the component is added, so the new island is included: the fourth island gets
  // number 4.
  added.number = static_cast<int>(FindObjectsOfType<Island>(true).size());
  island->SetName("Island " + std::to_string(added.number));
  if (UnlockingZone* zone = zoneObject ? zoneObject->GetComponent<UnlockingZone>() : nullptr) {
    added.unlockingZone = zone;
    zone->island = &added;
  }
  if (LayoutEditor* editor = Editor()) {
    editor->Added(*island, LayoutEditor::TemplateName(_buildObjectTemplate));
    editor->Changed(added, "number");
    if (zoneObject) editor->Added(*zoneObject, LayoutEditor::TemplateName(_unlockingZoneTemplate));
  }
  Hold(*island);
  // No grip is kept, so the island follows the pointer at once, without the distance a click must
  // exceed.
  BeginDrag(false);
}

}  // namespace critlets
