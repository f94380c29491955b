// Keeps the unlocking costs of the level being played in the save file across pauses, quits and kills.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/core/Singleton.h"

namespace critlets {

class PlayerResource;
class UnlockingResource;

/// The file is written at the end of every frame in which a cost changed (before the coin balance
/// is stored, see PlayerResource::StoreBalance), and synced to disk at pause and quit.
class SaveManager final : public Singleton<SaveManager> {
 public:
  static constexpr const char* TypeName = "SaveManager";

  void LateUpdate() override { SaveIfChanged(); }
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  /// At scene start (from the coordinator's set-up, before any start step): the costs of the
  /// price slots come from the save file when it belongs to this level and has one cost for every
  /// slot, else they are the scene's raised by the difficulty (and a file that does not fit is kept aside).
  void StartData();
  /// Writes every slot's cost and every counter's count, synced to disk.
  void Save();
  /// Changes nothing.
  void DeleteData();
  /// A slot's cost changed: the file follows at the end of the frame.
  void CostChanged() { costsChanged = true; }
  /// Writes the file now if a cost changed since the last write.
  void SaveIfChanged();

  std::vector<Ref<UnlockingResource>> _unlockingResources;  // every price slot, in scene-search order
  std::vector<Ref<PlayerResource>> _playerResources;        // every counter, in scene-search order

 private:
  [[nodiscard]] bool Fits(const std::vector<int>& stored) const;
  void Write(bool toDisk);

  std::vector<int> lastCosts;   // each slot's cost when last seen: a removed slot keeps its place with it
  std::vector<int> lastCounts;  // the same for the counters
  bool costsChanged = false;    // the file is behind the slots
};

}  // namespace critlets
