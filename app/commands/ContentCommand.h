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

}  // namespace app
