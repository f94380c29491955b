// The nickname list of coaches and league rivals: the text resource "Nicknames", one name a line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace critlets {

class Nicknames final {
 public:
  /// The text resource "Nicknames" split at line feeds only: every piece counts, an empty one too,
  /// and a carriage return stays part of its name. Empty when the resource is missing.
  [[nodiscard]] static std::vector<std::string> Load();
  [[nodiscard]] static std::vector<std::string> Split(std::string_view text);
  /// One name drawn uniformly; empty for an empty list.
  [[nodiscard]] static std::string Draw(const std::vector<std::string>& names);
};

}  // namespace critlets
