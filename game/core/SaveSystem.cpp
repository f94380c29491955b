#include "game/core/SaveSystem.h"

#include <cstdio>
#include <fstream>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "game/core/SaveData.h"

namespace critlets {

namespace fs = std::filesystem;

fs::path SaveSystem::FilePath() { return fs::path(Application::DataFolder()) / FileName; }

bool SaveSystem::WriteFile(const fs::path& path, const SaveData& data) {
  const std::vector<uint8_t> bytes = data.Serialize();
  const fs::path temporary = path.string() + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0 &&
                 ::fsync(::fileno(file)) == 0;
  if (file) written &= std::fclose(file) == 0;
  std::error_code ec;
  if (written) fs::rename(temporary, path, ec);
  if (written && !ec) return true;
  fs::remove(temporary, ec);
  return false;
}

std::optional<SaveData> SaveSystem::ReadFile(const fs::path& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot be opened";
    return std::nullopt;
  }
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return SaveData::Parse(bytes, error);
}

void SaveSystem::Save(const std::vector<int>* unlockingResourcesCosts, const std::vector<int>* playerResourcesCounts) {
  if (!unlockingResourcesCosts || !playerResourcesCounts) return;
  if (!WriteFile(FilePath(), SaveData(*unlockingResourcesCosts, *playerResourcesCounts))) {
    Log::Warning("SAVE", "[SaveSystem] " + FilePath().string() + " could not be written; the previous save is kept");
  }
}

void SaveSystem::Load() {
  const fs::path path = FilePath();
  SaveData::globalIslandsResourcesCosts.reset();
  SaveData::globalPlayerResourcesCounts.reset();
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    Save(nullptr, nullptr);
    return;
  }
  std::string reason;
  std::optional<SaveData> data = ReadFile(path, &reason);
  if (!data) {
    const fs::path aside = path.string() + ".bad";
    fs::rename(path, aside, ec);
    Log::Warning("SAVE", "[SaveSystem] " + path.string() + " cannot be read (" + (reason.empty() ? "unreadable" : reason) +
                             "); moved to " + aside.string() + ", the level starts from its own costs");
    return;
  }
  SaveData::globalIslandsResourcesCosts = std::move(data->islandsResourcesCosts);
  SaveData::globalPlayerResourcesCounts = std::move(data->playerResourcesCounts);
}

void SaveSystem::Delete() { Save(nullptr, nullptr); }

void SaveSystem::DeleteFile() {
  std::error_code ec;
  fs::remove(FilePath(), ec);
}

}  // namespace critlets
