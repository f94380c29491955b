/*
 * Brings a whole game up, drives its application events and takes it down again. Boot opens the
 * data folder and the settings, installs the services, creates the engine and then loads and
 * checks the content; StartGame or StartEditing may follow only once it has returned true. Much of
 * this is reached by other code through process-wide current pointers, which Boot sets and the
 * destructor clears. The teardown order matters: content and engine go first, because scenes,
 * systems and callbacks still refer to the services and the settings store.
 */
#include "app/GameRuntime.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>

#include "engine/audio/AudioBackend.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/settings/SettingsStore.h"
#include "engine/setup/EngineSetup.h"
#include "game/GameTypes.h"
#include "game/world/UnlockingZone.h"
#include "game/world/tools/LayoutEditor.h"
#include "game/world/CoinLedger.h"
#include "services/Services.h"
#include "services/analytics/LocalAnalytics.h"
#include "services/attribution/LocalAttribution.h"
#include "services/haptics/LocalHaptics.h"
#include "services/social/LocalSocial.h"

namespace app {

namespace fs = std::filesystem;

namespace {
void RegisterTypesOnce() {
  // The registries are process-wide, so a second runtime in the same process must not register
  // again: a local static runs its initialiser once, on the first call, even with several threads.
  static const bool registered = [] {
    engine::RegisterEngineTypes(engine::ComponentRegistry::Global(), engine::AssetRegistry::Global());
    critlets::RegisterGameTypes(engine::ComponentRegistry::Global(), engine::AssetRegistry::Global());
    return true;
  }();
  (void)registered;
}

/// The local ad network follows the game's clock: it moves at the start of every frame.
class AdNetworkTicker final : public engine::EngineSystem {
 public:
  explicit AdNetworkTicker(services::LocalAdNetwork& adNetwork) : network(adNetwork) {}
  void BeginFrame() override { network.Tick(engine::Time::DeltaTime()); }

 private:
  services::LocalAdNetwork& network;  // owned by the runtime, which outlives the engine
};

/// In a fixed-step run real time passes with the frames, so a replay sees the same clock.
class FrameClock final : public engine::EngineSystem {
 public:
  void BeginFrame() override { engine::Clock::Advance(engine::Time::DeltaTime()); }
};

/// The clock starts at the real time: on a whole second when it follows the frames, so the whole
/// seconds that stored times keep fall the same way in every replay.
void StartClock(const app::RuntimeOptions& options) {
  engine::Clock::SetShift(options.clockShift);
  if (options.fixedStep) {
    engine::Clock::UseManualTime(std::floor(engine::Clock::SystemUtcNow()));
  } else {
    engine::Clock::UseSystemTime();
  }
}
}  // namespace

fs::path FindContentFolder(const char* argv0) {
  // A set variable wins without a look for build.json in that folder; an empty one counts as
  // unset.
  if (const char* env = std::getenv("CRITLETS_CONTENT"); env && *env) return env;
  std::error_code ec;
  if (fs::exists(fs::path("content") / "build.json", ec)) return "content";
  // build/<preset>/app/critlets -> the source tree's content folder.
  fs::path exe = fs::weakly_canonical(fs::path(argv0 ? argv0 : ""), ec);
  // Climbs from the program's own folder, so /opt/x/bin/critlets tries /opt/x/bin, then /opt/x,
  // where share/critlets/content may sit, then /opt. The root itself is not tried, which also ends
  // the loop.
  for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
    if (fs::exists(dir / "content" / "build.json", ec)) return dir / "content";
    if (fs::exists(dir / "share" / "critlets" / "content" / "build.json", ec)) return dir / "share" / "critlets" / "content";
  }
  // Nothing found: the relative name goes back all the same, so a result is no proof that the
  // folder exists.
  return "content";
}

GameRuntime::GameRuntime(RuntimeOptions runtimeOptions)
    : options(std::move(runtimeOptions)), ledger(std::make_unique<critlets::CoinLedger>()) {}

GameRuntime::~GameRuntime() {
  // Scenes go before the stores they write to.
  if (engine::ContentLibrary::Current() == content.get()) engine::ContentLibrary::SetCurrent(nullptr);
  content.reset();
  if (analytics) analytics->SetPlayClock(nullptr);  // events sent at close have no game left to time them
  engine.reset();
  // Cleared only while it is still this runtime's ledger, so one installed since by another
  // runtime stays current.
  if (critlets::CoinLedger::Current() == ledger.get()) critlets::CoinLedger::SetCurrent(nullptr);
  services::Services::SetEvents(nullptr);
  services::Services::SetDesign(nullptr);
  services::Services::SetAds(nullptr);
  services::Services::SetAttribution(nullptr);
  services::Services::SetSocial(nullptr);
  services::Services::SetHaptics(nullptr);
  ads.reset();
  attribution.reset();
  social.reset();
  haptics.reset();
  analytics.reset();  // writes what is still buffered
  if (settings) {
    settings->Checkpoint();
    if (&engine::SettingsStore::Current() == settings.get()) engine::SettingsStore::SetCurrent(nullptr);
  }
  settings.reset();
}

// False can come at several points and leaves the members built so far in place; the destructor
// copes with that because it tests the pointers it follows, and resetting an empty one does
// nothing.
bool GameRuntime::Boot(std::ostream& err) {
  using engine::Application;
  if (!options.dataFolder.empty()) Application::SetDataFolder(options.dataFolder);
  if (!Application::EnsureDataFolder()) {
    err << "critlets: the data folder " << Application::DataFolder()
        << " cannot be made or written; the game keeps the player's progress there. Give it back to this user"
           " (or choose another folder with --data-dir)\n";
    return false;
  }
  Application::SetInternetReachable(!options.offline);
  StartClock(options);
  const fs::path data = Application::DataFolder();
  settings = std::make_unique<engine::SettingsStore>((data / engine::SettingsStore::FileName).string());
  if (!settings->IsPersistent()) {
    // Playing on would lose everything this run does: the player's stored progress is left as it is.
    err << "critlets: " << settings->GetPath() << " "
        << (settings->Access() == engine::SettingsAccess::Newer ? "" : "cannot be written: ") << settings->Problem()
        << ". The progress in it is untouched; "
        << (settings->Access() == engine::SettingsAccess::Newer
                ? "play it with the newer version"
                : "make the file and its folder writable for this user again")
        << ", or choose another folder with --data-dir\n";
    // Dropped so that the destructor finds no store and skips its checkpoint.
    settings.reset();
    return false;
  }
  engine::SettingsStore::SetCurrent(settings.get());
  analytics = std::make_unique<services::LocalAnalytics>(data / "analytics.db");
  services::Services::SetEvents(analytics.get());
  services::Services::SetDesign(analytics.get());
  services::Services::SetKeys(services::ServiceKeys::FromEnvironment());
  ads = std::make_unique<services::LocalAdNetwork>(options.ads, options.seed, [] { return Application::InternetReachable(); },
                                                   options.adsCompleteThemselves);
  attribution = std::make_unique<services::LocalAttribution>();
  social = std::make_unique<services::LocalSocial>();
  services::Services::SetAds(ads.get());
  services::Services::SetAttribution(attribution.get());
  services::Services::SetSocial(social.get());
  if (options.makeHaptics) haptics = options.makeHaptics();
  // Covers a missing factory and one that returned null, so GetHaptics has an object to hand out.
  if (!haptics) haptics = std::make_unique<services::LocalHaptics>();
  services::Services::SetHaptics(haptics.get());

  critlets::CoinLedger::SetCurrent(ledger.get());
  RegisterTypesOnce();
  engine::EngineOptions engineOptions;
  engineOptions.seed = options.seed;
  engineOptions.fixedDeltaTime = options.fixedDeltaTime;
  engineOptions.fixedStep = options.fixedStep;
  engineOptions.screenWidth = options.screenWidth;
  engineOptions.screenHeight = options.screenHeight;
  engine = std::make_unique<engine::Engine>(engineOptions);
  engine::InstallEngineServices(*engine, options.makeAudio ? options.makeAudio() : nullptr);
  engine->AddSystem(std::make_unique<AdNetworkTicker>(*ads));
  if (options.fixedStep) engine->AddSystem(std::make_unique<FrameClock>());
  // Reads the engine through this at the time of the call, so the destructor takes the clock away
  // before it resets the engine.
  analytics->SetPlayClock([this] { return engine->GetTime().GetNow(); });

  content = std::make_unique<engine::ContentLibrary>(*engine);
  const fs::path folder = options.contentFolder.empty() ? fs::path("content") : options.contentFolder;
  content->Load(folder);
  content->CheckScenes(critlets::CheckScene);
  content->Check(critlets::CheckContent);
  if (!content->Errors().empty()) {
    for (const engine::ContentError& error : content->Errors()) err << error.ToString() << '\n';
    err << "critlets: the content in " << folder.generic_string() << " has " << content->Errors().size()
        << " mistake(s); the game cannot start\n";
    return false;
  }
  if (content->SceneCount() == 0) {
    err << "critlets: the build list in " << folder.generic_string() << " names no scene\n";
    return false;
  }
  // Made current only after the checks have passed; a refused library stays private to this
  // runtime.
  engine::ContentLibrary::SetCurrent(content.get());
  return true;
}

void GameRuntime::StartGame() {
  engine::ContentErrors errors;
  engine->LoadSceneNow(content->SceneName(0), 0, [&](engine::Scene& scene) { content->BuildScene(0, scene, errors); });
}

bool GameRuntime::StartEditing(const std::string& scene, std::ostream& err) {
  int index = content->SceneIndex(scene);
  // Names go first, so digits are read as a build index only when no scene bears them as its name.
  // The test for an empty name is needed because all_of is true for an empty range.
  if (index < 0 && !scene.empty() && std::all_of(scene.begin(), scene.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    // Five digits at most, 99999, fit an int, so std::stoi cannot overflow; a longer number
    // becomes -1 and is refused below.
    index = scene.size() < 6 ? std::stoi(scene) : -1;
  }
  if (index < 0 || index >= content->SceneCount()) {
    err << "critlets: no level scene \"" << scene << "\" in the build; the scenes are:";
    for (int i = 0; i < content->SceneCount(); ++i) err << ' ' << i << ' ' << content->SceneName(i) << (i + 1 < content->SceneCount() ? "," : "");
    err << '\n';
    return false;
  }
  engine::ContentErrors errors;
  std::string problem;
  bool built = false;
  // The scene runs under the tools' scene name but keeps the level's build index. The callback
  // sets built, which stays false if it is not run.
  engine->LoadSceneNow(critlets::UnlockingZone::kSetupSceneName, index, [&](engine::Scene& editing) {
    built = critlets::LayoutEditor::BuildScene(*content, index, editing, errors, problem);
  });
  for (const engine::ContentError& error : errors) err << error.ToString() << '\n';
  if (!built) {
    err << "critlets: cannot edit " << content->SceneName(index) << ": " << problem << '\n';
    return false;
  }
  // A scene that was built but brought content errors also returns false, with the errors already
  // printed.
  return errors.empty();
}

void GameRuntime::Pause(bool paused) {
  // The components hear of the pause first, so what they store in answer is in the checkpoint. A
  // resume flushes nothing.
  engine->Pause(paused);
  if (paused) {
    settings->Checkpoint();
    analytics->SendNow();
  }
}

// As with a pause, the engine goes first, so that what the quit handlers record is still sent and
// folded. The members remain until the destructor and can be read afterwards.
void GameRuntime::Quit() {
  engine->Quit();
  analytics->SendNow();
  settings->Checkpoint();
}

}  // namespace app
