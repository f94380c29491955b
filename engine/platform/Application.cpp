/*
 * Keeps the process-wide settings and requests of the running game in one state object, and works
 * out and creates the folder for its data. The static calls read or write that object without any
 * locking. A folder set explicitly wins over the environment, which is consulted afresh at each
 * lookup. Web addresses pass a check before they are recorded and given to the opener, if one is
 * set.
 */
#include "engine/platform/Application.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr const char* kLog = "PLATFORM";
constexpr const char* kFolderName = "critlets";
constexpr mode_t kFolderMode = 0700;  // the player's progress is nobody else's business
#ifdef CRITLETS_DEVELOPMENT_BUILD
constexpr bool kDevelopmentBuild = true;
#else
constexpr bool kDevelopmentBuild = false;
#endif

struct ApplicationState {
  std::string dataFolder;                     // from --data-dir; empty: the default resolution
  bool internetReachable = true;              // --offline turns it off
  int systemMemoryMB = Application::DefaultSystemMemoryMB;
  int targetFrameRate = -1;                   // -1: the platform's default
  bool screenSleepNever = false;              // the game asks for it at scene set-up
  bool developmentBuild = kDevelopmentBuild;  // tests may pretend otherwise
  std::vector<std::string> openedURLs;        // in order
  Application::UrlOpener opener;              // null: record only
};

// Built on first use, so calls made during the start-up of other static objects find it ready.
ApplicationState& State() {
  static ApplicationState state;
  return state;
}

// Stops at one character, so the root folder "/" survives and an empty path stays empty.
std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// Uses HOME when it is set and not empty, else the user's entry in the password database; returns
// an empty string when neither gives a folder.
std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf returns -1 when the system names no limit; 16384 bytes are used then.
  std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
  passwd entry{};
  passwd* found = nullptr;
  // A return of 0 with found still null means that the user has no entry. The strings of the entry
  // live in buffer, so pw_dir is copied into the returned string before the buffer goes.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
      *found->pw_dir) {
    return found->pw_dir;
  }
  return {};
}

bool IsHttpsAddress(std::string_view url) {
  constexpr std::string_view scheme = "https://";
  // The bare scheme is refused here, which also keeps the indexing below within the text.
  if (url.size() <= scheme.size()) return false;
  for (std::size_t i = 0; i < scheme.size(); ++i) {
    const char c = url[i];
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != scheme[i]) return false;
  }
  if (url[scheme.size()] == '/') return false;  // no host
  // An opener may hand the address to a shell or a browser: no spaces or control characters.
  for (const char c : url) {
    // Where char is signed, bytes from 0x80 up would be negative and fail the test below; as
    // unsigned values they pass.
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7f) return false;
  }
  return true;
}

bool MakeFolder(const std::string& folder) {
  // EEXIST counts as success, for instance when another process made the folder after the caller
  // looked. Returning here also leaves the mode of an existing folder alone.
  if (mkdir(folder.c_str(), kFolderMode) != 0) return errno == EEXIST;
  // mkdir's mode passes through the umask; the folder gets exactly 0700 whatever the umask is.
  return chmod(folder.c_str(), kFolderMode) == 0;
}

}  // namespace

// The reference points at shared storage that a later call or SetDataFolder may overwrite; copy
// the string to keep it.
const std::string& Application::DataFolder() {
  const ApplicationState& state = State();
  if (!state.dataFolder.empty()) return state.dataFolder;
  // Worked out again at each call (the environment may change), into one kept string.
  static std::string found;
  // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
    found = WithoutTrailingSlashes(xdg) + "/" + kFolderName;
    return found;
  }
  const std::string home = HomeFolder();
  if (!home.empty()) {
    found = WithoutTrailingSlashes(home) + "/.local/share/" + kFolderName;
    return found;
  }
  Log::WarningOnce("platform-no-home", kLog, "[Application] no home folder is known; data goes to ./critlets-data");
  // A relative path, so it depends on the working directory of the process.
  found = "critlets-data";
  return found;
}

bool Application::InternetReachable() { return State().internetReachable; }
int Application::SystemMemoryMB() { return State().systemMemoryMB; }
int Application::TargetFrameRate() { return State().targetFrameRate; }
bool Application::ScreenSleepNever() { return State().screenSleepNever; }
bool Application::IsDevelopmentBuild() { return State().developmentBuild; }
const std::vector<std::string>& Application::OpenedURLs() { return State().openedURLs; }

void Application::SetDataFolder(std::string folder) { State().dataFolder = WithoutTrailingSlashes(std::move(folder)); }

bool Application::EnsureDataFolder() { return EnsureFolder(DataFolder()); }

bool Application::EnsureFolder(const std::string& folder) {
  if (folder.empty()) {
    Log::Warning(kLog, "[Application] no data folder is set");
    return false;
  }
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0) {
    // Starting at 1 skips the leading slash of an absolute path. For "/a/b/c" the loop makes "/a"
    // and "/a/b" where they are missing, parents before children; the last folder follows after
    // the loop.
    for (std::size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1)) {
      const std::string parent = folder.substr(0, slash);
      if (stat(parent.c_str(), &info) == 0) continue;
      if (!MakeFolder(parent)) {
        Log::Warning(kLog, "[Application] cannot create " + parent + ": " + std::strerror(errno));
        return false;
      }
    }
    if (!MakeFolder(folder)) {
      Log::Warning(kLog, "[Application] cannot create the data folder " + folder + ": " + std::strerror(errno));
      return false;
    }
    return true;
  }
  if (!S_ISDIR(info.st_mode)) {
    Log::Warning(kLog, "[Application] the data folder " + folder + " exists but is not a folder");
    return false;
  }
  // Creating files in a folder takes both write and search permission, so both are asked for.
  if (access(folder.c_str(), W_OK | X_OK) != 0) {
    Log::Warning(kLog, "[Application] the data folder " + folder + " is not writable: " + std::strerror(errno));
    return false;
  }
  return true;
}

void Application::SetInternetReachable(bool reachable) { State().internetReachable = reachable; }
// Negative amounts are stored as 0.
void Application::SetSystemMemoryMB(int megabytes) { State().systemMemoryMB = megabytes > 0 ? megabytes : 0; }
void Application::SetTargetFrameRate(int framesPerSecond) { State().targetFrameRate = framesPerSecond; }
void Application::SetScreenSleepNever(bool never) { State().screenSleepNever = never; }
void Application::SetDevelopmentBuild(bool development) { State().developmentBuild = development; }

bool Application::OpenURL(std::string_view url) {
  const std::string address(url);
  if (!IsHttpsAddress(url)) {
    Log::WarningOnce("open-url:" + address, kLog,
                     "[Application] refused to open \"" + address + "\": only https:// addresses are opened");
    return false;
  }
  ApplicationState& state = State();
  // Recorded before the opener runs, so an address that the platform then fails to open is listed
  // as well.
  state.openedURLs.push_back(address);
  // Without an opener the request counts as successful.
  if (!state.opener) return true;
  const bool opened = state.opener(address);
  if (!opened) Log::WarningOnce("open-url-failed:" + address, kLog, "[Application] the platform could not open " + address);
  return opened;
}

void Application::SetUrlOpener(UrlOpener opener) { State().opener = std::move(opener); }

// Also drops the opener and the recorded addresses, and restores the build kind chosen at compile
// time.
void Application::Reset() { State() = ApplicationState{}; }

}  // namespace engine
