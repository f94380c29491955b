// Keeps the unlocking costs of the level being played in the save file across pauses and quits.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/core/Singleton.h"

namespace critlets {

class PlayerResource;
class UnlockingResource;

class SaveManager final : public Singleton<SaveManager> {
 public:
  static constexpr const char* TypeName = "SaveManager";

  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  /// At scene start (from the coordinator's set-up, before any start step): the costs of the
  /// price slots come from the save file, or are the scene's raised by the difficulty.
  void StartData();
  /// Writes every slot's cost and every counter's count.
  void Save();
  /// Changes nothing.
  void DeleteData();

  std::vector<Ref<UnlockingResource>> _unlockingResources;  // every price slot, in scene-search order
  std::vector<Ref<PlayerResource>> _playerResources;        // every counter, in scene-search order
};

}  // namespace critlets
