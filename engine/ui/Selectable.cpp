#include "engine/ui/Selectable.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Selectable::LateUpdate() { ApplyTint(GetTint()); }

void Selectable::OnDisable() {
  pressed = false;
  ApplyTint(kWhite);
}

Image* Selectable::GetTargetImage() const {
  if (Image* target = targetImage.Get()) return target;
  // Tinted every frame: the own Image is looked for only when an image may have come or gone.
  const uint64_t stamp = Engine::CurrentInterfaceStamp();
  if (stamp == 0 || stamp != ownImageStamp || (ownImage && ownImage->IsDestroyed())) {
    ownImage = GetComponent<Image>();
    ownImageStamp = stamp;
  }
  return ownImage;
}

RectTransform* Selectable::GetRectTransform() const { return GetComponent<RectTransform>(); }

Color Selectable::GetTint() const {
  if (!IsInteractable()) return disabledColor;
  return pressed ? pressedColor : normalColor;
}

void Selectable::ApplyTint(const Color& value) const {
  if (Image* target = GetTargetImage()) target->tint = value;
}

}  // namespace engine
