// Registration of the interface components for content loading and the inspector.
#pragma once

namespace engine {

class ComponentRegistry;

/// RectTransform, Canvas, Image, Text, Button, Toggle, Dropdown, InputField, ScrollRect, Outline,
/// DebugLines, Joystick, HorizontalLayoutGroup and ActiveSwitch.
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine
