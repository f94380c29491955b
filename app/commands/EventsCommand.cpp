/*
 * Prints stored analytics events as text or as JSON, one event a line. The options are bound to
 * members that CLI11 fills during the parse; Run() then asks for the data folder, reads the whole
 * store into memory and filters and formats it in the order it was read.
 */
#include "app/commands/EventsCommand.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>

#include "services/analytics/LocalAnalytics.h"

namespace app {

EventsCommand::EventsCommand(CLI::App& parent, std::function<std::string()> dataFolderFn)
    : dataFolder(std::move(dataFolderFn)) {
  events = parent.add_subcommand("events", "Print the analytics events kept in the data folder, oldest first");
  events->add_flag("--json", json, "One JSON object a line");
  events->add_option("--name", name, "Only events of this name");
}

bool EventsCommand::Parsed() const { return events->parsed(); }

int EventsCommand::Run(std::ostream& out, std::ostream& err) const {
  const std::filesystem::path store = std::filesystem::path(dataFolder()) / "analytics.db";
  std::string error;
  const auto stored = services::LocalAnalytics::ReadAll(store, &error);
  if (!stored) {
    err << "events: " << store.string() << " cannot be read: " << error << '\n';
    return 2;
  }
  for (const services::AnalyticsEvent& event : *stored) {
    // An empty name means no filter; otherwise the match is exact and case-sensitive.
    if (!name.empty() && event.name != name) continue;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // Each value keeps the type its variant holds, so a number stays a JSON number and text is
    // quoted.
    for (const auto& [key, value] : event.params) std::visit([&](const auto& v) { params[key] = v; }, value);
    if (json) {
      nlohmann::ordered_json line;
      line["time"] = event.time;
      // An unknown play time is written as null, so the key is present on every line.
      line["playSeconds"] = event.playSeconds ? nlohmann::ordered_json(*event.playSeconds) : nlohmann::ordered_json();
      line["kind"] = event.kind;
      line["name"] = event.name;
      line["params"] = params;
      out << line.dump() << '\n';
    } else {
      out << event.time << ' ';
      if (event.playSeconds) {
        out << "play " << nlohmann::json(*event.playSeconds).dump() << "s ";
      } else {
        out << "play ? ";
      }
      out << event.kind << ' ' << event.name << ' ' << params.dump() << '\n';
    }
  }
  return 0;
}

}  // namespace app
