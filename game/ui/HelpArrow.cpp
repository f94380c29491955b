/*
 * Hides a pointer object in Awake and shows it when OpenArrow is called; an unset reference is
 * skipped.
 */
#include "game/ui/HelpArrow.h"

#include "engine/core/Fields.h"

namespace critlets {

void HelpArrow::Declare(Fields<HelpArrow>& f) { f.Add("arrow", &HelpArrow::arrow); }

void HelpArrow::Awake() {
  if (GameObject* pointer = arrow.Get()) pointer->SetActive(false);
}

void HelpArrow::OpenArrow() {
  if (GameObject* pointer = arrow.Get()) pointer->SetActive(true);
}

}  // namespace critlets
