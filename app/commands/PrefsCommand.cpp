/*
 * Dumps, reads or changes the settings store from the command line. Run() works out the store's
 * path and hands over to the subcommand that was parsed. Dump and Get share a read-only opening
 * step, while Set checks its value first, then makes the folder and opens the store for writing.
 * Results go to `out` and complaints to `err`, so the output can be piped.
 */
#include "app/commands/PrefsCommand.h"

#include <charconv>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>

#include "engine/platform/Application.h"
#include "engine/settings/SettingsStore.h"

namespace app {

namespace {

/// The whole text as a 32-bit integer ("-12", "+7"), or nothing.
std::optional<int32_t> ParseInt32(const std::string& text) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  // from_chars takes a '-' but no '+', so the plus is stepped over here.
  if (begin != end && *begin == '+') ++begin;
  int32_t parsed = 0;
  const auto [stop, error] = std::from_chars(begin, end, parsed);
  // Refuses "12a" (text left over), "2147483648" (one above the largest value) and "" or a lone
  // "+" (no digits).
  if (error != std::errc() || stop != end || begin == end) return std::nullopt;
  return parsed;
}

}  // namespace

PrefsCommand::PrefsCommand(CLI::App& parent, std::function<std::string()> folder) : dataFolder(std::move(folder)) {
  prefs = parent.add_subcommand("prefs", "Read or change the stored settings in the data folder");
  // Exactly one subcommand is required, so `get` and `set` can bind the same `key` member without
  // both filling it.
  prefs->require_subcommand(1);
  dump = prefs->add_subcommand("dump", "Print every stored setting as one JSON object");
  get = prefs->add_subcommand("get", "Print one setting; a missing key exits with 1");
  get->add_option("KEY", key, "Setting key (case-sensitive)")->required();
  set = prefs->add_subcommand("set", "Store one setting, committed before the command returns");
  set->add_option("KEY", key, "Setting key (case-sensitive)")->required();
  set->add_option("VALUE", value, "A 32-bit integer, or any text with --string")->required();
  set->add_flag("--string", asString, "Store VALUE as text");
}

bool PrefsCommand::Parsed() const { return prefs->parsed(); }

int PrefsCommand::Run(std::ostream& out, std::ostream& err) const {
  // An empty function falls back to the platform's data folder.
  const std::string folder = dataFolder ? dataFolder() : engine::Application::DataFolder();
  const std::string path = folder + "/" + engine::SettingsStore::FileName;
  if (dump->parsed()) return Dump(path, out, err);
  if (get->parsed()) return Get(path, out, err);
  if (set->parsed()) return Set(folder, path, err);
  // The parser already demands a subcommand; this answers a Run() made without one.
  err << "prefs: name a subcommand: dump, get or set\n";
  return 2;
}

/// The store as it is on disk, opened for reading only; none (with the reason printed) when it cannot
/// be read. A folder without a store reads as an empty one.
std::unique_ptr<engine::SettingsStore> OpenForReading(const std::string& path, std::ostream& err) {
  engine::SettingsOptions options;
  options.readOnly = true;
  auto store = std::make_unique<engine::SettingsStore>(path, options);
  const engine::SettingsAccess access = store->Access();
  // The other access states count as readable. For a newer store the problem text stands alone;
  // for an unreadable one it follows "cannot be read: ".
  if (access == engine::SettingsAccess::Newer || access == engine::SettingsAccess::Unreadable) {
    err << "prefs: " << path << " " << (access == engine::SettingsAccess::Newer ? "" : "cannot be read: ")
        << store->Problem() << "\n";
    return nullptr;
  }
  return store;
}

int PrefsCommand::Dump(const std::string& path, std::ostream& out, std::ostream& err) const {
  const auto store = OpenForReading(path, err);
  if (!store) return 2;
  nlohmann::json settings = nlohmann::json::object();
  // The kind picks the getter, so integers become JSON numbers and the rest strings.
  // nlohmann::json sorts object keys, so the output order does not depend on Keys().
  for (const std::string& name : store->Keys()) {
    if (store->KindOf(name) == engine::SettingKind::Int) {
      settings[name] = store->GetInt(name);
    } else {
      settings[name] = store->GetString(name);
    }
  }
  // -1 puts everything on one line, and false leaves UTF-8 unescaped. With `replace`, invalid
  // UTF-8 in a stored text becomes U+FFFD; the default handler would throw.
  out << settings.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  return 0;
}

int PrefsCommand::Get(const std::string& path, std::ostream& out, std::ostream& err) const {
  const auto store = OpenForReading(path, err);
  if (!store) return 2;
  // Asked before reading, so that a missing key gives 1 instead of printing some default value.
  if (!store->HasKey(key)) {
    err << "prefs: no setting \"" << key << "\" in " << path << "\n";
    return 1;
  }
  if (store->KindOf(key) == engine::SettingKind::Int) {
    out << store->GetInt(key) << "\n";
  } else {
    // Text is printed raw, without the quotes that `dump` gives it.
    out << store->GetString(key) << "\n";
  }
  return 0;
}

int PrefsCommand::Set(const std::string& folder, const std::string& path, std::ostream& err) const {
  // With --string even "42" is stored as text. A bad integer is refused before the folder or the
  // store is touched.
  const std::optional<int32_t> number = asString ? std::nullopt : ParseInt32(value);
  if (!asString && !number) {
    err << "prefs: \"" << value << "\" is not a 32-bit integer; add --string to store it as text\n";
    return 2;
  }
  if (!engine::Application::EnsureFolder(folder)) {
    err << "prefs: the data folder " << folder << " cannot be made or written\n";
    return 2;
  }
  engine::SettingsStore store(path);
  // A store can be constructed and still be unable to keep anything on disk, so this is asked
  // before setting the value.
  if (!store.IsPersistent()) {
    err << "prefs: " << path << " cannot be written: " << store.Problem() << "\n";
    return 2;
  }
  if (number) {
    store.SetInt(key, *number);
  } else {
    store.SetString(key, value);
  }
  // The setters' success is read from the store afterwards; without this a failed write would exit
  // with 0.
  if (store.HasFailedWrites()) {
    err << "prefs: could not store \"" << key << "\" in " << path << "\n";
    return 2;
  }
  return 0;
}

}  // namespace app
