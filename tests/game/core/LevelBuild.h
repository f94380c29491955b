// A build list of level scenes for transition tests, written as content into a temporary folder, so
// that scene loads by build index really happen. A test opens the scene it plays in by hand, filled
// with the objects it needs, as if the game had loaded it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/content/ContentLibrary.h"
#include "engine/content/SceneManager.h"
#include "tests/fixtures/GameTestContext.h"

namespace level_test {

class LevelBuild {
 public:
  LevelBuild(testing_support::GameTestContext& context, int sceneCount)
      : ctx(context), root(context.DataFolder() / "content") {
    std::string list;
    for (int i = 0; i < sceneCount; ++i) {
      const std::string name = "Scene" + std::to_string(i);
      list += (i ? ", " : "") + ("\"scenes/" + name + ".json\"");
      Write("scenes/" + name + ".json", R"({"objects": [{"name": ")" + name + R"("}]})");
    }
    Write("build.json", R"({"scenes": [)" + list + "]}");
    library = std::make_unique<engine::ContentLibrary>(context.GetEngine());
    EXPECT_TRUE(library->Load(root)) << library->Errors().front().ToString();
    engine::ContentLibrary::SetCurrent(library.get());
  }
  ~LevelBuild() { engine::ContentLibrary::SetCurrent(nullptr); }
  LevelBuild(const LevelBuild&) = delete;
  LevelBuild& operator=(const LevelBuild&) = delete;

  /// Makes the scene with that build index the running one, filled by `fill`, and starts it.
  void Open(int buildIndex, const std::function<void(engine::Scene&)>& fill) {
    ctx.GetEngine().LoadSceneNow("Scene" + std::to_string(buildIndex), buildIndex, fill);
  }
  [[nodiscard]] static int Active() { return engine::SceneManager::ActiveSceneIndex(); }

 private:
  void Write(const std::string& relative, const std::string& text) const {
    const std::filesystem::path file = root / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }

  testing_support::GameTestContext& ctx;
  std::filesystem::path root;
  std::unique_ptr<engine::ContentLibrary> library;
};

}  // namespace level_test
