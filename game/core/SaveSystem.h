// The save file "/saves.sv" in the data folder: the unlocking costs of the level being played.
#pragma once

#include <filesystem>

#include "game/core/GameNamespace.h"

namespace critlets {

class SaveSystem {
 public:
  static constexpr const char* FileName = "saves.sv";

  /// The file's place: "/saves.sv" under the application's data folder.
  [[nodiscard]] static std::filesystem::path FilePath();
  /// Removes the file if it exists (the level is finished).
  static void DeleteFile();
  // TODO(#6): Save and Load of the SaveData record.
};

}  // namespace critlets
