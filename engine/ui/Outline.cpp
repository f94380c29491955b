/*
 * Registers the outline's colour, width and mode by name; nothing is drawn here.
 */
#include "engine/ui/Outline.h"

namespace engine {

void Outline::Declare(Fields<Outline>& f) {
  f.Add("effectColor", &Outline::effectColor);
  f.Add("effectDistance", &Outline::effectDistance);
  f.Add("mode", &Outline::mode);
}

}  // namespace engine
