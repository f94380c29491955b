// The species rules of `critlets content check` on a content folder of two species: what a pool,
// list or reward names must be on Config.critletConfigs, and tuning numbers stay in their ranges.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "game/GameTypes.h"
#include "tests/fixtures/GameTestContext.h"
#include "tests/fixtures/TableCases.h"

namespace {

namespace fs = std::filesystem;

/// Two species of one form each, a Config listing both, and a level with a coach, a shop offer and
/// the team's slots.
class SpeciesContent {
 public:
  // The folder name carries the process id, so test processes running side by side keep apart. A
  // folder left by an earlier process with the same id is removed first, because a stray template
  // or asset in it would be checked too. Amber is species 0 and Basil species 1 purely by their
  // order in critletConfigs. The team's slot of -1 is accepted as naming no species, while -2 is
  // reported in the cases below.
  SpeciesContent() : root(fs::path(::testing::TempDir()) / ("critlets-species-" + std::to_string(::getpid()))) {
    fs::remove_all(root);
    Write("build.json", R"({"scenes": ["scenes/Level.json"]})");
    Write("assets/critlets/Amber.json", Species("critlets/Amber0", 80));
    Write("assets/critlets/Basil.json", Species("critlets/Basil0", 90));
    Write("templates/critlets/Amber0.json", Form("Amber0", 0));
    Write("templates/critlets/Basil0.json", Form("Basil0", 1));
    Write("templates/Prop.json", R"({"name": "Prop"})");
    WriteConfig(R"("critletConfigs": ["critlets/Amber", "critlets/Basil"], "commonConfigs": ["critlets/Amber"])");
    WriteLevel(R"({"name": "Coach", "components": [{"type": "Coach", "critletTemplates": ["critlets/Amber0"]}]},
                 {"name": "Shop", "components": [{"type": "CritletOffer", "critletID": 1, "price": 500}]},
                 {"name": "Team", "components": [{"type": "CritletManager", "critletIndexes": [0, -1, 1]}]})");
  }
  ~SpeciesContent() { fs::remove_all(root); }

  // The form is written as the single entry of "evolutions", so it is form 0 of its species. Only
  // the form's path and the starting HP differ between the two species; the other numbers are
  // shared and lie inside their ranges.
  static std::string Species(const std::string& form, int hp) {
    return R"({"type": "CritletConfig", "evolutions": [")" + form + R"("], "startFullHP": )" + std::to_string(hp) +
           R"(, "plusFullHP": 10, "startDamage": 8, "plusDamage": 2, "startLevelPrice": 40, "plusPrice": 20, "maxLevel": 30})";
  }
  // The species number must equal the position of the owning species in critletConfigs, and
  // evolutionID the form's position in that species' "evolutions". Basil0 therefore says species
  // 1, form 0.
  static std::string Form(const std::string& name, int species) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "Critlet", "critletID": )" + std::to_string(species) +
           R"(, "evolutionID": 0}]})";
  }
  // Takes the fields as bare JSON members without outer braces, and replaces the whole Config, so
  // a field left out is gone from it.
  void WriteConfig(const std::string& fields) const {
    Write("templates/core/Config.json", R"({"name": "Config", "components": [{"type": "Config", )" + fields + "}]}");
  }
  // The Config template comes first, so the caller's objects start at objects[1]. At least one
  // object must be passed, since a comma is already written before them.
  void WriteLevel(const std::string& objects) const {
    Write("scenes/Level.json", R"({"objects": [{"template": "core/Config"}, )" + objects + "]}");
  }
  // Creates the parent folders first, because opening a stream does not create them. An existing
  // file is replaced whole. The temporary stream closes at the end of its statement, so the text
  // is on disk before Check reads it.
  void Write(const std::string& relative, const std::string& text) const {
    fs::create_directories((root / relative).parent_path());
    std::ofstream(root / relative) << text;
  }

  /// Every mistake, as `critlets content check` prints it, with the folder taken off the front.
  std::vector<std::string> Check(engine::Engine& engine) const {
    // A new library for each call, so the mistakes of an earlier check cannot carry over. Load
    // comes first because both checks work on what it read. Its result is not tested here, as a
    // failed load is meant to show up in the list too.
    engine::ContentLibrary library(engine);
    library.Load(root);
    library.CheckScenes(critlets::CheckScene);
    library.Check(critlets::CheckContent);
    std::vector<std::string> found;
    // Built with forward slashes and a closing slash, so what remains starts at a relative path
    // such as "scenes/Level.json".
    const std::string prefix = root.generic_string() + "/";
    for (const auto& error : library.Errors()) {
      std::string line = error.ToString();
      // Searching backwards from position 0 can match only at the very start. A line without the
      // prefix is kept whole.
      if (line.rfind(prefix, 0) == 0) line.erase(0, prefix.size());
      found.push_back(line);
    }
    return found;
  }

  // Shared by all instances in one process, so two must not be alive at once: the second would
  // wipe the first one's files.
  fs::path root;
};

std::string ListedMistakes(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += "\n  " + line;
  return lines.empty() ? " (none)" : all;
}

// Guards the cases below, which look for one expected line among those found and would not notice
// a mistake in the fixture itself. The temporary content lives until the comparison ends, so its
// folder is still there while Check runs.
TEST(CritletReferencesTest, TheFixtureIsClean) {
  testing_support::GameTestContext context;
  EXPECT_EQ(SpeciesContent().Check(context.GetEngine()), std::vector<std::string>{});
}

// One file that spoils the clean content, either by replacing a fixture file or by adding a new
// one such as Cedar0.json.
struct BadCase {
  const char* name;
  const char* file;      // written over the clean fixture's
  const char* text;
  const char* expected;  // one of the mistakes found, exactly
};
using testing_support::PrintTo;

class SpeciesMistakeTest : public ::testing::TestWithParam<BadCase> {};

// Asks only that the expected line is present, since one bad file can cause several mistakes. With
// just Amber on the list, for instance, Basil0's species 1, the shop's critletID 1 and the team's
// slot 1 all lose their species.
TEST_P(SpeciesMistakeTest, TheMistakeNamesFileFieldAndReason) {
  testing_support::GameTestContext context;
  SpeciesContent content;
  content.Write(GetParam().file, GetParam().text);
  const std::vector<std::string> found = content.Check(context.GetEngine());
  EXPECT_NE(std::find(found.begin(), found.end(), GetParam().expected), found.end())
      << "expected: " << GetParam().expected << "\ngot:" << ListedMistakes(found);
}

// The expected texts are compared in full, so a reworded message must be changed here as well.
// Scene mistakes name their object in two ways: species rules give its path, as in
// "/Shop.CritletOffer", and range rules give its index, where objects[1] is the one after the
// Config.
const BadCase kBadCases[] = {
    {"AFormOfASpeciesNotOnTheList", "templates/critlets/Cedar0.json",
     R"({"name": "Cedar0", "components": [{"type": "Critlet", "critletID": 5}]})",
     "templates/critlets/Cedar0.json:Critlet.critletID: species 5 does not exist: Config.critletConfigs has 2 species (0 to 1)"},
    {"ARarityListNamingASpeciesOffTheList", "templates/core/Config.json",
     R"({"name": "Config", "components": [{"type": "Config", "critletConfigs": ["critlets/Amber"], "epicConfigs": ["critlets/Basil"]}]})",
     "templates/core/Config.json:Config.epicConfigs[0]: critlets/Basil is not in critletConfigs"},
    {"ASpeciesListedTwice", "templates/core/Config.json",
     R"({"name": "Config", "components": [{"type": "Config", "critletConfigs": ["critlets/Amber", "critlets/Basil", "critlets/Amber"]}]})",
     "templates/core/Config.json:Config.critletConfigs[2]: critlets/Amber is species 0 already"},
    {"AFormCarryingAnotherSpeciesNumber", "assets/critlets/Basil.json",
     R"({"type": "CritletConfig", "evolutions": ["critlets/Amber0"], "startFullHP": 90})",
     "templates/core/Config.json:Config.critletConfigs[1]: critlets/Basil.evolutions[0] \"Amber0\" says species 0 form 0, "
     "expected species 1 form 0"},
    {"ALeagueWithoutItsRewardSpecies", "templates/core/Config.json",
     R"({"name": "Config", "components": [{"type": "Config", "critletConfigs": ["critlets/Amber", "critlets/Basil"], "ratingStart": [30]}]})",
     "templates/core/Config.json:Config.ratingStart[0]: league 0 rewards species 18, but Config.critletConfigs has 2 species (0 to 1)"},
    {"ACoachDrawingFromAPropInsteadOfAForm", "scenes/Level.json",
     R"({"objects": [{"template": "core/Config"}, {"name": "Coach", "components": [{"type": "Coach", "critletTemplates": ["critlets/Basil0", "Prop"]}]}]})",
     "scenes/Level.json:/Coach.Coach.critletTemplates[1]: \"Prop\" is no Critlet form (it has no Critlet)"},
    {"AShopOfferOfAMissingSpecies", "scenes/Level.json",
     R"({"objects": [{"template": "core/Config"}, {"name": "Shop", "components": [{"type": "CritletOffer", "critletID": 7}]}]})",
     "scenes/Level.json:/Shop.CritletOffer.critletID: species 7 does not exist: Config.critletConfigs has 2 species (0 to 1)"},
    {"ATeamSlotOfAMissingSpecies", "scenes/Level.json",
     R"({"objects": [{"template": "core/Config"}, {"name": "Team", "components": [{"type": "CritletManager", "critletIndexes": [0, -2]}]}]})",
     "scenes/Level.json:/Team.CritletManager.critletIndexes[1]: species -2 does not exist: Config.critletConfigs has 2 species (0 to 1)"},
    {"NegativeHP", "assets/critlets/Amber.json",
     R"({"type": "CritletConfig", "evolutions": ["critlets/Amber0"], "startFullHP": -10})",
     "assets/critlets/Amber.json:startFullHP: must be from 1 to 10000000, got -10"},
    {"NegativeUpgradePrice", "assets/critlets/Amber.json",
     R"({"type": "CritletConfig", "evolutions": ["critlets/Amber0"], "startFullHP": 80, "plusPrice": -20})",
     "assets/critlets/Amber.json:plusPrice: must be from 0 to 1000000000, got -20"},
    {"ANegativeRespawnTime", "scenes/Level.json",
     R"({"objects": [{"template": "core/Config"}, {"name": "Spawn", "components": [{"type": "EnemySpawn", "respawnTime": -3}]}]})",
     "scenes/Level.json:objects[1].EnemySpawn.respawnTime: must be from 0 to 604800, got -3"},
    {"AChanceAboveAHundredPercent", "templates/core/Config.json",
     R"({"name": "Config", "components": [{"type": "Config", "critletConfigs": ["critlets/Amber", "critlets/Basil"], "epicPercentChance": 120}]})",
     "templates/core/Config.json:Config.epicPercentChance: must be from 0 to 100, got 120"},
    {"AGroupOfMinusOne", "scenes/Level.json",
     R"({"objects": [{"template": "core/Config"}, {"name": "Spawn", "components": [{"type": "EnemySpawn", "enemyCount": -1}]}]})",
     "scenes/Level.json:objects[1].EnemySpawn.enemyCount: must be from 0 to 1000, got -1"},
};
// ValuesIn copies the rows, and their pointers stay valid because they point to string literals.
INSTANTIATE_TEST_SUITE_P(Bad, SpeciesMistakeTest, ::testing::ValuesIn(kBadCases), testing_support::CaseName);

}  // namespace
