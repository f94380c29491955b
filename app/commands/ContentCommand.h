// `critlets content check [DIR]`: validates every content file and lists every mistake found.
#pragma once

#include <CLI/CLI.hpp>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>

namespace app {

class ContentCommand {
 public:
  /// `defaultFolder` is asked when the command runs and no DIR is given.
  ContentCommand(CLI::App& parent, std::function<std::filesystem::path()> defaultFolder);

  [[nodiscard]] bool Parsed() const;
  /// 0 when the content is clean, 2 with every mistake listed (one `file:path: reason` a line).
  int Run(std::ostream& out, std::ostream& err) const;

 private:
  std::function<std::filesystem::path()> defaultFolder;
  CLI::App* content = nullptr;
  CLI::App* check = nullptr;
  std::string folder;  // DIR
};

/// Loads and checks every content file under `root`; false with every mistake printed to `err`
/// (one `file:path: reason` a line, then the count). `counts` gets what the folder holds.
bool CheckContentFolder(const std::filesystem::path& root, std::ostream& err, std::string* counts = nullptr);

}  // namespace app
