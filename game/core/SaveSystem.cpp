#include "game/core/SaveSystem.h"

#include "engine/platform/Application.h"

namespace critlets {

std::filesystem::path SaveSystem::FilePath() { return std::filesystem::path(Application::DataFolder()) / FileName; }

void SaveSystem::DeleteFile() {
  std::error_code ec;
  std::filesystem::remove(FilePath(), ec);
}

}  // namespace critlets
