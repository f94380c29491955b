// Haptic impacts as the game plays them: only while the vibration setting is on.
#pragma once

namespace critlets {

class Vibration {
 public:
  /// An upgrade's effect, an arena hit.
  static void Light();
  /// A Critlet turning into its next form.
  static void Medium();
};

}  // namespace critlets
