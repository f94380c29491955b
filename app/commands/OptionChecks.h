// Checks of the command line's values, with short messages that say what is allowed: "--frames: must
// be a whole number from 0 to 100000000, got -5".
#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

namespace app {

class OptionChecks {
 public:
  /// A whole number from `least` to `most`.
  [[nodiscard]] static CLI::Validator WholeNumber(long long least, long long most);
  /// A number (a point for decimals) from `least` to `most`.
  [[nodiscard]] static CLI::Validator RealNumber(double least, double most);
  /// One of `names`, spelt as they are.
  [[nodiscard]] static CLI::Validator OneOf(std::vector<std::string> names);
  /// Whole numbers separated by commas; an empty text is the empty list.
  [[nodiscard]] static CLI::Validator WholeList();

  /// "1,2,3" as numbers, "" as none; false with the reason when a part is not a whole number.
  static bool ParseWholeList(const std::string& text, std::vector<int>& out, std::string& error);
};

}  // namespace app
