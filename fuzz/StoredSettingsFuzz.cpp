// Feeds arbitrary stored settings to the game: every value a tampered or foreign settings.db could
// hold is read back by the real content's scenes, which must start and play a second without a
// fault. Input: the first byte picks the scene; then lines "Key=Value", a value that is a 32-bit
// integer stored as one, anything else as text.
#include <unistd.h>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/settings/SettingsStore.h"
#include "engine/setup/EngineSetup.h"
#include "game/GameTypes.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 60;  // a second of play at the fixed step

struct Game {
  Game() {
    engine::Log::SetLevel(engine::LogLevel::Quiet);
    data = fs::temp_directory_path() / ("critlets-settings-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(data);
    engine::Application::SetDataFolder(data.string());
    engine::RegisterEngineTypes(engine::ComponentRegistry::Global(), engine::AssetRegistry::Global());
    critlets::RegisterGameTypes(engine::ComponentRegistry::Global(), engine::AssetRegistry::Global());
    engine = std::make_unique<engine::Engine>();
    engine::InstallEngineServices(*engine);
    content = std::make_unique<engine::ContentLibrary>(*engine);
    if (!content->Load(CRITLETS_CONTENT_DIR) || content->SceneCount() == 0) __builtin_trap();
    engine::ContentLibrary::SetCurrent(content.get());
  }
  ~Game() { fs::remove_all(data); }
  fs::path data;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::ContentLibrary> content;
};

void Store(engine::SettingsStore& store, std::string_view line) {
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return;
  const std::string_view key = line.substr(0, equals);
  const std::string_view value = line.substr(equals + 1);
  int32_t number = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  if (error == std::errc() && end == value.data() + value.size() && !value.empty()) {
    store.SetInt(key, number);
  } else {
    store.SetString(key, value);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Game game;
  if (size == 0) return 0;
  engine::SettingsStore store;
  engine::SettingsStore::SetCurrent(&store);
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    Store(store, text.substr(at, end - at));
    at = end + 1;
  }
  std::error_code ignored;
  fs::remove(game.data / "saves.sv", ignored);
  const int scene = data[0] % game.content->SceneCount();
  engine::ContentErrors errors;
  game.engine->LoadSceneNow(game.content->SceneName(scene), scene,
                            [&](engine::Scene& built) { game.content->BuildScene(scene, built, errors); });
  game.engine->StepFrames(kFrames);
  game.engine->Quit();
  engine::SettingsStore::SetCurrent(nullptr);
  return 0;
}
