// Keeps the unlocking costs of the level being played in the save file across pauses and quits.
#pragma once

#include "game/core/Singleton.h"

namespace critlets {

class SaveManager final : public Singleton<SaveManager> {
 public:
  static constexpr const char* TypeName = "SaveManager";

  // TODO(#6): the save file, restoring and raising the costs.
  /// Restores the unlocking costs at scene start.
  void StartData();
};

}  // namespace critlets
