// `critlets save dump FILE` and `critlets save write FILE --counts 1,2 --costs 3,4` (`--counts=`: none).
#pragma once

#include <CLI/CLI.hpp>
#include <iosfwd>
#include <string>

namespace app {

class SaveCommand {
 public:
  explicit SaveCommand(CLI::App& parent);

  [[nodiscard]] bool Parsed() const;
  /// 0 when done; 2 with a clear message when the file cannot be read or written.
  int Run(std::ostream& out, std::ostream& err) const;

 private:
  CLI::App* save = nullptr;
  CLI::App* dump = nullptr;
  CLI::App* write = nullptr;
  std::string file;              // FILE
  std::string countsText;        // --counts, comma separated
  std::string costsText;         // --costs, comma separated
};

}  // namespace app
