/*
 * Adds the interface component types to the registry it is given, one line per type.
 */
#include "engine/ui/UiComponents.h"

#include "engine/core/ComponentType.h"
#include "engine/ui/ActiveSwitch.h"
#include "engine/ui/LandscapeLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DebugLines.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

// Selectable and Graphic, bases of types in this list, are not added themselves. Add takes the
// type as a template argument, so a new component needs its header included above as well as a
// line here.
void RegisterUiComponents(ComponentRegistry& registry) {
  registry.Add<RectTransform>();
  registry.Add<Canvas>();
  registry.Add<Image>();
  registry.Add<Text>();
  registry.Add<Button>();
  registry.Add<Toggle>();
  registry.Add<Dropdown>();
  registry.Add<InputField>();
  registry.Add<ScrollRect>();
  registry.Add<Outline>();
  registry.Add<DebugLines>();
  registry.Add<Joystick>();
  registry.Add<HorizontalLayoutGroup>();
  registry.Add<ActiveSwitch>();
  registry.Add<LandscapeLayout>();
}

}  // namespace engine
