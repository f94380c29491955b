// Keeping a file the game cannot use: it moves to a name of its own beside it, never over another.
#pragma once

#include <string>

namespace engine {

class FileAside {
 public:
  /// "<file>.<label>-<UTC yyyymmdd-hhmmss>", then "-2", "-3"... until neither that name nor its
  /// -wal exists.
  [[nodiscard]] static std::string FreeName(const std::string& file, const std::string& label);
  /// Renames `file` to FreeName, and with `withLog` its -wal and -shm beside it, keeping the set
  /// openable together. Returns the new name, or empty (with `error`) when the file stayed put.
  static std::string Move(const std::string& file, const std::string& label, std::string& error, bool withLog = false);
};

}  // namespace engine
