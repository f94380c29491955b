/*
 * Writes small content folders to disk, loads them through ContentLibrary, and checks either the
 * objects that come out or the exact text of the errors. The fixture lays down a valid set of
 * templates, assets and texts, and each test adds its scene and whatever it wants to break.
 * LoadErrors then builds a new library, which reads the folder and checks the scenes. Tests that
 * go through SceneManager or Resources must first make that library the current one, and clear it
 * again before the fixture destroys it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/content/ContentLibrary.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Fields.h"
#include "engine/core/HandlerBinding.h"
#include "engine/core/Objects.h"
#include "tests/fixtures/SceneTestContext.h"
#include "tests/fixtures/TableCases.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

enum class Mood { Calm, Angry };

}  // namespace

// Stands between two anonymous namespaces because a specialization of an engine template cannot be
// declared inside one. It must also come before Spawner, whose mood field needs these names.
template <>
struct engine::EnumNames<Mood> {
  // The numbers must match the values of Mood, where Calm is 0 and Angry is 1. The order here is
  // also the order in which the error for a bad name lists the choices.
  static constexpr EnumEntry entries[] = {{"Calm", 0}, {"Angry", 1}};
};

namespace {

// An asset type with one checked number and a list of templates, so assets can point at templates
// while templates point back at assets.
class Species final : public DataAsset {
 public:
  static constexpr const char* TypeName = "Species";
  static void Declare(Fields<Species>& f) {
    // Required and Range catch different mistakes: a file without hp is reported as missing the
    // field, and one with -5 as out of range.
    f.Add("hp", &Species::hp).Required().Range(1, 1000);
    f.Add("forms", &Species::forms);
  }
  int hp = 0;
  std::vector<Template> forms;
};

// Has a field of each kind the tests load: numbers, a list, an enum, references within the scene,
// an asset, a template, a colour and handler bindings.
class Spawner final : public Component {
 public:
  static constexpr const char* TypeName = "Spawner";
  static void Declare(Fields<Spawner>& f) {
    f.Add("respawnTime", &Spawner::respawnTime);
    f.Add("count", &Spawner::count).Range(0, 10);
    // On a list the range holds for each number in it, and the error names the index, as in
    // waits[2].
    f.Add("waits", &Spawner::waits).Range(0, 60);
    f.Add("mood", &Spawner::mood);
    f.Add("home", &Spawner::home);
    f.Add("buddy", &Spawner::buddy);
    f.Add("species", &Spawner::species);
    f.Add("enemy", &Spawner::enemy);
    f.Add("tint", &Spawner::tint);
    f.Add("onFight", &Spawner::onFight);
    // Handlers are bound by these names from content. Fight takes no argument and SetActiveFlag
    // takes a bool, which the argument in the file has to fit.
    f.Handler("Fight", &Spawner::Fight);
    f.Handler("SetActiveFlag", &Spawner::SetActiveFlag);
  }
  void Fight() { ++fights; }
  void SetActiveFlag(bool value) { flag = value; }

  float respawnTime = 0;
  int count = 0;
  std::vector<float> waits;
  Mood mood = Mood::Calm;
  Ref<Transform> home;
  Ref<Spawner> buddy;
  AssetRef<Species> species;
  Template enemy;
  Color tint;
  std::vector<HandlerBinding> onFight;
  int fights = 0;
  bool flag = false;
};

/// A content folder written for one test.
class ContentFolder {
 public:
  // The process id keeps test processes running side by side apart, and the counter separates
  // folders within one process, as when a test holds two at once. What an earlier run with the
  // same id left behind is removed first.
  ContentFolder() : root(fs::temp_directory_path() / ("critlets-content-" + std::to_string(::getpid()) + "-" +
                                                      std::to_string(counter++))) {
    fs::remove_all(root);
    fs::create_directories(root);
  }
  // remove_all deletes a symbolic link itself and does not follow it, so links between test
  // folders do not delete the files they point to.
  ~ContentFolder() { fs::remove_all(root); }
  // Creates the folders on the way and replaces a file that is already there, which is how tests
  // break or change content.
  void Write(const std::string& relative, const std::string& text) const {
    const fs::path file = root / relative;
    fs::create_directories(file.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and a
    // load that follows sees the whole text.
    std::ofstream(file) << text;
  }
  fs::path root;
  static inline int counter = 0;
};

class ContentLibraryTest : public ::testing::Test {
 protected:
  // Both types are registered before anything is loaded, since a type name in a file is looked up
  // in these registries. The build list names a scene that is not written here: each test calls
  // WriteScene first, or loading would report a missing scene file.
  ContentLibraryTest() {
    components.Add<Spawner>();
    assetTypes.Add<Species>();
    folder.Write("build.json", R"({"scenes": ["scenes/Meadow.json"]})");
    folder.Write("assets/species/Sparky.json", R"({"type": "Species", "hp": 120, "forms": ["Sparky0", "Sparky1"]})");
    folder.Write("assets/UnlockingResources/Coins.json", R"({"type": "Species", "hp": 1})");
    folder.Write("assets/UnlockingResources/Rocks.json", R"({"type": "Species", "hp": 2})");
    folder.Write("templates/Sparky0.json", R"({"name": "Sparky", "children": [{"name": "Hand"}],
      "components": [{"type": "Spawner", "count": 3, "home": "Hand", "species": "species/Sparky"}]})");
    // A variant: it starts from Sparky0, changes count from 3 to 5, and uses "find" to move the
    // Hand it inherited instead of adding a second one.
    folder.Write("templates/Sparky1.json", R"({"template": "Sparky0", "name": "Sparkle",
      "components": [{"type": "Spawner", "count": 5}], "children": [{"find": "Hand", "position": [0, 1, 0]}]})");
    folder.Write("text/Nicknames.txt", "Ann\nBo\n\nCy\n");
  }
  // Takes the JSON array of root objects and wraps it in the scene file's outer object.
  void WriteScene(const std::string& objects) const {
    folder.Write("scenes/Meadow.json", std::string(R"({"objects": )") + objects + "}");
  }
  // Makes a new library on each call, so a second call sees files changed since the first. The
  // library before it is destroyed then, and pointers obtained from that one must not be used
  // afterwards.
  std::vector<std::string> LoadErrors() {
    library = std::make_unique<ContentLibrary>(context.GetEngine(), components, assetTypes);
    library->Load(folder.root);
    // Load reads the folder and CheckScenes goes through the scenes; both put their mistakes in
    // the same list, which is copied out as text.
    library->CheckScenes();
    std::vector<std::string> messages;
    for (const auto& e : library->Errors()) messages.push_back(e.ToString());
    return messages;
  }

  // Members are destroyed from the last to the first, so the library goes before the folder, the
  // registries and the engine it was built with.
  testing_support::SceneTestContext context;
  ComponentRegistry components;
  AssetRegistry assetTypes;
  ContentFolder folder;
  std::unique_ptr<ContentLibrary> library;
};

// One scene that uses the features together. Spawn refers to Pet, which stands after it in the
// file, so references can be resolved only once the objects exist.
TEST_F(ContentLibraryTest, ASceneLoadsWithTemplatesVariantsReferencesAndBindings) {
  WriteScene(R"([
    {"name": "Spawn", "position": [1, 0, 2], "components": [
      {"type": "Spawner", "respawnTime": 2.5, "mood": "Angry", "tint": "#FF000080", "enemy": "Sparky1",
       "buddy": "/Pet", "onFight": [{"target": "/Pet", "component": "Spawner", "handler": "SetActiveFlag", "argument": true}]}]},
    {"template": "Sparky1", "name": "Pet"}
  ])");
  // The second LoadErrors call runs only if the assertion fails, so front() is not reached with an
  // empty list.
  ASSERT_TRUE(LoadErrors().empty()) << LoadErrors().front();
  ContentLibrary::SetCurrent(library.get());
  SceneManager::LoadScene(0);
  // Takes one frame after LoadScene before the scene is looked at.
  context.StepFrame();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Meadow");
  EXPECT_EQ(SceneManager::ActiveSceneIndex(), 0);

  GameObject* spawn = GameObject::Find("Spawn");
  ASSERT_NE(spawn, nullptr);
  auto* spawner = spawn->GetComponent<Spawner>();
  EXPECT_FLOAT_EQ(spawner->respawnTime, 2.5f);
  EXPECT_EQ(spawner->mood, Mood::Angry);
  // The last two hex digits of #FF000080 are the alpha: 0x80 is 128, and 128 / 255 is about 0.5.
  EXPECT_FLOAT_EQ(spawner->tint.a, 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(spawn->GetTransform().GetPosition().z, 2.0f);
  ASSERT_NE(spawner->enemy.Get(), nullptr);
  // The file is called Sparky1, but the object carries the name written inside it.
  EXPECT_EQ(spawner->enemy.Get()->GetName(), "Sparkle");

  GameObject* pet = GameObject::Find("Pet");
  ASSERT_NE(pet, nullptr);
  auto* petSpawner = pet->GetComponent<Spawner>();
  // The field holds a component although the scene names an object: "/Pet" finds the object, and
  // the field's type picks the Spawner on it.
  EXPECT_EQ(spawner->buddy.Get(), petSpawner);
  EXPECT_EQ(petSpawner->count, 5) << "the variant overrides its base";
  EXPECT_EQ(petSpawner->home.Get(), pet->GetTransform().Find("Hand")) << "a copy's inner reference points into the copy";
  // The y of 1 comes from the variant's "find" entry, so the copy's Hand has the override as well
  // as the right identity.
  EXPECT_FLOAT_EQ(petSpawner->home->GetLocalPosition().y, 1.0f);
  ASSERT_NE(petSpawner->species.Get(), nullptr);
  // The variant does not mention species, so this value came down from Sparky0.
  EXPECT_EQ(petSpawner->species->hp, 120);

  // Runs the binding from the file, which calls SetActiveFlag(true) on Pet's Spawner and not on
  // Spawn's own.
  InvokeAll(spawner->onFight);
  EXPECT_TRUE(petSpawner->flag);
  // The current library is a plain pointer, so it is cleared while the library still exists.
  ContentLibrary::SetCurrent(nullptr);
}

TEST_F(ContentLibraryTest, AnEditingSceneIsBuiltByNameOutsideThePlayOrderAndCheckedLikeTheRest) {
  WriteScene(R"([{"name": "Spawn"}])");
  folder.Write("build.json", R"({"scenes": ["scenes/Meadow.json"], "editing": ["scenes/Tools.json"]})");
  folder.Write("scenes/Tools.json", R"({"objects": [{"template": "Sparky1", "name": "Cursor"}]})");
  ASSERT_TRUE(LoadErrors().empty()) << LoadErrors().front();
  EXPECT_EQ(library->SceneCount(), 1) << "the tools' scene has no build index";
  EXPECT_EQ(library->EditingSceneCount(), 1);
  EXPECT_EQ(library->SceneIndex("Meadow"), 0);
  EXPECT_EQ(library->SceneIndex("Tools"), -1);
  // Built into a scene of the test's own, with -1 for the index to match what SceneIndex gives for
  // it.
  Scene scene("Tools", -1, SceneState::Building);
  ContentErrors errors;
  EXPECT_TRUE(library->BuildEditingScene("Tools", scene, errors));
  EXPECT_TRUE(errors.empty());
  ASSERT_NE(scene.FindByPath("/Cursor"), nullptr);
  EXPECT_FALSE(library->BuildEditingScene("Meadow", scene, errors)) << "play scenes are not editing ones";
  // Its template is known by its content name, not by its root's ("Sparkle").
  EXPECT_EQ(library->TemplateNameOf(*library->FindTemplate("Sparky1")), "Sparky1");

  folder.Write("scenes/Tools.json", R"({"objects": [{"name": "X", "components": [{"type": "Spawner", "count": "two"}]}]})");
  folder.Write("build.json", R"({"scenes": ["scenes/Meadow.json"], "editing": ["scenes/Tools.json"], "extra": 1})");
  // Loads everything again from the changed files. The build list's mistake comes first, then the
  // one in the editing scene, which shows that such scenes are checked although they are not
  // played.
  const std::vector<std::string> mistakes = LoadErrors();
  ASSERT_EQ(mistakes.size(), 2u);
  EXPECT_NE(mistakes[0].find("build.json:extra: unknown build list field"), std::string::npos) << mistakes[0];
  EXPECT_NE(mistakes[1].find("Tools.json:objects[0].Spawner.count: expected"), std::string::npos) << mistakes[1];
}

TEST_F(ContentLibraryTest, AReloadedSceneBuildsWhatIsNowInItsFileAndABrokenOneKeepsTheOld) {
  WriteScene(R"([{"name": "Before"}])");
  ASSERT_TRUE(LoadErrors().empty());
  WriteScene(R"([{"name": "After"}])");
  ContentErrors errors;
  // Reads just this scene's file again; the library object stays the same, unlike with a second
  // LoadErrors.
  EXPECT_TRUE(library->ReloadScene(0, errors));
  Scene scene("Meadow", 0, SceneState::Building);
  library->BuildScene(0, scene, errors);
  EXPECT_NE(scene.FindByPath("/After"), nullptr);
  // Cut off in the middle of the array, as a file caught halfway through being written might be.
  folder.Write("scenes/Meadow.json", "{\"objects\": [");
  EXPECT_FALSE(library->ReloadScene(0, errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].ToString().find("invalid JSON"), std::string::npos);
  // A fresh scene, because the first one already holds an "/After" that would make the check pass
  // whatever BuildScene did.
  Scene again("Meadow", 0, SceneState::Building);
  library->BuildScene(0, again, errors);
  EXPECT_NE(again.FindByPath("/After"), nullptr) << "the last good file stays";
}

TEST_F(ContentLibraryTest, AssetsTextsAndResourceFolders) {
  WriteScene("[]");
  ASSERT_TRUE(LoadErrors().empty());
  ContentLibrary::SetCurrent(library.get());
  // Assets are named by their path below the assets folder, without the extension.
  auto* sparky = Resources::Load<Species>("species/Sparky");
  ASSERT_NE(sparky, nullptr);
  ASSERT_EQ(sparky->forms.size(), 2u);
  EXPECT_EQ(sparky->forms[1].Get()->GetName(), "Sparkle");
  // The results come in the order of the file names, Coins before Rocks, and the hp values 1 and 2
  // tell them apart.
  const auto kinds = Resources::LoadAll<Species>("UnlockingResources");
  ASSERT_EQ(kinds.size(), 2u);
  EXPECT_EQ(kinds[0]->hp, 1);
  EXPECT_EQ(kinds[1]->hp, 2);
  // The text file has an empty line between Bo and Cy, which is left out of the result.
  EXPECT_EQ(Resources::Lines("Nicknames"), (std::vector<std::string>{"Ann", "Bo", "Cy"}));
  EXPECT_TRUE(Resources::Text("Missing").empty());
  ContentLibrary::SetCurrent(nullptr);
}

// The link "loop" points to the folder it lies in, so a reader that followed links without
// remembering where it had been would go down for ever.
TEST_F(ContentLibraryTest, LinkedFoldersAreReadAndALinkLoopEnds) {
  ContentFolder shared;
  shared.Write("Shared.json", R"({"name": "Shared"})");
  fs::create_directory_symlink(shared.root, folder.root / "templates" / "linked");
  fs::create_directory_symlink(folder.root / "templates", folder.root / "templates" / "loop");
  // The template's name follows the path through the link. No object name is given, so the copy
  // keeps the root's name, "Shared".
  WriteScene(R"([{"template": "linked/Shared"}])");
  const auto errors = LoadErrors();
  ASSERT_TRUE(errors.empty()) << errors.front();
  ContentLibrary::SetCurrent(library.get());
  SceneManager::LoadScene(0);
  context.StepFrame();
  EXPECT_NE(GameObject::Find("Shared"), nullptr);
  ContentLibrary::SetCurrent(nullptr);
}

struct BrokenCase {
  const char* name;
  const char* file;      // relative path to overwrite
  const char* text;      // its broken content
  const char* expected;  // the message that must appear
};

// Runs on the full fixture, so each case puts one mistake into content that is otherwise good.
class ContentErrorTest : public ContentLibraryTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(ContentErrorTest, AMistakeNamesFilePathAndReason) {
  // A valid scene comes first, so cases that break an asset, a template or the build list have no
  // scene error mixed in. Cases about the scene simply overwrite it.
  WriteScene(R"([{"name": "Spawn", "components": [{"type": "Spawner"}]}])");
  folder.Write(GetParam().file, GetParam().text);
  const auto errors = LoadErrors();
  // The expected text starts with a relative path, so joining it to the root gives the whole
  // message with the full file path.
  const std::string expected = (folder.root / GetParam().expected).generic_string();
  bool found = false;
  // The whole message has to match, but other errors may stand beside it, since one mistake can
  // lead to more.
  for (const auto& e : errors) found |= e == expected;
  EXPECT_TRUE(found) << "expected: " << expected << "\ngot: " << (errors.empty() ? "(none)" : errors.front());
}

// A location is the file, then the path inside it: list entries by index, and a component by its
// type name, as in objects[0].Spawner.count. An unknown component has no usable type, so its place
// in the list is given instead. In the bad JSON case the second line is two spaces followed by
// {"name": }, which puts the closing brace at column 12.
const BrokenCase kBrokenCases[] = {
    {"WrongType", "scenes/Meadow.json", R"({"objects": [{"name": "S", "components": [{"type": "Spawner", "respawnTime": "soon"}]}]})",
     "scenes/Meadow.json:objects[0].Spawner.respawnTime: expected number, got string"},
    {"NotAnInteger", "scenes/Meadow.json", R"({"objects": [{"name": "S", "components": [{"type": "Spawner", "count": 1.5}]}]})",
     "scenes/Meadow.json:objects[0].Spawner.count: expected integer, got 1.5"},
    {"BelowItsRange", "scenes/Meadow.json", R"({"objects": [{"name": "S", "components": [{"type": "Spawner", "count": -1}]}]})",
     "scenes/Meadow.json:objects[0].Spawner.count: must be from 0 to 10, got -1"},
    {"AListNumberAboveItsRange", "scenes/Meadow.json", R"({"objects": [{"name": "S", "components": [{"type": "Spawner", "waits": [1, 0.5, 60.5]}]}]})",
     "scenes/Meadow.json:objects[0].Spawner.waits[2]: must be from 0 to 60, got 60.5"},
    {"AnAssetNumberOutOfRange", "assets/species/Sparky.json", R"({"type": "Species", "hp": -5})",
     "assets/species/Sparky.json:hp: must be from 1 to 1000, got -5"},
    {"UnknownComponent", "scenes/Meadow.json", R"({"objects": [{"name": "S", "components": [{"type": "Spawnr"}]}]})",
     "scenes/Meadow.json:objects[0].components[0]: unknown component \"Spawnr\""},
    {"UnknownField", "scenes/Meadow.json", R"({"objects": [{"name": "S", "components": [{"type": "Spawner", "cnt": 1}]}]})",
     "scenes/Meadow.json:objects[0].Spawner.cnt: unknown field"},
    {"MissingObject", "scenes/Meadow.json", R"({"objects": [{"name": "S", "children": [{"name": "C", "components": [{"type": "Spawner", "home": "/Nowhere"}]}]}]})",
     "scenes/Meadow.json:objects[0].children[0].Spawner.home: no object at \"/Nowhere\""},
    {"MissingComponentOnTarget", "scenes/Meadow.json", R"({"objects": [{"name": "S", "components": [{"type": "Spawner", "buddy": "/T"}]}, {"name": "T"}]})",
     "scenes/Meadow.json:objects[0].Spawner.buddy: no Spawner on \"/T\""},
    {"MissingTemplate", "scenes/Meadow.json", R"({"objects": [{"template": "Ghost"}]})",
     "scenes/Meadow.json:objects[0].template: no template \"Ghost\""},
    {"MissingAsset", "scenes/Meadow.json", R"({"objects": [{"name": "S", "components": [{"type": "Spawner", "species": "species/Nope"}]}]})",
     "scenes/Meadow.json:objects[0].Spawner.species: no asset \"species/Nope\""},
    {"BadEnum", "scenes/Meadow.json", R"({"objects": [{"name": "S", "components": [{"type": "Spawner", "mood": "Sleepy"}]}]})",
     "scenes/Meadow.json:objects[0].Spawner.mood: expected one of Calm, Angry, got \"Sleepy\""},
    {"UnknownHandler", "scenes/Meadow.json", R"({"objects": [{"name": "S", "components": [{"type": "Spawner", "onFight": [{"target": ".", "component": "Spawner", "handler": "Flee"}]}]}]})",
     "scenes/Meadow.json:objects[0].Spawner.onFight[0].handler: Spawner has no handler \"Flee\""},
    {"HandlerArgument", "scenes/Meadow.json", R"({"objects": [{"name": "S", "components": [{"type": "Spawner", "onFight": [{"target": ".", "component": "Spawner", "handler": "SetActiveFlag", "argument": "yes"}]}]}]})",
     "scenes/Meadow.json:objects[0].Spawner.onFight[0].argument: does not fit the argument of Spawner.SetActiveFlag"},
    {"BadJson", "scenes/Meadow.json", "{\"objects\": [\n  {\"name\": }\n]}",
     "scenes/Meadow.json: invalid JSON at line 2, column 12: syntax error while parsing value - unexpected '}'; expected '[', '{', or a literal"},
    {"RequiredAssetField", "assets/species/Sparky.json", R"({"type": "Species", "forms": []})",
     "assets/species/Sparky.json: missing required field \"hp\""},
    {"AssetType", "assets/species/Odd.json", R"({"type": "Gadget"})",
     "assets/species/Odd.json:type: unknown asset type \"Gadget\""},
    {"TemplateCycle", "templates/Loop.json", R"({"template": "Loop"})",
     "templates/Loop.json:template: template \"Loop\" is built from itself"},
    {"MissingSceneFile", "build.json", R"({"scenes": ["scenes/Meadow.json", "scenes/Lost.json"]})",
     "build.json:scenes[1]: no scene file \"scenes/Lost.json\""},
};

INSTANTIATE_TEST_SUITE_P(Broken, ContentErrorTest, ::testing::ValuesIn(kBrokenCases),
                         testing_support::CaseName);

TEST_F(ContentLibraryTest, EveryMistakeIsReportedNotJustTheFirst) {
  WriteScene(R"([{"name": "A", "components": [{"type": "Spawner", "count": "x", "respawnTime": true}]},
                 {"name": "B", "components": [{"type": "Nope"}]}])");
  // Two wrong fields on A and one unknown component on B make three: a bad field stops neither the
  // rest of its component nor the objects after it.
  EXPECT_EQ(LoadErrors().size(), 3u);
}

}  // namespace
