/*
 * Looks for species numbers and Critlet forms that content names wrongly, and appends an error
 * with file and field path for each, so one run reports many mistakes. CheckLibrary goes over the
 * templates: every Config found is checked in itself, and the first one then gives the species
 * count for the Critlet templates. CheckScene goes over a scene's objects and takes the species
 * count from the first Config among them. References that are not set are passed over in both.
 */
#include "game/core/CritletReferences.h"

#include <map>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Scene.h"
#include "game/battles/Coach.h"
#include "game/battles/Rating.h"
#include "game/core/Config.h"
#include "game/core/CritletConfig.h"
#include "game/creatures/Critlet.h"
#include "game/creatures/CritletManager.h"
#include "game/creatures/CritletSpawn.h"
#include "game/creatures/FirstCritlet.h"
#include "game/shopisland/CritletOffer.h"

namespace critlets {

namespace {

std::string Indexed(const std::string& path, std::size_t index) { return path + "[" + std::to_string(index) + "]"; }

// Zero has its own text because `count` is unsigned: `count - 1` would wrap round to a huge last
// number.
std::string SpeciesCount(std::size_t count) {
  if (count == 0) return "Config.critletConfigs has no species";
  return "Config.critletConfigs has " + std::to_string(count) + " species (0 to " + std::to_string(count - 1) + ")";
}

void CheckConfig(const Config& config, const std::string& file, const std::string& at, engine::ContentErrors& errors) {
  // Maps each species asset to the first place it holds. The first loop fills it and finds repeats
  // with it; the rarity lists below are then looked up in it, so that loop has to run first.
  std::map<const CritletConfig*, int> numbers;
  for (std::size_t i = 0; i < config.critletConfigs.size(); ++i) {
    const CritletConfig* species = config.critletConfigs[i].Get();
    // The place still counts: species after an empty entry keep their own index as their number.
    if (!species) continue;  // a missing asset is the loader's mistake
    // `emplace` leaves an existing entry alone, so `first` points at the earlier place. An asset
    // at places 2 and 5 is reported at [5] as "species 2 already".
    const auto [first, added] = numbers.emplace(species, static_cast<int>(i));
    if (!added) {
      errors.push_back({file, Indexed(at + ".critletConfigs", i),
                        species->GetAssetPath() + " is species " + std::to_string(first->second) + " already"});
    }
    // Runs for a repeated asset too, now with the later number. Its forms can carry one number
    // only, so those with a Critlet are reported for at least one of the two places.
    for (std::size_t form = 0; form < species->evolutions.size(); ++form) {
      const GameObject* root = species->evolutions[form].Get();
      const Critlet* critlet = root ? root->GetComponent<Critlet>() : nullptr;
      const std::string where = Indexed(at + ".critletConfigs", i);
      if (!root) continue;
      if (!critlet) {
        // Both numbers come from position: the second form of the species at place 5 must say
        // critletID 5 and evolutionID 1.
        errors.push_back({file, where, species->GetAssetPath() + ".evolutions[" + std::to_string(form) + "] \"" +
                                           root->GetName() + "\" is no Critlet form (it has no Critlet)"});
      } else if (critlet->critletID != static_cast<int>(i) || critlet->evolutionID != static_cast<int>(form)) {
        errors.push_back({file, where, species->GetAssetPath() + ".evolutions[" + std::to_string(form) + "] \"" +
                                           root->GetName() + "\" says species " + std::to_string(critlet->critletID) +
                                           " form " + std::to_string(critlet->evolutionID) + ", expected species " +
                                           std::to_string(i) + " form " + std::to_string(form)});
      }
    }
  }
  const auto views = {std::pair{"commonConfigs", &config.commonConfigs}, std::pair{"epicConfigs", &config.epicConfigs},
                      std::pair{"legendaryConfigs", &config.legendaryConfigs}, std::pair{"leagueConfigs", &config.leagueConfigs},
                      std::pair{"diamondConfigs", &config.diamondConfigs}};
  // The pairs hold pointers, so the lists are read in place; the name goes into the error path,
  // such as "Config.epicConfigs[2]".
  for (const auto& [name, list] : views) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      const CritletConfig* species = (*list)[i].Get();
      // Compares assets by identity, not by contents: a separate asset with the same values as a
      // listed one is still an error.
      if (species && !numbers.count(species)) {
        errors.push_back({file, Indexed(at + "." + name, i), species->GetAssetPath() + " is not in critletConfigs"});
      }
    }
  }
  // A league's reward is its index plus a fixed offset, so the species list must grow with
  // `ratingStart`. Once one league points past the end, all later ones do too, and each gets its
  // own error.
  for (std::size_t league = 0; league < config.ratingStart.size(); ++league) {
    const std::size_t reward = league + Rating::kRewardSpecies;
    if (reward >= config.critletConfigs.size()) {
      errors.push_back({file, Indexed(at + ".ratingStart", league),
                        "league " + std::to_string(league) + " rewards species " + std::to_string(reward) + ", but " +
                            SpeciesCount(config.critletConfigs.size())});
    }
  }
}

/// A field that names a Critlet form by template.
void CheckForm(const Template& form, const std::string& file, const std::string& at, engine::ContentErrors& errors) {
  const GameObject* root = form.Get();
  // An unset template passes, since these fields may be empty. One that is set needs the Critlet
  // on the root object that the template names.
  if (root && !root->GetComponent<Critlet>()) {
    errors.push_back({file, at, "\"" + root->GetName() + "\" is no Critlet form (it has no Critlet)"});
  }
}

/// A field that names a species by number; `allowed` is the least number it may hold (-1: empty).
void CheckNumber(int species, int allowed, std::size_t count, const std::string& file, const std::string& at,
                 engine::ContentErrors& errors) {
  // `count` is cast to int so that -1 compares as a signed number. With 40 species and `allowed`
  // -1, the numbers -1 to 39 pass, while -2 and 40 are reported.
  if (species >= allowed && species < static_cast<int>(count)) return;
  errors.push_back({file, at, "species " + std::to_string(species) + " does not exist: " + SpeciesCount(count)});
}

}  // namespace

void CritletReferences::CheckLibrary(const engine::ContentLibrary& library, engine::ContentErrors& errors) {
  const Config* config = nullptr;
  // The templates are walked twice because a Critlet may come before the Config in name order, and
  // its number can't be judged until the species count is known.
  for (const std::string& name : library.TemplateNames()) {
    const GameObject* root = library.FindTemplate(name);
    const Config* found = root ? root->GetComponent<Config>() : nullptr;
    if (!found) continue;
    CheckConfig(*found, library.TemplateFile(name), "Config", errors);
    if (!config) config = found;
  }
  // Without a Config there is no list to measure against, so the Critlet numbers go unchecked.
  if (!config) return;
  for (const std::string& name : library.TemplateNames()) {
    const GameObject* root = library.FindTemplate(name);
    const Critlet* critlet = root ? root->GetComponent<Critlet>() : nullptr;
    if (critlet) CheckNumber(critlet->critletID, 0, config->critletConfigs.size(), library.TemplateFile(name), "Critlet.critletID", errors);
  }
}

void CritletReferences::CheckScene(const engine::Scene& scene, const std::string& file, engine::ContentErrors& errors) {
  // Found in a pass of its own, as the Config may stand behind objects that depend on it.
  const Config* config = nullptr;
  for (const auto& object : scene.Objects()) {
    if (!config) config = object->GetComponent<Config>();
  }
  // The 0 is not compared with anything: without a Config, `offer` and `team` stay null below. The
  // form checks need no count and run regardless.
  const std::size_t count = config ? config->critletConfigs.size() : 0;
  for (const auto& object : scene.Objects()) {
    const Coach* coach = object->GetComponent<Coach>();
    const CritletSpawn* spawn = object->GetComponent<CritletSpawn>();
    const FirstCritlet* first = object->GetComponent<FirstCritlet>();
    // Species numbers are checked against the scene's own list.
    const CritletOffer* offer = config ? object->GetComponent<CritletOffer>() : nullptr;
    const CritletManager* team = config ? object->GetComponent<CritletManager>() : nullptr;
    if (!coach && !spawn && !first && !offer && !team) continue;  // most objects: no path to write
    const std::string path = object->GetPath();
    if (coach) {
      for (std::size_t i = 0; i < coach->critletTemplates.size(); ++i) {
        CheckForm(coach->critletTemplates[i], file, Indexed(path + ".Coach.critletTemplates", i), errors);
      }
    }
    if (spawn) CheckForm(spawn->certainCritletTemplate, file, path + ".CritletSpawn.certainCritletTemplate", errors);
    if (first) CheckForm(first->critletTemplate, file, path + ".FirstCritlet.critletTemplate", errors);
    if (offer) CheckNumber(offer->critletID, 0, count, file, path + ".CritletOffer.critletID", errors);
    if (team) {
      for (std::size_t i = 0; i < team->GetCritletIndexes().size(); ++i) {
        // A team slot may be empty, hence -1 as the least number; the shop offer above has to name
        // a real species and starts at 0.
        CheckNumber(team->GetCritletIndexes()[i], -1, count, file, Indexed(path + ".CritletManager.critletIndexes", i), errors);
      }
    }
  }
}

}  // namespace critlets
