#include "game/world/tools/PropsPlacer.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/world/tools/LayoutEditor.h"
#include "game/world/tools/MeshBounds.h"

namespace critlets {

namespace {
constexpr float kPreviewScale = 0.01f;
}  // namespace

void PropsPlacer::Declare(Fields<PropsPlacer>& f) {
  DeclareCatalogue(f, "_propToPlacePosition", "_propsDropdown");
  f.Handler("ChangeProp", &PropsPlacer::ChangeProp);
}

PropsPlacer::PropsPlacer() : CatalogueTool(Preview{"Props", kPreviewScale, glm::vec3(0.0f)}) {}

void PropsPlacer::Update() {
  if (PrimaryPressed()) {
    Release();
    if (GameObject* prop = CreateChosen(glm::vec3(0.0f))) {
      // Rays find it while it is laid out; the collider is the tools' own and is never saved.
      GivePickCollider(*prop);
      if (LayoutEditor* editor = Editor()) editor->Added(*prop, LayoutEditor::TemplateName(_buildObjectTemplate));
      Hold(*prop);
      BeginDrag(false);
    }
  }
  if (!Held()) return;
  TurnHeld();
  if (Input::GetMouseButton(0)) DragOnSurface(false);
  if (!Input::GetMouseButtonUp(0)) return;
  // A prop let go over open water never found ground: it is not placed at all.
  const GameObject* prop = Held();
  if (prop && !prop->GetTransform().GetParent()) {
    RemoveHeld();
  } else {
    Release();
  }
}

}  // namespace critlets
