// The layout tools' bar: one button per mouse tool, exactly one tool at work. Keys 1 to 9 choose the
// tools in their order.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace critlets {

class Tool;

class ToolsBar final : public Component {
 public:
  static constexpr const char* TypeName = "ToolsBar";
  static void Declare(Fields<ToolsBar>& f);

  /// The first tool is the one at work.
  void Start() override;
  void Update() override;

  /// The given tool is selected and every other one of the bar unselected.
  void ChangeTool(Tool* selectedTool);

  std::vector<Ref<Tool>> _tools;  // the mouse tools below the bar, in button order
};

}  // namespace critlets
