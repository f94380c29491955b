// Engine log: "SUBSYSTEM: message" lines to stderr, plus a stream that listeners can join.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class LogType { Log, Warning, Error, Assert, Exception };

/// Name of a log type as it is shown and forwarded ("Log", "Warning", ...).
[[nodiscard]] const char* LogTypeName(LogType type);

/// How much goes to standard error: each level prints its own lines and those of the levels before it.
enum class LogLevel { Quiet, Error, Warning, Info, Debug };

/// "quiet", "error", "warning", "info" or "debug"; empty for any other name.
[[nodiscard]] std::optional<LogLevel> LogLevelFromName(std::string_view name);

class Log {
 public:
  using Listener = std::function<void(const std::string& message, const std::string& stackTrace, LogType type)>;

  static void Info(std::string_view subsystem, std::string_view message);
  static void Warning(std::string_view subsystem, std::string_view message);
  static void Error(std::string_view subsystem, std::string_view message);
  /// A line of the inner workings (the ad client's calls): printed at LogLevel::Debug only,
  /// sent to listeners as a Log line like any other.
  static void Debug(std::string_view subsystem, std::string_view message);
  static void Write(LogType type, std::string_view subsystem, std::string_view message);

  /// Logs only the first time a key is seen (per process); for failed preconditions inside frames.
  static void WarningOnce(std::string_view key, std::string_view subsystem, std::string_view message);

  /// Joins the log stream; returns an id for RemoveListener. Listeners may join or leave while a line is sent.
  static int AddListener(Listener listener);
  static void RemoveListener(int id);

  /// What is printed (listeners receive every line whatever the level). Default: Info.
  static void SetLevel(LogLevel level);

  /// A value that must never appear in the log (a service key): every line has it replaced by
  /// "[secret]" before it is printed or sent to a listener. Values shorter than 4 characters are ignored.
  static void RegisterSecret(std::string value);
  static void ClearSecrets();
};

}  // namespace engine
