// A mistake found in a content file: the file, the JSON path of the field and the reason.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct ContentError {
  std::string file;    // path as given, e.g. "content/scenes/Level3.json"
  std::string path;    // JSON path, e.g. "objects[3].EnemySpawn.respawnTime"; empty for the whole file
  std::string reason;  // e.g. "expected number, got string"

  /// "file:path: reason" (or "file: reason").
  [[nodiscard]] std::string ToString() const {
    return path.empty() ? file + ": " + reason : file + ":" + path + ": " + reason;
  }
};

using ContentErrors = std::vector<ContentError>;

}  // namespace engine
