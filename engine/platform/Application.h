// The running application as the game sees it: data folder, reachability, device facts, requests to the OS.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Process-wide application state behind static calls. The front end fills it from the command line
/// (--data-dir, --offline) and plugs in what the desktop provides (the URL opener); headless runs and
/// tests keep the defaults, which only record the requests. Game thread only.
class Application {
 public:
  /// Opens a web address for the player; returns whether the platform took it.
  using UrlOpener = std::function<bool(const std::string& url)>;

  static constexpr int DefaultSystemMemoryMB = 4096;  // a mid-range phone

  /// The folder everything the game writes goes into: the one set with SetDataFolder, else
  /// $XDG_DATA_HOME/critlets (when absolute), else ~/.local/share/critlets.
  [[nodiscard]] static const std::string& DataFolder();
  [[nodiscard]] static bool InternetReachable();
  [[nodiscard]] static int SystemMemoryMB();
  /// Frames per second asked for; 0 or less leaves the platform's default.
  [[nodiscard]] static int TargetFrameRate();
  [[nodiscard]] static bool ScreenSleepNever();
  /// A development build (CMake's CRITLETS_DEVELOPMENT, on unless the build type is Release): the test
  /// aids show only there.
  [[nodiscard]] static bool IsDevelopmentBuild();
  /// Every address handed to the opener, in order.
  [[nodiscard]] static const std::vector<std::string>& OpenedURLs();

  /// Empty returns to the default resolution.
  static void SetDataFolder(std::string folder);
  /// Creates the data folder and its missing parents with mode 0700. Returns false, with the reason
  /// logged, when it cannot exist as a writable folder.
  static bool EnsureDataFolder();
  /// Creates `folder` and its missing parents with mode 0700; an existing folder keeps its mode.
  static bool EnsureFolder(const std::string& folder);
  static void SetInternetReachable(bool reachable);
  static void SetSystemMemoryMB(int megabytes);
  static void SetTargetFrameRate(int framesPerSecond);
  static void SetScreenSleepNever(bool never);
  /// For tests: behave as a development build or as a release build.
  static void SetDevelopmentBuild(bool development);
  /// Only https:// addresses are opened; anything else is refused with a log line and returns false.
  /// The address goes to the opener (none: recorded only) and into OpenedURLs.
  static bool OpenURL(std::string_view url);
  /// Null keeps recording only.
  static void SetUrlOpener(UrlOpener opener);
  /// Back to the defaults (for tests).
  static void Reset();
};

}  // namespace engine
