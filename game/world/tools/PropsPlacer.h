// The prop tool: a press places the chosen prop, which rests on whatever surface is under the pointer
// (and becomes part of it) until it is let go; Q and E turn it.
#pragma once

#include "game/world/tools/CatalogueTool.h"

namespace critlets {

class PropsPlacer final : public CatalogueTool {
 public:
  static constexpr const char* TypeName = "PropsPlacer";
  static void Declare(Fields<PropsPlacer>& f);
  PropsPlacer();

  void Update() override;

  /// The prop dropdown's handler.
  void ChangeProp() { ChangeEntry(); }
};

}  // namespace critlets
