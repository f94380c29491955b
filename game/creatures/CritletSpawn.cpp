/*
 * Decides which species waits at a wild spawn and how many coins go with it. GetCritletTemplate
 * tries the fixed template, then the stored species, then one draw per rarity through FindCritlet,
 * which stores what it drew so that the next visit finds it again. Dead clears that entry and
 * flags the spawner.
 */
#include "game/creatures/CritletSpawn.h"

#include "engine/core/Fields.h"
#include "engine/core/Random.h"
#include "engine/settings/SettingsStore.h"
#include "game/core/Config.h"
#include "game/core/CritletConfig.h"
#include "game/core/GameManager.h"
#include "game/core/StoredKeys.h"
#include "game/creatures/Critlet.h"
#include "game/ui/UIPath.h"

namespace critlets {

void CritletSpawn::Declare(Fields<CritletSpawn>& f) {
  f.Add("certainCritletTemplate", &CritletSpawn::certainCritletTemplate);
  f.Add("spawnerID", &CritletSpawn::spawnerID);
  f.Add("identity", &CritletSpawn::identity);
}

Template CritletSpawn::GetCritletTemplate() {
  const Config& config = Config::Instance();
  coins = config.commonCoins;
  if (certainCritletTemplate) return certainCritletTemplate;
  const int remembered = SettingsStore::Current().GetInt(keys::CritletId(Identity()));
  if (remembered > 0) {
    coins = config.commonCoins;  // whatever the remembered species' rarity
    // A stored index past the list, or a species without evolutions, falls through to a new draw.
    if (remembered < static_cast<int>(config.critletConfigs.size())) {
      if (const CritletConfig* species = config.critletConfigs[static_cast<std::size_t>(remembered)].Get();
          species && !species->evolutions.empty()) {
        return species->evolutions[0];
      }
    }
  }
  // Each rarity has its own roll, so the epic chance counts only after the legendary draw gave
  // nothing. The common draw passes 100, which no roll exceeds, so it comes back empty only when
  // no species is eligible.
  if (Template legendary = FindCritlet(config.legendaryPercentChance, config.legendaryConfigs)) {
    coins = config.legendaryCoins;
    return legendary;
  }
  if (Template epic = FindCritlet(config.epicPercentChance, config.epicConfigs)) {
    coins = config.epicCoins;
    return epic;
  }
  coins = config.commonCoins;
  return FindCritlet(100, config.commonConfigs);
}

Template CritletSpawn::FindCritlet(float chance, const std::vector<AssetRef<CritletConfig>>& critletConfigs) {
  const int roll = Random::Range(0, 101);
  // A tie wins: a chance of 5 succeeds on rolls 0 to 5, which is 6 of 101, and a chance of 0 still
  // succeeds on a roll of 0.
  if (chance < static_cast<float>(roll)) return {};
  const int level = GameManager::Instance().level;
  std::vector<Template> candidates;
  for (const auto& ref : critletConfigs) {
    const CritletConfig* species = ref.Get();
    if (!species || species->evolutions.empty()) continue;
    const GameObject* form = species->evolutions[0].Get();
    const Critlet* critlet = form ? form->GetComponent<Critlet>() : nullptr;
    // Only templates with a Critlet component get in, which is what allows the unchecked lookup
    // when the choice is stored.
    if (critlet && critlet->levelNumberForSpawn <= level) candidates.push_back(species->evolutions[0]);
  }
  if (candidates.empty()) return {};
  const Template& chosen = candidates[static_cast<std::size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
  // Species 0 reads as "none" here, so it is drawn afresh at the next visit.
  SettingsStore::Current().SetInt(keys::CritletId(Identity()), chosen.Get()->GetComponent<Critlet>()->critletID);
  return chosen;
}

void CritletSpawn::Dead() {
  SettingsStore& settings = SettingsStore::Current();
  settings.SetInt(keys::SpawnEnemyCritlet(spawnerID), 1);
  settings.SetInt(keys::CritletId(Identity()), 0);
  Caught();
}

void CritletSpawn::Caught() { UIPath::Instance().CritletCaught(spawnerID); }

}  // namespace critlets
