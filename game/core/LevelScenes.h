// The build's level scenes: start scenes played once, the loop after them, and the scene an
// application start resumes.
#pragma once

namespace critlets {

class LevelScenes {
 public:
  static constexpr int kLastStartScene = 2;  // scenes 0..2 are played once, in order
  static constexpr int kFirstLoopScene = 3;  // scenes from 3 to the end of the build repeat for ever

  /// The build index stored in "LevelNumber"; 3 when none was stored. A stored index outside the
  /// build also gives 3, with a log line, so a start never gets stuck in the start scene.
  [[nodiscard]] static int StoredScene();
  /// Loads the stored scene at the end of the frame.
  static void LoadStoredScene();
};

}  // namespace critlets
