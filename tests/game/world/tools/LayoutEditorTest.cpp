// The layout editor on the real content: a level opened, an island dragged a cell, a price typed into
// the panel, a prop placed, Ctrl+S; the file then loads, passes the content check and plays with the
// new layout. An untouched layout saves to the same bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/content/ContentLibrary.h"
#include "engine/content/SceneFile.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"
#include "game/core/GameManager.h"
#include "game/rewards/Chest.h"
#include "game/world/Island.h"
#include "game/world/UnlockingResource.h"
#include "game/world/UnlockingZone.h"
#include "game/world/tools/IslandMenu.h"
#include "game/world/tools/LayoutEditor.h"
#include "game/world/tools/Tool.h"
#include "tests/fixtures/GameTestContext.h"

namespace {

using namespace critlets;
namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::GameTestContext;

std::string Read(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

/// A copy of the game's content, loaded and checked, that a test may write to.
class ContentCopy {
 public:
  explicit ContentCopy(GameTestContext& context) : root(context.DataFolder() / "content") {
    fs::copy(fs::path(CRITLETS_SOURCE_DIR) / "content", root, fs::copy_options::recursive);
    library = Load(context);
    ContentLibrary::SetCurrent(library.get());
  }
  ~ContentCopy() { ContentLibrary::SetCurrent(nullptr); }
  ContentCopy(const ContentCopy&) = delete;
  ContentCopy& operator=(const ContentCopy&) = delete;

  /// The folder loaded afresh, as `critlets content check` does; every mistake fails the test.
  std::unique_ptr<ContentLibrary> Load(GameTestContext& context) const {
    auto loaded = std::make_unique<ContentLibrary>(context.GetEngine());
    loaded->Load(root);
    loaded->CheckScenes(CheckScene);
    for (const ContentError& error : loaded->Errors()) ADD_FAILURE() << error.ToString();
    return loaded;
  }
  /// Opens the layout tools on a level, as `critlets edit` does.
  LayoutEditor& Edit(GameTestContext& context, int level) {
    std::string problem;
    ContentErrors errors;
    bool built = false;
    context.GetEngine().LoadSceneNow(UnlockingZone::kSetupSceneName, level, [&](Scene& scene) {
      built = LayoutEditor::BuildScene(*library, level, scene, errors, problem);
    });
    EXPECT_TRUE(built) << problem;
    for (const ContentError& error : errors) ADD_FAILURE() << error.ToString();
    context.StepFrames(2);
    return *LayoutEditor::Find();
  }

  fs::path root;
  std::unique_ptr<ContentLibrary> library;
};

glm::vec2 ScreenOf(const glm::vec3& world) {
  const glm::vec3 screen = Camera::Main()->WorldToScreenPoint(world);
  return {screen.x, screen.y};
}

void Press(GameTestContext& context, glm::vec2 at, int button = 0) {
  Input::PointerDown(at, PointerDevice::Mouse, button);
  context.StepFrame();
}

void Release(GameTestContext& context, glm::vec2 at, int button = 0) {
  Input::PointerUp(at, PointerDevice::Mouse, button);
  context.StepFrame();
}

void Click(GameTestContext& context, glm::vec2 at, int button = 0) {
  Press(context, at, button);
  Release(context, at, button);
}

void Tap(GameTestContext& context, Key key) {
  Input::SetKey(key, true);
  context.StepFrame();
  Input::SetKey(key, false);
  context.StepFrame();
}

TEST(LayoutEditorTest, AnIslandMovedAPricedAPropAddedAndSavedIsTheLayoutTheLevelThenPlays) {
  GameTestContext context;
  ContentCopy content(context);
  const int meadow = content.library->SceneIndex("Meadow");
  ASSERT_GT(meadow, 0);
  const fs::path file = content.library->ScenePath(meadow);
  const json before = json::parse(Read(file));
  LayoutEditor& editor = content.Edit(context, meadow);
  EXPECT_FALSE(editor.HasUnsavedChanges());

  // Every island shows in the editor, with its zone on it.
  GameObject* island = context.GetScene().FindByPath("/Island 2");
  ASSERT_NE(island, nullptr);
  EXPECT_TRUE(island->ActiveInHierarchy());
  ASSERT_NE(context.GetScene().FindByPath("/Island 2/Unlocking zone"), nullptr);

  // The cursor drags island 2 one cell east: it lands on whole units.
  const glm::vec3 from = island->GetTransform().GetPosition();
  const glm::vec3 expected = Tool::Snapped(from + glm::vec3(1, 0, 0));
  Press(context, ScreenOf(from));
  for (int step = 1; step <= 3; ++step) {
    Input::PointerMove(ScreenOf(from + glm::vec3(static_cast<float>(step) / 3.0f, 0, 0)), PointerDevice::Mouse, 0);
    context.StepFrame();
  }
  Release(context, ScreenOf(from + glm::vec3(1, 0, 0)));
  EXPECT_EQ(island->GetTransform().GetPosition(), expected);
  EXPECT_TRUE(editor.HasUnsavedChanges());

  // A double secondary press on it opens its price panel there; a new price typed with Return.
  Click(context, ScreenOf(expected), 1);
  Click(context, ScreenOf(expected), 1);
  GameObject* panel = context.GetScene().FindByPath("/Tools/PanelArea/IslandMenu");
  ASSERT_NE(panel, nullptr);
  IslandMenu* menu = panel->GetComponent<IslandMenu>();
  ASSERT_TRUE(panel->ActiveSelf());
  ASSERT_EQ(menu->island.Get(), island->GetComponent<Island>());
  const glm::vec2 field = menu->_costText->GetComponent<RectTransform>()->GetScreenRect().Center();
  Click(context, field);
  ASSERT_TRUE(menu->_costText->IsFocused());
  Input::AddText("123");
  context.StepFrame();
  Tap(context, Key::Return);
  const UnlockingResource* slot = island->GetComponent<Island>()->unlockingZone->FirstSlot();
  EXPECT_EQ(slot->cost, 123);
  Click(context, ScreenOf(expected + glm::vec3(40, 0, 0)));  // a press on open water closes the panel
  EXPECT_FALSE(menu->GetGameObject().ActiveSelf());

  // The prop tool (key 3) places the first prop of the catalogue on the island.
  Tap(context, Key::Alpha3);
  const std::size_t childrenBefore = island->GetTransform().Children().size();
  Click(context, ScreenOf(expected + glm::vec3(-2, 0, 1)));
  ASSERT_EQ(island->GetTransform().Children().size(), childrenBefore + 1);
  const std::string propName = island->GetTransform().Children().back()->GetGameObject().GetName();

  // Ctrl+S.
  Input::SetKey(Key::LeftControl, true);
  Tap(context, Key::S);
  Input::SetKey(Key::LeftControl, false);
  context.StepFrame();
  EXPECT_EQ(editor.GetStatus(), "Saved scenes/Meadow.json");
  EXPECT_FALSE(editor.HasUnsavedChanges());
  EXPECT_EQ(json::parse(Read(content.root / LayoutEditor::kHandEditedList))["scenes"], json({"scenes/Meadow.json"}))
      << "the generator is told to leave the saved scene alone";

  // Only island 2's entry changed; everything else of the file is as it was.
  const json after = json::parse(Read(file));
  ASSERT_EQ(after["objects"].size(), before["objects"].size());
  int changedEntries = 0;
  for (std::size_t i = 0; i < before["objects"].size(); ++i) changedEntries += before["objects"][i] != after["objects"][i];
  EXPECT_EQ(changedEntries, 1);

  // The content check passes, and the level plays the new layout.
  const std::unique_ptr<ContentLibrary> reloaded = content.Load(context);
  ContentLibrary::SetCurrent(reloaded.get());
  ContentErrors errors;
  context.GetEngine().LoadSceneNow("Meadow", meadow, [&](Scene& scene) { reloaded->BuildScene(meadow, scene, errors); });
  context.StepFrames(3);
  EXPECT_TRUE(errors.empty());
  GameObject* played = context.GetScene().FindByPath("/Island 2");
  ASSERT_NE(played, nullptr);
  EXPECT_EQ(played->GetTransform().GetPosition(), expected) << "the moved island stands where it was put";
  const UnlockingZone* zone = played->GetComponent<Island>()->unlockingZone.Get();
  ASSERT_NE(zone, nullptr);
  EXPECT_EQ(zone->FirstSlot()->cost, 123) << "its new price holds";
  const Transform* prop = played->GetTransform().Find(propName);
  ASSERT_NE(prop, nullptr);
  EXPECT_EQ(prop->GetGameObject().GetComponent<Collider>(), nullptr) << "the tools' pick collider is not saved";
  ContentLibrary::SetCurrent(content.library.get());
}

TEST(LayoutEditorTest, EveryLevelFileComposesBackToItsOwnBytesAndAnUntouchedLayoutWritesNothing) {
  GameTestContext context;
  ContentCopy content(context);
  // The writer renders what the generator wrote: an edit changes the lines it touches, no others.
  for (int level = 0; level < content.library->SceneCount(); ++level) {
    const fs::path path = content.library->ScenePath(level);
    SceneFile file;
    std::string error;
    ASSERT_TRUE(file.Open(path, error)) << error;
    Scene scratch("scratch", level, SceneState::Building);
    ContentErrors errors;
    file.Build(*content.library, scratch, errors, {});
    nlohmann::ordered_json composed;
    ASSERT_TRUE(file.Compose(composed, error)) << error;
    EXPECT_EQ(SceneFile::Render(composed), Read(path)) << path;
  }
  const int meadow = content.library->SceneIndex("Meadow");
  const fs::file_time_type written = fs::last_write_time(content.library->ScenePath(meadow));
  LayoutEditor& editor = content.Edit(context, meadow);
  EXPECT_TRUE(editor.Save());
  EXPECT_EQ(editor.GetStatus(), "No changes to save in scenes/Meadow.json");
  EXPECT_EQ(fs::last_write_time(content.library->ScenePath(meadow)), written);
  EXPECT_FALSE(fs::exists(content.root / LayoutEditor::kHandEditedList)) << "the generator keeps an untouched scene";
}

TEST(LayoutEditorTest, ALayoutTheGameWouldRefuseIsNotSavedTheStatusSaysWhyAndClosingWarnsOnce) {
  GameTestContext context;
  ContentCopy content(context);
  const int meadow = content.library->SceneIndex("Meadow");
  LayoutEditor& editor = content.Edit(context, meadow);
  const std::string before = Read(content.library->ScenePath(meadow));
  // Two wild groups side by side: the content check wants them apart.
  GameObject* group = context.GetScene().FindByPath("/Island 1/Wild group 1");
  GameObject* other = context.GetScene().FindByPath("/Island 4/Wild group 1");
  ASSERT_NE(group, nullptr);
  ASSERT_NE(other, nullptr);
  group->GetTransform().SetPosition(other->GetTransform().GetPosition() + glm::vec3(1, 0, 0));
  editor.Placed(*group);
  EXPECT_FALSE(editor.Save());
  EXPECT_EQ(editor.GetStatus().rfind("Not saved: ", 0), 0u) << editor.GetStatus();
  EXPECT_EQ(Read(content.library->ScenePath(meadow)), before);
  EXPECT_FALSE(fs::exists(content.root / LayoutEditor::kHandEditedList));
  // Closing the window with the changes unsaved is refused once, with a word on the status line.
  EXPECT_FALSE(editor.ConfirmClose());
  EXPECT_NE(editor.GetStatus().find("unsaved changes"), std::string::npos) << editor.GetStatus();
  EXPECT_TRUE(editor.ConfirmClose());
}

TEST(LayoutEditorTest, TheDebugMenusChestButtonPlacesTheGamesChestInTheEditor) {
  GameTestContext context;
  ContentCopy content(context);
  content.Edit(context, content.library->SceneIndex("Meadow"));
  const auto centreOf = [&](const char* path) {
    const GameObject* button = context.GetScene().FindByPath(path);
    EXPECT_NE(button, nullptr) << path;
    return button ? button->GetComponent<RectTransform>()->GetScreenRect().Center() : glm::vec2(0.0f);
  };
  Click(context, centreOf("/Tools/Bar/Debug"));
  ASSERT_TRUE(context.GetScene().FindByPath("/Tools/DebugPanel")->ActiveSelf()) << "a debug build shows the panel";
  Click(context, centreOf("/Tools/DebugPanel/Chest"));
  const Chest* chest = GameManager::Instance().GetChest();
  ASSERT_NE(chest, nullptr);
  EXPECT_TRUE(chest->GetGameObject().ActiveInHierarchy());
}

}  // namespace

