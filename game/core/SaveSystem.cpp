#include "game/core/SaveSystem.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "engine/core/FileAside.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "game/core/SaveData.h"

namespace critlets {

namespace fs = std::filesystem;

namespace {

/// The save file kept open for the frames' writes, while it is the file at its path.
struct OpenFile {
  int fd = -1;
  fs::path path;
  std::string folder;  // the data folder it was opened in
  std::size_t size = 0;
  void Close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};
OpenFile kept;

}  // namespace

fs::path SaveSystem::FilePath() { return fs::path(Application::DataFolder()) / FileName; }

bool SaveSystem::Overwrite(const std::vector<int>& unlockingResourcesCosts, const std::vector<int>& playerResourcesCounts) {
  static std::vector<uint8_t> bytes;  // kept: the frames that write the file over allocate nothing
  SaveData::Serialize(unlockingResourcesCosts, playerResourcesCounts, bytes);
  // The kept file is still the one at the path while the data folder is the one it was opened in.
  if (kept.fd >= 0 && kept.size == bytes.size() && kept.folder == Application::DataFolder()) {
    if (::pwrite(kept.fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size())) return true;
  }
  const fs::path path = FilePath();
  // A new file (or one of another length) is made whole beside and renamed in; later frames write over it.
  if (!Save(&unlockingResourcesCosts, &playerResourcesCounts, false)) return false;
  kept.fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  kept.path = path;
  kept.folder = Application::DataFolder();
  kept.size = bytes.size();
  return true;
}

bool SaveSystem::WriteFile(const fs::path& path, const SaveData& data, bool toDisk) {
  if (path == kept.path) kept.Close();  // the rename puts another file there
  const std::vector<uint8_t> bytes = data.Serialize();
  const fs::path temporary = path.string() + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0 &&
                 (!toDisk || ::fsync(::fileno(file)) == 0);
  if (file) written &= std::fclose(file) == 0;
  std::error_code ec;
  if (written) fs::rename(temporary, path, ec);
  if (written && !ec) {
    if (toDisk) {
      // The rename itself reaches the disk with its folder.
      const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
      if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
      }
    }
    return true;
  }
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

bool SaveSystem::Save(const std::vector<int>* unlockingResourcesCosts, const std::vector<int>* playerResourcesCounts,
                      bool toDisk) {
  if (!unlockingResourcesCosts || !playerResourcesCounts) return false;
  if (WriteFile(FilePath(), SaveData(*unlockingResourcesCosts, *playerResourcesCounts), toDisk)) return true;
  Log::WarningOnce("save-write", "SAVE", "[SaveSystem] " + FilePath().string() + " could not be written; the previous save is kept");
  return false;
}

void SaveSystem::KeepAside(const std::string& why) {
  const fs::path path = FilePath();
  if (path == kept.path) kept.Close();
  std::string error;
  const std::string aside = FileAside::Move(path.string(), "bad", error);
  Log::Warning("SAVE", "[SaveSystem] " + path.string() + " " + why + "; " +
                           (aside.empty() ? "it could not be moved aside (" + error + ")" : "moved to " + aside) +
                           ", the level starts from its own costs");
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
    KeepAside("cannot be read (" + (reason.empty() ? std::string("unreadable") : reason) + ")");
    return;
  }
  SaveData::globalIslandsResourcesCosts = std::move(data->islandsResourcesCosts);
  SaveData::globalPlayerResourcesCounts = std::move(data->playerResourcesCounts);
}

void SaveSystem::Delete() { Save(nullptr, nullptr); }

void SaveSystem::DeleteFile() {
  if (FilePath() == kept.path) kept.Close();
  std::error_code ec;
  fs::remove(FilePath(), ec);
}

}  // namespace critlets
