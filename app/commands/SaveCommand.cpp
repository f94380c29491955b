/*
 * Converts between save files and text: `dump` prints a file as one line of JSON, `write` builds a
 * file from two comma-separated lists. The lists are kept as text during the parse, where
 * validators check them, and become numbers in Run(). Both subcommands bind the same file member,
 * and exactly one of them can be parsed.
 */
#include "app/commands/SaveCommand.h"

#include <nlohmann/json.hpp>
#include <ostream>

#include "app/commands/OptionChecks.h"
#include "game/core/SaveSystem.h"

namespace app {

SaveCommand::SaveCommand(CLI::App& parent) {
  save = parent.add_subcommand("save", "Read and write save files");
  save->require_subcommand(1);
  dump = save->add_subcommand("dump", "Print a save file as JSON");
  dump->add_option("FILE", file, "The save file")->required();
  write = save->add_subcommand("write", "Write a save file");
  write->add_option("FILE", file, "The save file")->required();
  // "--counts=" (or --counts "") is the empty list: a save file may hold none.
  write->add_option("--counts", countsText, "Player-resource counts, comma separated (empty: none)")
      ->expected(0, 1)
      ->check(OptionChecks::WholeList());
  write->add_option("--costs", costsText, "Unlocking costs, comma separated (empty: none)")
      ->expected(0, 1)
      ->check(OptionChecks::WholeList());
}

bool SaveCommand::Parsed() const { return dump->parsed() || write->parsed(); }

int SaveCommand::Run(std::ostream& out, std::ostream& err) const {
  if (write->parsed()) {
    std::vector<int> counts;
    std::vector<int> costs;
    std::string error;  // the validators have passed both
    // An option left out leaves its text empty, which parses to an empty list.
    OptionChecks::ParseWholeList(countsText, counts, error);
    OptionChecks::ParseWholeList(costsText, costs, error);
    // SaveData takes the costs first, the reverse of the option order; both are vectors of int, so
    // a swap would still compile.
    if (!critlets::SaveSystem::WriteFile(file, critlets::SaveData(costs, counts))) {
      err << "save: " << file << " cannot be written\n";
      return 2;
    }
    return 0;
  }
  std::string reason;
  const auto data = critlets::SaveSystem::ReadFile(file, &reason);
  if (!data) {
    err << "save: " << file << " is not a save file: " << reason << '\n';
    return 2;
  }
  // ordered_json keeps the counts ahead of the costs; plain json would sort the keys.
  nlohmann::ordered_json json;
  json["playerResourcesCounts"] = data->playerResourcesCounts;
  json["islandsResourcesCosts"] = data->islandsResourcesCosts;
  out << json.dump() << '\n';
  return 0;
}

}  // namespace app
