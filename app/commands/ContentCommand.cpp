/*
 * Hooks `content check` into the command line and runs the check on an engine of its own. CLI11
 * fills the folder member while parsing, so Run() is for after the parse, once Parsed() is true.
 * The check itself is a free function that needs no command line: it registers types, loads the
 * folder, runs the game's checks over the library and turns the collected errors into text.
 */
#include "app/commands/ContentCommand.h"

#include <ostream>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/setup/EngineSetup.h"
#include "game/GameTypes.h"

namespace app {

ContentCommand::ContentCommand(CLI::App& parent, std::function<std::filesystem::path()> defaultFolderFn)
    : defaultFolder(std::move(defaultFolderFn)) {
  content = parent.add_subcommand("content", "Content tools");
  content->require_subcommand(1);
  check = content->add_subcommand("check", "Validate every content file; list every mistake");
  // CLI11 keeps a reference to `folder`, so this object must stay at its address until parsing is
  // over.
  check->add_option("DIR", folder, "Content folder (default: the game's)");
}

bool ContentCommand::Parsed() const { return check->parsed(); }

int ContentCommand::Run(std::ostream& out, std::ostream& err) const {
  const std::filesystem::path root = folder.empty() ? defaultFolder() : std::filesystem::path(folder);
  std::string counts;
  if (!CheckContentFolder(root, err, &counts)) return 2;
  out << root.generic_string() << ": " << counts << ": no mistakes\n";
  return 0;
}

bool CheckContentFolder(const std::filesystem::path& root, std::ostream& err, std::string* counts) {
  engine::RegisterEngineTypes(engine::ComponentRegistry::Global(), engine::AssetRegistry::Global());
  critlets::RegisterGameTypes(engine::ComponentRegistry::Global(), engine::AssetRegistry::Global());
  engine::Log::SetLevel(engine::LogLevel::Error);
  engine::Engine engine;
  engine::ContentLibrary library(engine);
  library.Load(root);
  library.CheckScenes(critlets::CheckScene);
  library.Check(critlets::CheckContent);
  // Nothing is tested between the load and the two checks, so one run can report mistakes from all
  // of them.
  if (!library.Errors().empty()) {
    for (const auto& error : library.Errors()) err << error.ToString() << '\n';
    err << library.Errors().size() << " mistake(s) in " << root.generic_string() << '\n';
    return false;
  }
  // `counts` is optional, and stays untouched when there are mistakes.
  if (counts) {
    *counts = std::to_string(library.SceneCount()) + " scenes";
    if (library.EditingSceneCount() > 0) *counts += " (and " + std::to_string(library.EditingSceneCount()) + " of the layout tools)";
    *counts += ", " + std::to_string(library.TemplateNames().size()) + " templates, " + std::to_string(library.Assets().size()) +
               " assets";
  }
  return true;
}

}  // namespace app
