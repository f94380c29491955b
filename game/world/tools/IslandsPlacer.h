// The island tool: a press on open water places the chosen island with its unlocking zone; a press on
// something placed takes it; held islands snap to whole units and turn with Q and E.
#pragma once

#include "game/world/tools/CatalogueTool.h"

namespace critlets {

class IslandsPlacer final : public CatalogueTool {
 public:
  static constexpr const char* TypeName = "IslandsPlacer";
  static void Declare(Fields<IslandsPlacer>& f);
  IslandsPlacer();

  void Update() override;

  /// The island dropdown's handler.
  void ChangeIsland() { ChangeEntry(); }

  Template _unlockingZoneTemplate;  // the zone each new island comes with

 private:
  /// A new island under the pointer: the chosen template, its zone on top of it, its collider and its
  /// number (one more than the islands before it).
  void PlaceIsland();
};

}  // namespace critlets
