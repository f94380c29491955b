/*
 * Joins subsystem and message into one line, masks the registered secrets in it, prints it to
 * standard error if the level allows and hands it to the listeners. The logging calls all end in
 * Send, which works on the one LogState kept for the process. Adding or removing a listener
 * replaces the list and leaves the old one as it was, so a send that is under way keeps walking
 * the list it started with.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Assert.h"

namespace engine {

namespace {

// Old and new listener lists share these entries, so setting `removed` also reaches a send that
// walks an older list.
struct ListenerEntry {
  int id = 0;
  Log::Listener fn;
  bool removed = false;
};

struct LogState {
  std::shared_ptr<std::vector<std::shared_ptr<ListenerEntry>>> listeners =
      std::make_shared<std::vector<std::shared_ptr<ListenerEntry>>>();
  // Ids count up from 1 and are not handed out again after a removal.
  int nextId = 1;
  LogLevel level = LogLevel::Info;
  // The transparent comparison lets find take a string_view without building a string.
  std::set<std::string, std::less<>> onceKeys;
  std::vector<std::string> secrets;
  bool sending = false;
};

LogState& State() {
  // Built on first use, so a static initializer in another source file can already log.
  static LogState state;
  return state;
}

}  // namespace

const char* LogTypeName(LogType type) {
  switch (type) {
    case LogType::Log: return "Log";
    case LogType::Warning: return "Warning";
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Exception: return "Exception";
  }
  return "Log";
}

std::optional<LogLevel> LogLevelFromName(std::string_view name) {
  constexpr std::pair<std::string_view, LogLevel> kNames[] = {{"quiet", LogLevel::Quiet},
                                                               {"error", LogLevel::Error},
                                                               {"warning", LogLevel::Warning},
                                                               {"info", LogLevel::Info},
                                                               {"debug", LogLevel::Debug}};
  // The match is exact and case-sensitive: "info" is found, "Info" is not.
  for (const auto& [levelName, level] : kNames) {
    if (name == levelName) return level;
  }
  return std::nullopt;
}

namespace {

/// The level at which a line of this type starts to be printed.
LogLevel LevelOf(LogType type) {
  switch (type) {
    case LogType::Log: return LogLevel::Info;
    case LogType::Warning: return LogLevel::Warning;
    case LogType::Error:
    case LogType::Assert:
    case LogType::Exception: return LogLevel::Error;
  }
  return LogLevel::Info;
}

// The type and the printing level are separate because Debug sends a plain Log line that needs the
// Debug level to be printed.
void Send(LogType type, LogLevel printedFrom, std::string_view subsystem, std::string_view message) {
  LogState& state = State();
  std::string line;
  line.reserve(subsystem.size() + message.size() + 2);
  line.append(subsystem).append(": ").append(message);
  // Masking works on the joined line before either output, so a secret in the subsystem is covered
  // too.
  for (const std::string& secret : state.secrets) {
    for (std::size_t at = line.find(secret); at != std::string::npos; at = line.find(secret, at)) {
      line.replace(at, secret.size(), "[secret]");
    }
  }
  // Compares by enum order: at Warning (2), Error (1) and Warning lines are printed but Info (3)
  // is not. Quiet (0) prints nothing, as the lowest level a line can have is Error.
  if (static_cast<int>(state.level) >= static_cast<int>(printedFrom)) std::fprintf(stderr, "%s\n", line.c_str());
  // A listener that logs would recurse for ever; its own lines are printed only.
  if (state.sending) return;
  state.sending = true;
  // Keeps the current list alive during the walk. A listener added meanwhile goes into a new list
  // and first hears the next line.
  auto snapshot = state.listeners;
  for (const auto& entry : *snapshot) {
    // A listener that an earlier one removed during this line is still in the snapshot; the flag
    // keeps it from being called.
    if (!entry->removed) entry->fn(line, std::string(), type);
  }
  state.sending = false;
}

}  // namespace

void Log::Info(std::string_view subsystem, std::string_view message) { Write(LogType::Log, subsystem, message); }
void Log::Warning(std::string_view subsystem, std::string_view message) { Write(LogType::Warning, subsystem, message); }
void Log::Error(std::string_view subsystem, std::string_view message) { Write(LogType::Error, subsystem, message); }
void Log::Debug(std::string_view subsystem, std::string_view message) {
  Send(LogType::Log, LogLevel::Debug, subsystem, message);
}

void Log::Write(LogType type, std::string_view subsystem, std::string_view message) {
  Send(type, LevelOf(type), subsystem, message);
}

void Log::WarningOnce(std::string_view key, std::string_view subsystem, std::string_view message) {
  auto& keys = State().onceKeys;
  if (keys.find(key) != keys.end()) return;
  // The key is used up even when the current level keeps the warning from being printed.
  keys.emplace(key);
  Warning(subsystem, message);
}

int Log::AddListener(Listener listener) {
  LogState& state = State();
  auto entry = std::make_shared<ListenerEntry>();
  entry->id = state.nextId++;
  entry->fn = std::move(listener);
  // Copies the pointers, not the entries, so both lists see the same `removed` flag.
  auto next = std::make_shared<std::vector<std::shared_ptr<ListenerEntry>>>(*state.listeners);
  next->push_back(entry);
  state.listeners = std::move(next);
  return entry->id;
}

void Log::RemoveListener(int id) {
  LogState& state = State();
  auto next = std::make_shared<std::vector<std::shared_ptr<ListenerEntry>>>();
  for (const auto& entry : *state.listeners) {
    if (entry->id == id) {
      entry->removed = true;
    } else {
      next->push_back(entry);
    }
  }
  state.listeners = std::move(next);
}

void Log::SetLevel(LogLevel level) { State().level = level; }

void Log::RegisterSecret(std::string value) {
  // This also keeps out an empty value, which find would match at any position, so that the loop
  // in Send would not end.
  if (value.size() < 4) return;
  State().secrets.push_back(std::move(value));
}

void Log::ClearSecrets() { State().secrets.clear(); }

// Writes straight to standard error instead of through Log, so a contract broken inside a listener
// is still printed; listeners don't hear of it.
[[noreturn]] void AssertFailed(const char* expression, const char* message, const char* file, int line) {
  std::fprintf(stderr, "ENGINE: [%s:%d] contract broken: %s (%s)\n", file, line, message, expression);
  std::fflush(stderr);
  std::abort();
}

}  // namespace engine
