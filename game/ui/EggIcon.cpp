/*
 * Writes a remaining time, then a ready message, into a Text label; the caller supplies each time,
 * as nothing here counts down.
 */
#include "game/ui/EggIcon.h"

#include <cstdio>

#include "engine/core/Fields.h"
#include "engine/core/Objects.h"
#include "engine/ui/Text.h"

namespace critlets {

void EggIcon::Declare(Fields<EggIcon>& f) { f.Add("timer", &EggIcon::timer); }

std::string EggIcon::Format(float time) {
  char buffer[32];
  // Rounds instead of cutting off: 2.96 shows as 3.0.
  std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(time));
  std::string text = buffer;
  // printf follows the C locale's decimal mark, which the game may not control.
  for (char& c : text) {
    if (c == ',') c = '.';
  }
  return text;
}

void EggIcon::Timer(float time) {
  if (Text* label = timer.Get()) label->SetText(Format(time));
}

void EggIcon::Ready() {
  if (Text* label = timer.Get()) {
    label->fontSize = 40;
    label->SetText("Ready!");
  }
}

// Destroys the whole object, so a hidden icon cannot be shown again.
void EggIcon::Hide() { Destroy(GetGameObject()); }

}  // namespace critlets
