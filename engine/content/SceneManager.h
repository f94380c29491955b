// Scenes by build index: the loop that the game moves through. Loads happen at the end of the frame.
#pragma once

#include <string>

namespace engine {

class SceneManager {
 public:
  /// Replaces the active scene with the one at buildIndex at the end of the frame: the old scene's
  /// objects are disabled and destroyed, the new one is set up and started. An index outside the
  /// build is refused with a log line.
  static void LoadScene(int buildIndex);
  [[nodiscard]] static int ActiveSceneIndex();
  [[nodiscard]] static std::string ActiveSceneName();
  /// Scenes in the build list.
  [[nodiscard]] static int SceneCount();
};

}  // namespace engine
