// The cursor tool: takes what is placed and moves it (islands in whole units on the ground, anything
// else over the surfaces under the pointer), turns it with Q and E, removes it with Delete; a double
// press of the secondary button opens the island's price panel at the pointer.
#pragma once

#include "engine/core/Ref.h"
#include "game/world/tools/Tool.h"

namespace critlets {

class IslandMenu;

class Cursor final : public Tool {
 public:
  static constexpr const char* TypeName = "Cursor";
  static void Declare(Fields<Cursor>& f);
  static constexpr float kDoubleClickSeconds = 0.25f;

  void Update() override;

  /// The island under the pointer in the price panel, which opens (refreshed) where the pointer is.
  void OpenIslandMenu();

  Ref<IslandMenu> _islandMenu;   // the price panel
  Ref<GameObject> _selectedObject;  // what is being dragged
  bool _isSelectedIsland = false;   // what is dragged is an island
  float _timer = 0;                 // seconds left for a second secondary press to count as a double one
};

}  // namespace critlets
