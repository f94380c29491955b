#include "game/creatures/CritletSpawn.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Scene.h"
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
}

int CritletSpawn::Identity() const {
  // The scene and the place in its tree, with sibling numbers so same-named spawns differ.
  const Scene& scene = GetGameObject().GetScene();
  std::string place = scene.GetName();
  for (const Transform* t = &GetTransform(); t; t = t->GetParent()) {
    int sibling = t->GetSiblingIndex();
    if (!t->GetParent()) {
      const std::vector<GameObject*> roots = scene.RootObjects();
      sibling = static_cast<int>(std::find(roots.begin(), roots.end(), &t->GetGameObject()) - roots.begin());
    }
    place += "/" + t->GetGameObject().GetName() + "#" + std::to_string(sibling);
  }
  // FNV-1a, kept positive so the key reads like the engine's own identities.
  uint32_t hash = 2166136261u;
  for (char c : place) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
  return static_cast<int>(hash & 0x7FFFFFFF);
}

Template CritletSpawn::GetCritletTemplate() {
  const Config& config = Config::Instance();
  coins = config.commonCoins;
  if (certainCritletTemplate) return certainCritletTemplate;
  const int remembered = SettingsStore::Current().GetInt(keys::CritletId(Identity()));
  if (remembered > 0) {
    coins = config.commonCoins;  // whatever the remembered species' rarity
    if (remembered < static_cast<int>(config.critletConfigs.size())) {
      if (const CritletConfig* species = config.critletConfigs[static_cast<std::size_t>(remembered)].Get();
          species && !species->evolutions.empty()) {
        return species->evolutions[0];
      }
    }
  }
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
  if (chance < static_cast<float>(roll)) return {};
  const int level = GameManager::Instance().level;
  std::vector<Template> candidates;
  for (const auto& ref : critletConfigs) {
    const CritletConfig* species = ref.Get();
    if (!species || species->evolutions.empty()) continue;
    const GameObject* form = species->evolutions[0].Get();
    const Critlet* critlet = form ? form->GetComponent<Critlet>() : nullptr;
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
