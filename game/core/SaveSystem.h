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
  /// Writes both arrays; does nothing when either is missing. Written to a temporary file and renamed
  /// over the old one, so a killed process never leaves half a file; `toDisk` also syncs the file and
  /// its folder, so that a power cut keeps it too (pause and quit; a frame's write need only outlive
  /// the process). Returns false when it could not be written (the previous file is kept).
  static bool Save(const std::vector<int>* unlockingResourcesCosts, const std::vector<int>* playerResourcesCounts,
                   bool toDisk = true);
  /// The write at the end of a frame: while the file keeps its length (the same scene), the record
  /// goes over it in place in one write call, which a killed process cannot leave half done; else
  /// as Save without the sync. A few microseconds instead of a new file each time.
  static bool Overwrite(const std::vector<int>& unlockingResourcesCosts, const std::vector<int>& playerResourcesCounts);
  /// Sets SaveData's global arrays from the file, or to none when there is none. A file that cannot
  /// be read counts as none: it is kept aside (KeepAside) and a warning is logged.
  static void Load();
  /// Moves the file to a name of its own ("saves.sv.bad-20261223-101500"), so that the next save
  /// cannot overwrite the evidence, and logs why.
  static void KeepAside(const std::string& why);
  /// Changes nothing (the file is removed by DeleteFile when a level is finished).
  static void Delete();
  /// Removes the file if it exists.
  static void DeleteFile();

  /// Writes a record to any path the same safe way; false when it could not be written.
  static bool WriteFile(const std::filesystem::path& path, const SaveData& data, bool toDisk = true);
  /// Reads a record from any path; none (and the reason) when it cannot be read.
  [[nodiscard]] static std::optional<SaveData> ReadFile(const std::filesystem::path& path, std::string* error);
};

}  // namespace critlets
