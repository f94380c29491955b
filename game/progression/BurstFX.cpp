/*
 * Plays a growing and fading effect that restarts on each enable. Awake has to record the scale
 * and opacities before OnEnable first changes them; Apply works from those records, so repeated
 * plays do not drift.
 */
#include "game/progression/BurstFX.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"

namespace critlets {

void BurstFX::Declare(Fields<BurstFX>& f) {
  f.Add("duration", &BurstFX::duration);
  f.Add("startScale", &BurstFX::startScale);
}

void BurstFX::Awake() {
  size = GetTransform().GetLocalScale();
  for (Graphic* graphic : GetGameObject().GetComponentsInChildren<Graphic>(true)) {
    graphics.emplace_back(graphic);
    alphas.push_back(graphic->color.a);
  }
}

void BurstFX::OnEnable() {
  elapsed = 0;
  Apply(0);
}

void BurstFX::Update() {
  if (!IsPlaying()) return;
  elapsed += Time::DeltaTime();
  // The clamp ends the effect exactly at full size and zero opacity.
  Apply(duration > 0 ? std::min(elapsed / duration, 1.0f) : 1.0f);
}

void BurstFX::Apply(float t) {
  // Fast at first, settling at the end.
  const float grow = 1.0f - (1.0f - t) * (1.0f - t);
  // With startScale 0.4 and t = 0.5, grow is 0.75 and the scale 0.4 + 0.6 * 0.75 = 0.85 of full
  // size.
  GetTransform().SetLocalScale(size * (startScale + (1.0f - startScale) * grow));
  for (std::size_t i = 0; i < graphics.size(); ++i) {
    if (Graphic* graphic = graphics[i].Get()) {
      Color c = graphic->color;
      c.a = alphas[i] * (1.0f - t);
      graphic->SetColor(c);
    }
  }
}

}  // namespace critlets
