/*
 * Builds the developer window afresh each frame from live engine state. The draw entry point
 * updates the averaged frame time, then lays out timing, the object tree, the selected object's
 * fields, the stored settings and the view switches in one window. A click in the tree sets the
 * shared selection, which the inspector reads later in the same frame, so the tree has to be drawn
 * first. Component fields arrive as JSON and pass through a formatter into two-column rows. Of
 * what it is handed, only the world drawing options are written to.
 */
#include "app/desktop/DeveloperOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/vec3.hpp>
#include <imgui.h>
#include <nlohmann/json.hpp>
#include <string>

#include "app/desktop/WorldRenderer.h"
#include "engine/content/ValueWriter.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/settings/SettingsStore.h"

namespace app {

namespace {

/// Field values as content writes them, with floats cut to what a person reads (0.4, not 0.4000000059).
std::string Shown(const nlohmann::ordered_json& value) {
  // Taken out raw, since dump() would add quotes and escapes.
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_float()) {
    const double number = value.get<double>();
    char buffer[32];
    // Four significant digits: 0.4000000059 becomes 0.4 and 123456 becomes 1.235e+05. Anything
    // closer to zero than 0.00005 prints as 0, which also hides a negative zero.
    std::snprintf(buffer, sizeof buffer, "%.4g", std::fabs(number) < 5e-5 ? 0.0 : number);
    return buffer;
  }
  if (value.is_array()) {
    std::string text = "[";
    for (std::size_t i = 0; i < value.size(); ++i) text += (i ? ", " : "") + Shown(value[i]);
    return text + "]";
  }
  if (value.is_object()) {
    std::string text = "{";
    bool first = true;
    // An ordered_json keeps insertion order, so members appear in the order they were written
    // rather than alphabetically.
    for (const auto& [key, item] : value.items()) {
      text += (first ? "" : ", ") + key + ": " + Shown(item);
      first = false;
    }
    return text + "}";
  }
  // What remains is integers, booleans and null, whose JSON text already reads well.
  return value.dump();
}

std::string Vector(const glm::vec3& v) {
  char buffer[96];
  // Very large coordinates can need more than 96 characters in fixed notation; snprintf then cuts
  // the text instead of writing past the buffer.
  std::snprintf(buffer, sizeof buffer, "%.2f, %.2f, %.2f", static_cast<double>(v.x), static_cast<double>(v.y),
                static_cast<double>(v.z));
  return buffer;
}

// Needs an open table with two columns. The value goes through "%s" so that a percent sign in
// content is printed, not read as a format.
void Row(const char* name, const std::string& value) {
  ImGui::TableNextRow();
  ImGui::TableSetColumnIndex(0);
  ImGui::TextUnformatted(name);
  ImGui::TableSetColumnIndex(1);
  ImGui::TextWrapped("%s", value.c_str());
}

}  // namespace

void DeveloperOverlay::Draw(engine::Engine& engine, const OverlayFrame& frame, WorldDrawOptions& world) {
  // Runs even while the window is hidden, so the average is current when it opens. The first
  // measurement is taken as it is; later ones move the average by 5 % of the difference: from
  // 0.016 s, a frame of 0.036 s gives 0.017 s.
  smoothedFrame = smoothedFrame <= 0 ? frame.frameSeconds : smoothedFrame + (frame.frameSeconds - smoothedFrame) * 0.05f;
  if (!visible) return;
  // Opening on the player shows the fields one looks at most without a click.
  if (!selected.WasSet()) selected = engine::Ref<engine::GameObject>(engine::GameObject::FindWithTag("Player"));
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
  // Applies only while ImGui has no stored size for the window, so a size chosen by hand stays. On
  // a display 400 wide the window gets 384, leaving 8 on either side.
  ImGui::SetNextWindowSize(ImVec2(std::min(440.0f, display.x - 16), display.y * 0.75f), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowBgAlpha(0.9f);
  // False means collapsed or fully clipped; ImGui wants End() in that case too.
  if (!ImGui::Begin("Developer (F1)")) {
    ImGui::End();
    return;
  }
  const double milliseconds = static_cast<double>(smoothedFrame) * 1000.0;
  ImGui::Text("Frame %.1f ms (%.0f fps)%s", milliseconds, milliseconds > 0 ? 1000.0 / milliseconds : 0.0,
              frame.paused ? "  paused" : "");
  ImGui::Text("Frame #%llu, game time %.1f s", static_cast<unsigned long long>(engine.GetTime().GetFrameCount()),
              engine.GetTime().GetNow());
  ImGui::Text("Objects %zu, shapes %d (%d faces), widgets %d", engine.ObjectCount(), frame.shapes, frame.faces,
              frame.graphics);

  if (ImGui::CollapsingHeader("Objects", ImGuiTreeNodeFlags_DefaultOpen)) {
    // Takes 35 % of the height left and scrolls by itself, so a long tree can't push the inspector
    // out of reach. EndChild() must follow whatever BeginChild() returns.
    ImGui::BeginChild("tree", ImVec2(0, ImGui::GetContentRegionAvail().y * 0.35f), true);
    for (engine::Scene* scene : {&engine.GetActiveScene(), &engine.GetPersistentScene()}) {
      const std::vector<engine::GameObject*> roots = scene->RootObjects();
      if (roots.empty()) continue;
      const std::string title = scene == &engine.GetActiveScene() ? "Scene " + scene->GetName() : "Kept across scenes";
      if (ImGui::TreeNodeEx(title.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
        for (engine::GameObject* root : roots) DrawTree(*root);
        ImGui::TreePop();
      }
    }
    ImGui::EndChild();
  }
  // Without an object behind the reference the section is left out.
  if (engine::GameObject* object = selected.Get()) {
    if (ImGui::CollapsingHeader("Selected", ImGuiTreeNodeFlags_DefaultOpen)) DrawInspector(*object);
  }
  DrawSettings();
  DrawViewSwitches(world);
  ImGui::End();
}

// Draws one row and recurses into the children; a destroyed object hides its whole subtree.
void DeveloperOverlay::DrawTree(engine::GameObject& object) {
  if (object.IsDestroyed()) return;
  const std::vector<engine::Transform*>& children = object.GetTransform().Children();
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
  // A leaf pushes nothing on ImGui's tree stack, so it must not be popped; the children check
  // before TreePop() below matches this flag.
  if (children.empty()) flags |= ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen;
  if (selected.Get() == &object) flags |= ImGuiTreeNodeFlags_Selected;
  const bool inactive = !object.ActiveInHierarchy();
  // Covers this row alone: the colour is popped before the children are drawn, and each of them
  // decides for itself.
  if (inactive) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
  // The address serves as the ID, so siblings with the same name open and close separately.
  const bool open = ImGui::TreeNodeEx(static_cast<void*>(&object), flags, "%s", object.GetName().c_str());
  if (inactive) ImGui::PopStyleColor();
  // Refers to the row just submitted, so it has to come before the children. A click on the arrow
  // only folds or unfolds and leaves the selection alone.
  if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected = engine::Ref<engine::GameObject>(&object);
  if (open && !children.empty()) {
    for (engine::Transform* child : children) {
      if (!child->IsDestroyed()) DrawTree(child->GetGameObject());
    }
    ImGui::TreePop();
  }
}

void DeveloperOverlay::DrawInspector(engine::GameObject& object) const {
  constexpr ImGuiTableFlags kTable = ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV | ImGuiTableFlags_Resizable;
  if (ImGui::BeginTable("object", 2, kTable)) {
    Row("name", object.GetName());
    Row("path", object.GetPath());
    Row("tag", object.GetTag());
    const std::string_view layer = engine::LayerMask::LayerToName(object.GetLayer());
    Row("layer", std::to_string(object.GetLayer()) + (layer.empty() ? "" : " " + std::string(layer)));
    // Tells an object switched off itself from one that is on but sits below an inactive parent.
    Row("active", object.ActiveSelf() ? (object.ActiveInHierarchy() ? "yes" : "yes (a parent is not)") : "no");
    Row("world position", Vector(object.GetTransform().GetPosition()));
    if (!object.GetContentPath().empty()) Row("content", object.GetContentPath());
    ImGui::EndTable();
  }
  for (const auto& component : object.Components()) {
    if (component->IsDestroyed()) continue;
    const engine::ComponentType& type = component->Type();
    // Keeps two components of the same type apart, as their titles and table names would otherwise
    // give equal IDs.
    ImGui::PushID(component.get());
    const std::string title = type.name + (component->IsEnabled() ? "" : " (off)");
    if (ImGui::TreeNodeEx(title.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
      // The fields are read anew each frame into a JSON copy, so the values are live but can't be
      // edited here. toOwner turns the component pointer into the one the field descriptions work
      // on.
      const nlohmann::ordered_json fields = engine::WriteFields(type.fields, type.toOwner(component.get()));
      // EndTable() may be called only when BeginTable() returned true.
      if (!fields.empty() && ImGui::BeginTable("fields", 2, kTable)) {
        for (const auto& [name, value] : fields.items()) Row(name.c_str(), Shown(value));
        ImGui::EndTable();
      }
      ImGui::TreePop();
    }
    ImGui::PopID();
  }
}

void DeveloperOverlay::DrawSettings() {
  const engine::SettingsStore& store = engine::SettingsStore::Current();
  const std::vector<std::string> keys = store.Keys();
  // ImGui takes the ID from "###settings" alone, so the header stays open when the count in its
  // title changes.
  const std::string title = "Stored settings (" + std::to_string(keys.size()) + ")###settings";
  if (!ImGui::CollapsingHeader(title.c_str())) return;
  if (!ImGui::BeginTable("settings", 2, ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV | ImGuiTableFlags_Resizable)) return;
  for (const std::string& key : keys) {
    const bool isInt = store.KindOf(key) == engine::SettingKind::Int;
    // Strings get quotes, so a stored text "5" can be told from the number 5.
    Row(key.c_str(), isInt ? std::to_string(store.GetInt(key)) : "\"" + store.GetString(key) + "\"");
  }
  ImGui::EndTable();
}

// The checkboxes write straight into the caller's options.
void DeveloperOverlay::DrawViewSwitches(WorldDrawOptions& world) {
  if (!ImGui::CollapsingHeader("View")) return;
  ImGui::Checkbox("Stand-ins for objects without a Look", &world.standIns);
  ImGui::Checkbox("Trigger volumes", &world.triggers);
  ImGui::Checkbox("Debug lines", &world.debugLines);
  ImGui::TextUnformatted("Layers drawn:");
  for (int layer = 0; layer < 32; ++layer) {
    const std::string_view name = engine::LayerMask::LayerToName(layer);
    // Layers without a name get no switch, and their bits in the mask stay as they were.
    if (name.empty()) continue;
    bool shown = (world.layerMask & engine::LayerMask::Bit(layer)) != 0;
    const std::string label = std::to_string(layer) + " " + std::string(name);
    if (ImGui::Checkbox(label.c_str(), &shown)) {
      // Runs only on the frame of a click and changes this layer's bit, leaving the others.
      world.layerMask = shown ? world.layerMask | engine::LayerMask::Bit(layer) : world.layerMask & ~engine::LayerMask::Bit(layer);
    }
  }
}

}  // namespace app
