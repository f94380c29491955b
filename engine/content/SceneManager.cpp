/*
 * Forwards scene changes and scene queries to the running engine, using the content library to
 * translate build indices into names and to fill the new scene.
 */
#include "engine/content/SceneManager.h"

#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

void SceneManager::LoadScene(int buildIndex) {
  ContentLibrary* library = ContentLibrary::Current();
  if (!library || buildIndex < 0 || buildIndex >= library->SceneCount()) {
    Log::Error("SCENES", "[SceneManager] no scene with build index " + std::to_string(buildIndex) + "; load refused");
    return;
  }
  // The engine runs this callback later, when it makes the scene, so library and index are
  // captured by value. Mistakes found while building are logged and do not stop the load.
  Engine::Current().RequestSceneLoad(library->SceneName(buildIndex), buildIndex, [library, buildIndex](Scene& scene) {
    ContentErrors errors;
    library->BuildScene(buildIndex, scene, errors);
    for (const ContentError& error : errors) Log::Error("CONTENT", error.ToString());
  });
}

int SceneManager::ActiveSceneIndex() { return Engine::Current().GetActiveScene().GetBuildIndex(); }
std::string SceneManager::ActiveSceneName() { return Engine::Current().GetActiveScene().GetName(); }

int SceneManager::SceneCount() {
  const ContentLibrary* library = ContentLibrary::Current();
  return library ? library->SceneCount() : 0;
}

}  // namespace engine
