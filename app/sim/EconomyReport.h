// The designer's report of a simulation, or of two side by side: report.md with its tables of
// percentiles and the charts under plots/.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/sim/ReportPlots.h"

namespace app {

/// Writes folder/report.md (and with `charts` the PNGs it shows). `howMade` is the command line
/// that makes it again. Two simulations are compared: the second against the first.
bool WriteReport(const std::filesystem::path& folder, const std::vector<SimulationView>& simulations,
                 const std::string& howMade, bool charts, std::string& error);

}  // namespace app
