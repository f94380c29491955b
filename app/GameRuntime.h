// A running game: data folder, settings, analytics, the engine with its services and the content.
// The desktop front end and the headless runner both drive one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "services/ads/LocalAdNetwork.h"

namespace engine {
class AudioBackend;
class ContentLibrary;
class Engine;
class SettingsStore;
}  // namespace engine

namespace critlets {
class CoinLedger;
}

namespace services {
class Haptics;
class LocalAnalytics;
class LocalAttribution;
class LocalSocial;
}  // namespace services

namespace app {

struct RuntimeOptions {
  std::filesystem::path contentFolder;     // empty: found next to the program or the working folder
  std::string dataFolder;                  // empty: $XDG_DATA_HOME/critlets or ~/.local/share/critlets
  uint64_t seed = 1;                       // random seed
  double fixedDeltaTime = 1.0 / 60.0;      // seconds per frame in fixed-step mode
  bool fixedStep = true;                   // headless: every frame lasts fixedDeltaTime
  bool offline = false;                    // no internet reachability
  services::LocalAdSettings ads;           // the local ad network (--ads)
  bool adsCompleteThemselves = true;       // an advert closes at the end of its length (headless)
  double clockShift = 0;                   // seconds the real-time clock is moved (--clock-shift)
  int screenWidth = 540;                   // pixels
  int screenHeight = 960;                  // pixels
  std::function<std::unique_ptr<engine::AudioBackend>()> makeAudio;  // empty: count sounds only
  std::function<std::unique_ptr<services::Haptics>()> makeHaptics;   // empty: count impacts only
};

/// The content folder: CRITLETS_CONTENT, else ./content, else next to the program's build tree.
[[nodiscard]] std::filesystem::path FindContentFolder(const char* argv0);

class GameRuntime {
 public:
  explicit GameRuntime(RuntimeOptions options);
  /// Flushes analytics and folds the settings log.
  ~GameRuntime();
  GameRuntime(const GameRuntime&) = delete;
  GameRuntime& operator=(const GameRuntime&) = delete;

  /// Opens the data folder, settings and analytics, installs the services (the service keys come
  /// from the environment) and loads and checks the content. Every problem is printed to err; false when the game cannot start.
  bool Boot(std::ostream& err);
  /// Loads and starts the first scene of the build.
  void StartGame();
  /// Opens the layout tools on a level scene of the build, by name ("Meadow") or build index; false
  /// with the reason printed when there is no such scene or the content has no tools' scene.
  bool StartEditing(const std::string& scene, std::ostream& err);

  /// Application events: delivered to every component; a pause also folds the settings log and
  /// sends the analytics buffered so far.
  void Pause(bool paused);
  void Quit();

  [[nodiscard]] engine::Engine& GetEngine() { return *engine; }
  [[nodiscard]] engine::ContentLibrary& GetContent() { return *content; }
  [[nodiscard]] engine::SettingsStore& GetSettings() { return *settings; }
  [[nodiscard]] services::LocalAnalytics& GetAnalytics() { return *analytics; }
  [[nodiscard]] services::LocalAdNetwork& GetAds() { return *ads; }
  [[nodiscard]] services::Haptics& GetHaptics() { return *haptics; }
  /// The run's coins by source and sink, across scenes.
  [[nodiscard]] const critlets::CoinLedger& GetLedger() const { return *ledger; }
  [[nodiscard]] const RuntimeOptions& GetOptions() const { return options; }

 private:
  RuntimeOptions options;
  std::unique_ptr<critlets::CoinLedger> ledger;
  std::unique_ptr<engine::SettingsStore> settings;
  std::unique_ptr<services::LocalAnalytics> analytics;
  std::unique_ptr<services::LocalAdNetwork> ads;
  std::unique_ptr<services::LocalAttribution> attribution;
  std::unique_ptr<services::LocalSocial> social;
  std::unique_ptr<services::Haptics> haptics;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::ContentLibrary> content;
};

}  // namespace app
