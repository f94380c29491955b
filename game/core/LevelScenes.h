// The build's level scenes: start scenes played once, the loop after them, and the scene an
// application start resumes.
#pragma once

namespace critlets {

class LevelScenes {
 public:
  static constexpr int kLastStartScene = 2;  // scenes 0..2 are played once, in order
  static constexpr int kFirstLoopScene = 3;  // scenes from 3 to the end of the build repeat for ever

  /// The build index stored in "LevelNumber". With none stored (no portal taken yet) or one outside
  /// the build (with a log line), the scene of the stored "Level": every level is one portal further,
  /// so level 1 is the start scene, level 2 scene 1, and the loop repeats from scene 3.
  [[nodiscard]] static int StoredScene();
  /// The scene in which `level` is played in a build of `sceneCount` scenes.
  [[nodiscard]] static int SceneOfLevel(int level, int sceneCount);
  /// Loads the stored scene at the end of the frame, unless it is the one playing: then it plays on.
  /// Returns whether a load was asked for.
  static bool LoadStoredScene();
};

}  // namespace critlets
