// `critlets events [--json] [--name N]`: prints the analytics events kept in the data folder, oldest first.
#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <iosfwd>
#include <string>

namespace app {

class EventsCommand {
 public:
  /// `dataFolder` is asked when the command runs, so --data-dir is parsed by then.
  EventsCommand(CLI::App& parent, std::function<std::string()> dataFolder);

  [[nodiscard]] bool Parsed() const;
  /// 0; 2 when the data folder holds no analytics store or it cannot be read. The store is only read.
  int Run(std::ostream& out, std::ostream& err) const;

 private:
  std::function<std::string()> dataFolder;
  CLI::App* events = nullptr;
  bool json = false;     // one JSON object a line
  std::string name;      // only events of this name
};

}  // namespace app
