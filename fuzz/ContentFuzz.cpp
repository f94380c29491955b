// Feeds arbitrary bytes to the content loader as one file of a content folder, as a player editing
// theirs might leave it: a build list, a scene, a template or a data asset, told apart by what the
// text holds. Every mistake must come back as an error naming file and field; nothing may crash,
// hang or leak, and whatever loads must also build its scenes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/setup/EngineSetup.h"
#include "game/GameTypes.h"

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

/// A small content folder: one scene made of one template, one asset. The input replaces one file.
struct Folder {
  Folder() {
    root = fs::temp_directory_path() / ("critlets-content-fuzz-" + std::to_string(::getpid()));
    fs::remove_all(root);
    engine::Log::SetLevel(engine::LogLevel::Quiet);
    engine::RegisterEngineTypes(engine::ComponentRegistry::Global(), engine::AssetRegistry::Global());
    critlets::RegisterGameTypes(engine::ComponentRegistry::Global(), engine::AssetRegistry::Global());
    engine = std::make_unique<engine::Engine>();
    engine::InstallEngineServices(*engine);
  }
  ~Folder() { fs::remove_all(root); }
  void Reset() {
    Write(root / "build.json", R"({"scenes": ["scenes/Fuzz.json"]})");
    Write(root / "scenes/Fuzz.json", R"({"objects": [{"template": "fuzz/Base", "name": "Copy"}]})");
    Write(root / "templates/fuzz/Base.json", R"({"name": "Base", "components": [{"type": "Rotator"}]})");
    Write(root / "assets/fuzz/Asset.json", R"({"type": "Resource", "resourceType": 0})");
  }
  /// The file the text would be in a content folder.
  [[nodiscard]] fs::path Role(const std::string& text) const {
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_object() && json.contains("scenes")) return root / "build.json";
    if (json.is_object() && json.contains("objects")) return root / "scenes/Fuzz.json";
    if (json.is_object() && json.contains("type") && !json.contains("components")) return root / "assets/fuzz/Asset.json";
    if (json.is_object()) return root / "templates/fuzz/Base.json";
    return root / "scenes/Fuzz.json";
  }
  fs::path root;
  std::unique_ptr<engine::Engine> engine;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Folder folder;
  const std::string text(reinterpret_cast<const char*>(data), size);
  folder.Reset();
  Write(folder.Role(text), text);
  {
    engine::ContentLibrary library(*folder.engine);
    if (library.Load(folder.root)) library.CheckScenes();
  }
  folder.engine->Step();  // the library's templates go at the end of a frame
  return 0;
}
