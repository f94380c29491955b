// A scene file open in the layout tools: what the tools report is written back, everything else stays
// byte for byte; a save that the game would refuse, or that cannot name a reference, writes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/content/ContentLibrary.h"
#include "engine/content/SceneFile.h"
#include "engine/core/Fields.h"
#include "engine/core/Objects.h"
#include "engine/math/Math.h"
#include "tests/fixtures/SceneTestContext.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;
using nlohmann::ordered_json;

// Has an integer, a float and a text, so tests can see how each is written and that fields nobody
// reported stay as they were.
class Counter final : public Component {
 public:
  static constexpr const char* TypeName = "Counter";
  static void Declare(Fields<Counter>& f) {
    f.Add("count", &Counter::count);
    f.Add("weight", &Counter::weight);
    f.Add("note", &Counter::note);
  }
  int count = 0;
  float weight = 0;
  std::string note;
};

// Holds a reference to an object and a list of references to components. In the file both are
// written as object paths.
class Linker final : public Component {
 public:
  static constexpr const char* TypeName = "Linker";
  static void Declare(Fields<Linker>& f) {
    f.Add("target", &Linker::target);
    f.Add("targets", &Linker::targets);
  }
  Ref<GameObject> target;
  std::vector<Ref<Counter>> targets;
};

// The level as the generator writes it: an island with a prop and a gate linking to it, a second one,
// and a manager the tools never load.
constexpr const char* kLevel = R"({
  "objects": [
    {"name": "Manager", "components": [{"type": "Counter", "count": 1}]},
    {"name": "Island 1", "position": [0, 0, 0], "components": [{"type": "Counter", "count": 5, "note": "first"}],
     "children": [
       {"template": "Prop", "name": "Bush", "position": [1, 0, 2], "rotation": [0, 90, 0]},
       {"name": "Gate", "components": [{"type": "Linker", "target": "../Bush", "targets": ["../Bush"]}]}
     ]},
    {"name": "Island 2", "position": [10.5, 0, 3.25], "components": [{"type": "Counter", "count": 7, "note": "keep me"}]}
  ]
})";

// Opens a level as the layout tools do: a content folder on disk, a library loaded from it, and a
// SceneFile that ties the built objects to their entries in the JSON. Tests change objects, report
// the change to the file, and then compare the composed or saved text.
class SceneFileTest : public ::testing::Test {
 protected:
  SceneFileTest()
      : root(fs::temp_directory_path() / ("critlets-scenefile-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    // The folder name holds the process id and the test's name, so a folder already there is a
    // leftover and can be removed.
    fs::remove_all(root);
    // Registered before the library loads, because the files below name these component types.
    components.Add<Counter>();
    components.Add<Linker>();
    Write("build.json", R"({"scenes": ["scenes/Level.json"]})");
    Write("templates/Prop.json", R"({"name": "Prop", "components": [{"type": "Counter", "count": 2}],
      "children": [{"name": "Leaf", "components": [{"type": "Counter", "count": 3}]}]})");
    // The file in the form the tools write, so that an untouched save is the same bytes.
    Write("scenes/Level.json", SceneFile::Render(ordered_json::parse(kLevel)));
    // Load comes after the files are written, and the scene is built after Load, since the Bush
    // entry needs the Prop template.
    library = std::make_unique<ContentLibrary>(context.GetEngine(), components);
    EXPECT_TRUE(library->Load(root));
    ContentLibrary::SetCurrent(library.get());
    std::string error;
    // Open reads the entries and Build makes objects from them, so the order cannot be swapped.
    EXPECT_TRUE(file.Open(root / "scenes/Level.json", error)) << error;
    ContentErrors errors;
    file.Build(*library, context.GetScene(), errors, [](const nlohmann::json& o) {
      // rfind with position 0 tests for a prefix: "Island 1" and "Island 2" pass, "Manager" does
      // not. An entry without a name counts as an empty one and is left out.
      return o.value("name", "").rfind("Island", 0) == 0;
    });
    EXPECT_TRUE(errors.empty()) << errors.front().ToString();
    context.Start();
  }
  // Clears the current library before the members are destroyed, so the pointer does not outlive
  // the object.
  ~SceneFileTest() override {
    ContentLibrary::SetCurrent(nullptr);
    fs::remove_all(root);
  }

  void Write(const std::string& relative, const std::string& text) const {
    fs::create_directories((root / relative).parent_path());
    std::ofstream(root / relative) << text;
  }
  // Reads the raw text without parsing it, so that comparisons also notice changes in spacing and
  // key order.
  [[nodiscard]] std::string OnDisk() const {
    std::ifstream in(root / "scenes/Level.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Gives what a save would write, but in memory: the file on disk stays as it is and the reported
  // changes stay pending.
  [[nodiscard]] ordered_json Composed() {
    ordered_json out;
    std::string error;
    EXPECT_TRUE(file.Compose(out, error)) << error;
    return out;
  }
  GameObject& Find(const std::string& path) {
    GameObject* found = context.GetScene().FindByPath(path);
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }
  // Parses a new copy for each caller, so a test can edit it into the result it expects.
  static ordered_json Level() { return ordered_json::parse(kLevel); }

  // The SceneFile is declared last and so destroyed first, while the scene and the library it
  // worked with still exist.
  testing_support::SceneTestContext context;
  fs::path root;
  ComponentRegistry components;
  std::unique_ptr<ContentLibrary> library;
  SceneFile file;
};

TEST_F(SceneFileTest, NothingReportedComposesTheFileAsItWasAndOnlyTheFilteredEntriesAreBuilt) {
  EXPECT_EQ(SceneFile::Render(Composed()), OnDisk());
  EXPECT_FALSE(file.HasChanges());
  EXPECT_EQ(context.GetScene().FindByPath("/Manager"), nullptr) << "the filter leaves the manager out";
  EXPECT_TRUE(file.IsPiece(Find("/Island 1/Bush")));
  EXPECT_FALSE(file.IsPiece(Find("/Island 1/Bush/Leaf"))) << "a part its template brought has no entry";
  // From a part inside a template copy, PieceOf goes up to the object that has an entry of its
  // own, here from Leaf to Bush.
  EXPECT_EQ(file.PieceOf(&Find("/Island 1/Bush/Leaf")), &Find("/Island 1/Bush"));
}

TEST_F(SceneFileTest, APlacedObjectGetsItsNewPositionAndRotationAndNothingElseChanges) {
  GameObject& island = Find("/Island 2");
  // 3.0004 is there to be rounded: the file must say 3, and 11.0 must be written as the whole
  // number 11.
  island.GetTransform().SetLocalPosition({11.0f, 0.0f, 3.0004f});
  island.GetTransform().SetLocalRotation(math::Euler(0, 90, 0));
  // Moving the object is not enough; the file learns of the new place through this report.
  file.Placed(island);
  EXPECT_TRUE(file.HasChanges());

  ordered_json expected = Level();
  // Index 2 although just two islands were built: the Manager keeps its place in the file, so
  // entries must not be counted by the objects in the scene.
  ordered_json& entry = expected["objects"][2];
  entry["position"] = {11, 0, 3};
  ordered_json reordered = ordered_json::object();  // position and rotation go before the components
  reordered["name"] = entry["name"];
  reordered["position"] = entry["position"];
  reordered["rotation"] = {0, 90, 0};
  reordered["components"] = entry["components"];
  // entry is a reference into expected, so this puts the reordered object back into the level.
  entry = reordered;
  EXPECT_EQ(SceneFile::Render(Composed()), SceneFile::Render(expected));
}

TEST_F(SceneFileTest, AChangedFieldIsWrittenThroughItsDeclarationKeepingTheEntrysOtherFields) {
  Counter* counter = Find("/Island 2").GetComponent<Counter>();
  counter->count = 12;
  counter->weight = 0.1f;  // a float written as the generator writes it: 0.1, not 0.100000001
  // Each field is reported by its declared name, and fields not reported keep the text they had in
  // the file.
  file.Changed(*counter, "count");
  file.Changed(*counter, "weight");
  const ordered_json entry = Composed()["objects"][2]["components"][0];
  // count is replaced where it stood, while weight, which the entry did not have, goes to the end.
  EXPECT_EQ(entry.dump(), R"({"type":"Counter","count":12,"note":"keep me","weight":0.1})");
}

TEST_F(SceneFileTest, AnAddedTemplateCopyIsWrittenWhereItHangsWithItsChangedFieldsOnly) {
  GameObject& island = Find("/Island 2");
  GameObject* fern = &Instantiate(*library->FindTemplate("Prop"), &island.GetTransform());
  ASSERT_NE(fern, nullptr);
  fern->SetName("Fern");
  fern->GetTransform().SetLocalPosition({-1.25f, 0, 0.5f});
  // Reported together with its template's name, so the entry can refer to the template instead of
  // spelling out its contents. The field reports that follow need this entry to write into.
  file.Added(*fern, "Prop");
  Counter* counter = fern->GetComponent<Counter>();
  counter->count = 4;
  file.Changed(*counter, "count");
  // A field of a part the template brought: an override of that part.
  Counter* leaf = fern->GetTransform().Find("Leaf")->GetGameObject().GetComponent<Counter>();
  // Leaf has no entry of its own, so the change is written into the copy's entry, under a "find"
  // that names the part.
  leaf->count = 8;
  file.Changed(*leaf, "count");

  // Island 2 had no children in the file, so the list itself is made by this save.
  const ordered_json children = Composed()["objects"][2]["children"];
  ASSERT_EQ(children.size(), 1u);
  EXPECT_EQ(children[0].dump(),
            R"({"template":"Prop","name":"Fern","position":[-1.25,0,0.5],"components":[{"type":"Counter","count":4}],)"
            R"("children":[{"find":"Leaf","components":[{"type":"Counter","count":8}]}]})");
}

// The first save creates the override for Leaf. The second has to find that entry and change 9 to
// 10 in it; adding another would leave two entries for the same part.
TEST_F(SceneFileTest, AnOverrideOfATemplatePartIsMergedOnTheNextSaveNotRepeated) {
  Counter* leaf = Find("/Island 1/Bush/Leaf").GetComponent<Counter>();
  leaf->count = 9;
  file.Changed(*leaf, "count");
  std::string error;
  ASSERT_TRUE(file.Save(*library, error)) << error;
  leaf->count = 10;
  file.Changed(*leaf, "count");
  ASSERT_TRUE(file.Save(*library, error)) << error;

  const ordered_json bush = ordered_json::parse(OnDisk())["objects"][1]["children"][0];
  EXPECT_EQ(bush["children"].dump(), R"([{"find":"Leaf","components":[{"type":"Counter","count":10}]}])");
}

TEST_F(SceneFileTest, AnObjectMovedToAnotherParentLeavesItsOldListAndJoinsTheNewOne) {
  GameObject& bush = Find("/Island 1/Bush");
  GameObject& gate = Find("/Island 1/Gate");
  bush.GetTransform().SetParent(&Find("/Island 2").GetTransform(), false);
  // Set after the change of parent, because a local position is measured from the new one.
  bush.GetTransform().SetLocalPosition({2, 0, 0});
  file.Placed(bush);
  // The gate's references follow it when the gate is told to write them: from another root, by the
  // path from the top.
  file.Changed(*gate.GetComponent<Linker>(), "target");
  // Reported one by one: a reference is written anew only for the fields named here. With the bush
  // under another root, "../Bush" gives way to a path from the top.
  file.Changed(*gate.GetComponent<Linker>(), "targets");

  const ordered_json out = Composed();
  // The gate is the one child left under Island 1, so it is now at index 0 and no longer at 1.
  ASSERT_EQ(out["objects"][1]["children"].size(), 1u);
  EXPECT_EQ(out["objects"][1]["children"][0]["components"][0].dump(),
            R"({"type":"Linker","target":"/Island 2/Bush","targets":["/Island 2/Bush"]})");
  ASSERT_EQ(out["objects"][2]["children"].size(), 1u);
  // The entry moves as a whole: the template and the rotation from the old place are kept, and
  // only the position is new.
  EXPECT_EQ(out["objects"][2]["children"][0].dump(),
            R"({"template":"Prop","name":"Bush","position":[2,0,0],"rotation":[0,90,0]})");
}

TEST_F(SceneFileTest, ASaveTheGameWouldRefuseWritesNothingAndSaysWhy) {
  // The gate still names "../Bush", which is no longer there.
  GameObject& bush = Find("/Island 1/Bush");
  bush.GetTransform().SetParent(&Find("/Island 2").GetTransform(), false);
  // The move is reported but the gate's field is not, so its old relative path stays in the
  // composed text.
  file.Placed(bush);
  const std::string before = OnDisk();
  std::string error;
  EXPECT_FALSE(file.Save(*library, error));
  // The error says children[0] although the gate was the second child: it describes the text that
  // would be saved, from which the bush has already gone.
  EXPECT_NE(error.find("objects[1].children[0].Linker.target: no object at \"../Bush\""), std::string::npos) << error;
  EXPECT_EQ(OnDisk(), before);
  EXPECT_TRUE(file.HasChanges()) << "nothing is forgotten by a refused save";
}

TEST_F(SceneFileTest, AReferenceThatCannotBeNamedFailsTheSave) {
  // A second "Bush" beside the first: "../Bush" would name the first one, whatever the field holds.
  GameObject& island = Find("/Island 1");
  GameObject* twin = &Instantiate(*library->FindTemplate("Prop"), &island.GetTransform());
  // Takes the same name under the same parent, so a path can no longer tell the two apart.
  twin->SetName("Bush");
  file.Added(*twin, "Prop");
  Linker* linker = Find("/Island 1/Gate").GetComponent<Linker>();
  linker->target = twin;
  // The reference is written out only because it is reported here, and that is where the lack of a
  // unique path comes to light.
  file.Changed(*linker, "target");
  const std::string before = OnDisk();
  std::string error;
  EXPECT_FALSE(file.Save(*library, error));
  EXPECT_NE(error.find("two objects share a name"), std::string::npos) << error;
  EXPECT_EQ(OnDisk(), before);
}

TEST_F(SceneFileTest, RemovedObjectsLeaveTheFileButOnesGoneAtRunTimeAreKept) {
  GameObject& gate = Find("/Island 1/Gate");
  // Reported while the object is still alive, since the file needs it to find the entry. This
  // report is what tells a deliberate removal from an object that merely disappeared.
  file.Removed(gate);
  Destroy(gate);
  Destroy(Find("/Island 1/Bush"));  // gone without a report, as a beaten spawn goes
  // Lets a frame pass, so that both objects are gone from the scene before the file is composed.
  context.StepFrame();
  const ordered_json children = Composed()["objects"][1]["children"];
  ASSERT_EQ(children.size(), 1u);
  // The gate's entry is gone, while the bush keeps its own although no object stands for it any
  // more.
  EXPECT_EQ(children[0]["name"], "Bush");
}

TEST_F(SceneFileTest, ASaveReplacesTheFileWithNothingLeftBesideItAndStartsAfreshFromIt) {
  GameObject& island = Find("/Island 2");
  island.GetTransform().SetLocalPosition({12, 0, 4});
  file.Placed(island);
  std::string error;
  ASSERT_TRUE(file.Save(*library, error)) << error;
  EXPECT_FALSE(file.HasChanges());
  EXPECT_EQ(ordered_json::parse(OnDisk())["objects"][2]["position"].dump(), "[12,0,4]");
  int filesInFolder = 0;
  // A temporary file left behind by the save would make this count 2.
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(root / "scenes")) ++filesInFolder;
  EXPECT_EQ(filesInFolder, 1) << "the new file is renamed over the old one";

  // The next save finds the moved entry again: a second move and an added child under it.
  island.GetTransform().SetLocalPosition({13, 0, 4});
  file.Placed(island);
  GameObject* fern = &Instantiate(*library->FindTemplate("Prop"), &island.GetTransform());
  fern->SetName("Fern");
  file.Added(*fern, "Prop");
  // The first save made the written text the new starting point, so this one has to match objects
  // to entries in that text and not in the one first opened.
  ASSERT_TRUE(file.Save(*library, error)) << error;
  const ordered_json saved = ordered_json::parse(OnDisk());
  EXPECT_EQ(saved["objects"][2]["position"].dump(), "[13,0,4]");
  EXPECT_EQ(saved["objects"][2]["children"].size(), 1u);
  // Still three roots: the Manager, which was not built, survived both saves, and the island moved
  // twice was not added again.
  EXPECT_EQ(saved["objects"].size(), 3u);
}

// Needs neither a scene nor a library, as it tests just the last step of a save: writing the text
// beside the target and renaming it into place.
TEST(SceneFileWriteTest, AFileThatCannotBeReplacedKeepsItsOldText) {
  const fs::path folder = fs::temp_directory_path() / ("critlets-atomic-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "scene.json");  // a folder where the file should be: rename fails
  std::string error;
  EXPECT_FALSE(SceneFile::WriteAtomically(folder / "scene.json", "{}\n", error));
  EXPECT_NE(error.find("the old one is kept"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_directory(folder / "scene.json"));
  int left = 0;
  // The one entry counted is the folder that stands in for the target, so the new text written
  // beside it must have been deleted after the failed rename.
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++left;
  EXPECT_EQ(left, 1) << "no half-written file is left beside it";
  fs::remove_all(folder);
}

}  // namespace
