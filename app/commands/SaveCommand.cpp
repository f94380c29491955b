#include "app/commands/SaveCommand.h"

#include <nlohmann/json.hpp>
#include <ostream>

#include "game/core/SaveSystem.h"

namespace app {

SaveCommand::SaveCommand(CLI::App& parent) {
  save = parent.add_subcommand("save", "Read and write save files");
  save->require_subcommand(1);
  dump = save->add_subcommand("dump", "Print a save file as JSON");
  dump->add_option("FILE", file, "The save file")->required();
  write = save->add_subcommand("write", "Write a save file");
  write->add_option("FILE", file, "The save file")->required();
  write->add_option("--counts", counts, "Player-resource counts, comma separated")->delimiter(',');
  write->add_option("--costs", costs, "Unlocking costs, comma separated")->delimiter(',');
}

bool SaveCommand::Parsed() const { return dump->parsed() || write->parsed(); }

int SaveCommand::Run(std::ostream& out, std::ostream& err) const {
  if (write->parsed()) {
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
  nlohmann::ordered_json json;
  json["playerResourcesCounts"] = data->playerResourcesCounts;
  json["islandsResourcesCosts"] = data->islandsResourcesCosts;
  out << json.dump() << '\n';
  return 0;
}

}  // namespace app
