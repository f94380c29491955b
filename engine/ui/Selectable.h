// Base of the controls the pointer presses: buttons, toggles, dropdowns and input fields.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace engine {

class Image;
class RectTransform;

/// A control catches the pointer over its own RectTransform (even without an image) while interactable.
/// A non-interactable control still blocks presses through its images, and does nothing with them.
class Selectable : public Component {
 public:
  static constexpr const char* TypeName = "Selectable";
  static constexpr bool kInterfaceTree = true;  // adding or removing one reshapes the interface

  /// Tints the target image for the control's state.
  void LateUpdate() override;
  void OnDisable() override;

  /// Interactable, enabled and on an active object.
  [[nodiscard]] bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
  /// A pointer went down on it and is still held over it (for drawing the pressed look).
  [[nodiscard]] bool IsPressed() const { return pressed; }
  /// `targetImage`, else the Image on this object; null when there is neither.
  [[nodiscard]] Image* GetTargetImage() const;
  [[nodiscard]] RectTransform* GetRectTransform() const;
  /// The tint for the current state: normal, pressed or disabled colour.
  [[nodiscard]] Color GetTint() const;

  void SetInteractable(bool value) { interactable = value; }

  bool interactable = true;                       // reacts to the pointer
  Ref<Image> targetImage;                         // tinted for the state; the own Image when unset
  Color normalColor = kWhite;                     // tint while idle
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};  // tint while pressed
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f}; // tint while not interactable

 protected:
  template <class T>
  static void DeclareSelectable(Fields<T>& f) {
    f.template Add<bool>("interactable", &T::interactable);
    f.template Add<Ref<Image>>("targetImage", &T::targetImage);
    f.template Add<Color>("normalColor", &T::normalColor);
    f.template Add<Color>("pressedColor", &T::pressedColor);
    f.template Add<Color>("disabledColor", &T::disabledColor);
  }

  // Pointer steps from the UI system, only while interactable.
  virtual void OnPointerDown(glm::vec2 screenPoint) { (void)screenPoint; }
  /// A press and a release both over this control.
  virtual void OnPointerClick(glm::vec2 screenPoint) { (void)screenPoint; }

 private:
  friend class UiSystem;
  void SetPressed(bool value) { pressed = value; }
  void ApplyTint(const Color& value) const;

  bool pressed = false;  // held down by a pointer that is over it
  mutable Image* ownImage = nullptr;  // the Image on this object, found again when the interface reshapes
  mutable uint64_t ownImageStamp = 0; // Engine::InterfaceStamp it was found at; 0: never
};

}  // namespace engine
