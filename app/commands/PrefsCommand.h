// `critlets prefs dump|get|set`: reads and writes the settings store in the data folder.
#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <iosfwd>
#include <string>

namespace app {

/// Adds `prefs` and its subcommands to the command line. Parse, then, when Parsed(), Run() does the
/// work and gives the exit status. Meant for a closed game: a running one keeps its own cache and
/// overwrites what it has cached.
class PrefsCommand {
 public:
  /// `dataFolder` is asked when the command runs, so --data-dir is parsed by then.
  PrefsCommand(CLI::App& parent, std::function<std::string()> dataFolder);

  [[nodiscard]] bool Parsed() const;

  /// 0: done; 1: `get` of a missing key; 2: a store that cannot be read (damaged, unreadable, from a
  /// newer version), a value that is not a 32-bit integer (without --string) or a store that cannot
  /// be written. `dump` and `get` open the store read-only and never change or move it.
  int Run(std::ostream& out, std::ostream& err) const;

 private:
  [[nodiscard]] int Dump(const std::string& path, std::ostream& out, std::ostream& err) const;
  [[nodiscard]] int Get(const std::string& path, std::ostream& out, std::ostream& err) const;
  [[nodiscard]] int Set(const std::string& folder, const std::string& path, std::ostream& err) const;

  std::function<std::string()> dataFolder;  // resolved at Run
  CLI::App* prefs = nullptr;                // `prefs`
  CLI::App* dump = nullptr;                 // `prefs dump`
  CLI::App* get = nullptr;                  // `prefs get KEY`
  CLI::App* set = nullptr;                  // `prefs set KEY VALUE [--string]`
  std::string key;                          // KEY of get and set
  std::string value;                        // VALUE of set
  bool asString = false;                    // --string: store VALUE as text
};

}  // namespace app
