// The report's charts: the data and a gnuplot script for each, drawn to PNG by gnuplot (a
// Debian package that scripts/setup installs). One simulation, or two side by side in two colours.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/sim/SimulationPlan.h"
#include "app/sim/SimulationResults.h"

namespace app {

/// One simulation as the report shows it.
struct SimulationView {
  std::string label;                  // its name in legends and tables
  SimulationPlan plan;
  nlohmann::ordered_json summary;     // what Summarize made of its runs
  const std::vector<RunData>* runs = nullptr;
};

/// The charts, by file name under plots/, with what each shows.
struct Chart {
  const char* file;
  const char* caption;
};
[[nodiscard]] const std::vector<Chart>& Charts();

/// Whether gnuplot can be started here; the reason when not.
[[nodiscard]] bool GnuplotAvailable(std::string& why);

/// Writes plots/data/*.dat, plots/gnuplot/charts.gp and plots/*.png under `folder`.
bool DrawCharts(const std::filesystem::path& folder, const std::vector<SimulationView>& simulations, std::string& error);

}  // namespace app
