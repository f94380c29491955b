/*
 * Renames a file to an unused, time-stamped name in the same directory. Move asks FreeName for the
 * target, renames the main file, and touches the log files only once that has worked.
 */
#include "engine/core/FileAside.h"

#include <ctime>
#include <filesystem>

namespace engine {

namespace {

std::string TimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

bool Exists(const std::string& file) {
  // Looks at a link itself, not what it points to, so a dangling link still counts as a taken
  // name.
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(file, error));
}

}  // namespace

std::string FileAside::FreeName(const std::string& file, const std::string& label) {
  const std::string stem = file + "." + label + "-" + TimeStamp();
  std::string name = stem;
  // Numbering starts at 2 because the bare stem is the first try. A leftover -wal also blocks a
  // name, since it would otherwise sit beside the wrong file.
  for (int n = 2; Exists(name) || Exists(name + "-wal"); ++n) name = stem + "-" + std::to_string(n);
  return name;
}

std::string FileAside::Move(const std::string& file, const std::string& label, std::string& error, bool withLog) {
  const std::string target = FreeName(file, label);
  std::error_code ec;
  std::filesystem::rename(file, target, ec);
  if (ec) {
    error = ec.message();
    return {};
  }
  if (withLog) {
    for (const char* suffix : {"-wal", "-shm"}) {
      if (Exists(file + suffix)) std::filesystem::rename(file + suffix, target + suffix, ec);
    }
  }
  return target;
}

}  // namespace engine
