// Engine log: "SUBSYSTEM: message" lines to stderr, plus a stream that listeners can join.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogType { Log, Warning, Error, Assert, Exception };

/// Name of a log type as it is shown and forwarded ("Log", "Warning", ...).
[[nodiscard]] const char* LogTypeName(LogType type);

class Log {
 public:
  using Listener = std::function<void(const std::string& message, const std::string& stackTrace, LogType type)>;

  static void Info(std::string_view subsystem, std::string_view message);
  static void Warning(std::string_view subsystem, std::string_view message);
  static void Error(std::string_view subsystem, std::string_view message);
  static void Write(LogType type, std::string_view subsystem, std::string_view message);

  /// Logs only the first time a key is seen (per process); for failed preconditions inside frames.
  static void WarningOnce(std::string_view key, std::string_view subsystem, std::string_view message);

  /// Joins the log stream; returns an id for RemoveListener. Listeners may join or leave while a line is sent.
  static int AddListener(Listener listener);
  static void RemoveListener(int id);

  /// Lines below this type are not printed (listeners still receive them). Default: Log.
  static void SetPrintLevel(LogType lowest);

  /// A value that must never appear in the log (a service key): every line has it replaced by
  /// "[secret]" before it is printed or sent to a listener. Values shorter than 4 characters are ignored.
  static void RegisterSecret(std::string value);
  static void ClearSecrets();
};

}  // namespace engine
