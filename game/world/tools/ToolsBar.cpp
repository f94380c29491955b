/*
 * Start and Update both pick a tool through ChangeTool, which unselects the others before
 * selecting the pick.
 */
#include "game/world/tools/ToolsBar.h"

#include "engine/core/Fields.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "game/world/tools/Tool.h"

namespace critlets {

void ToolsBar::Declare(Fields<ToolsBar>& f) { f.Add("_tools", &ToolsBar::_tools); }

void ToolsBar::Start() {
  if (!_tools.empty()) ChangeTool(_tools.front().Get());
}

void ToolsBar::Update() {
  const UiSystem* ui = UiSystem::Current();
  if (ui && ui->GetFocusedInputField()) return;  // digits typed into a field are not tool keys
  for (std::size_t i = 0; i < _tools.size() && i < 9; ++i) {
    // Counts on Key listing the digits in sequence from Alpha1: index 2 gives Alpha1 + 2, the key
    // of the third tool.
    if (Input::GetKeyDown(static_cast<Key>(static_cast<int>(Key::Alpha1) + static_cast<int>(i)))) ChangeTool(_tools[i].Get());
  }
}

void ToolsBar::ChangeTool(Tool* selectedTool) {
  if (!selectedTool) return;
  for (const Ref<Tool>& entry : _tools) {
    Tool* tool = entry.Get();
    // Empty references are skipped, and the pick never gets an unselect first.
    if (tool && tool != selectedTool) tool->SetUnselected();
  }
  selectedTool->SetSelected();
}

}  // namespace critlets
