// `critlets simulate`: many fresh games played by the bot in separate processes, their series, a
// summary of percentiles and the designer's report; `--compare` plays two content folders on the
// same seeds, `--shard K/N` one share of the seeds, and `simulate merge` joins the shares.
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/sim/SimulationPlan.h"

namespace app {

class SimulateCommand {
 public:
  /// `contentFolder` is the game's content folder (the global --content); `commandLine` is how
  /// the report says it was made.
  SimulateCommand(CLI::App& parent, std::function<std::filesystem::path()> contentFolder, std::string program,
                  std::string commandLine);

  [[nodiscard]] bool Parsed() const;
  /// 0 when every run finished and the report is written; 1 when a run failed; 2 on bad input
  /// (before any run); 130 when interrupted, with what finished kept and summarised.
  int Run(std::ostream& out, std::ostream& err);

 private:
  int Simulate(std::ostream& out, std::ostream& err);
  int Compare(std::ostream& out, std::ostream& err);
  int Merge(std::ostream& out, std::ostream& err);

  std::function<std::filesystem::path()> contentFolder;
  std::string program;
  std::string commandLine;
  CLI::App* simulate = nullptr;
  CLI::App* merge = nullptr;
  SimulationPlan plan;
  int jobs = 0;                          // 0: the machine's cores
  std::string out = "simulation";        // the output folder
  std::string shard;                     // "K/N"
  std::vector<std::string> compare;      // two content folders
  std::vector<std::string> mergeFolders; // the shards' output folders
  std::string mergeOut = "merged";
};

}  // namespace app
