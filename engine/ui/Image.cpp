/*
 * Registers the image's fields by name and clamps the fill share on both write and read, because
 * the public field can also be assigned directly.
 */
#include "engine/ui/Image.h"

#include <algorithm>

namespace engine {

void Image::Declare(Fields<Image>& f) {
  DeclareGraphic(f);
  f.Add("sprite", &Image::sprite);
  f.Add("fillMethod", &Image::fillMethod);
  f.Add("fillAmount", &Image::fillAmount);
  f.Add("preserveAspect", &Image::preserveAspect);
}

float Image::GetFillAmount() const { return std::clamp(fillAmount, 0.0f, 1.0f); }

void Image::SetFillAmount(float value) { fillAmount = std::clamp(value, 0.0f, 1.0f); }

}  // namespace engine
