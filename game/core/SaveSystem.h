// The save file "/saves.sv" in the data folder: the unlocking costs of the level being played.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/core/GameNamespace.h"
#include "game/core/SaveData.h"

namespace critlets {

class SaveSystem {
 public:
  static constexpr const char* FileName = "saves.sv";

  /// The file's place: "/saves.sv" under the application's data folder.
  [[nodiscard]] static std::filesystem::path FilePath();
  /// Writes both arrays; does nothing when either is missing. Written to a temporary file, flushed
  /// and renamed over the old one, so a crash never leaves half a file.
  static void Save(const std::vector<int>* unlockingResourcesCosts, const std::vector<int>* playerResourcesCounts);
  /// Sets SaveData's global arrays from the file, or to none when there is none. A file that cannot
  /// be read counts as none: it is moved aside to "saves.sv.bad" (the next pause would overwrite the
  /// evidence) and a warning is logged.
  static void Load();
  /// Changes nothing (the file is removed by DeleteFile when a level is finished).
  static void Delete();
  /// Removes the file if it exists.
  static void DeleteFile();

  /// Writes a record to any path the same safe way; false when it could not be written.
  static bool WriteFile(const std::filesystem::path& path, const SaveData& data);
  /// Reads a record from any path; none (and the reason) when it cannot be read.
  [[nodiscard]] static std::optional<SaveData> ReadFile(const std::filesystem::path& path, std::string* error);
};

}  // namespace critlets
