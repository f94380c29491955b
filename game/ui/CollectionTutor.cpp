#include "game/ui/CollectionTutor.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/settings/SettingsStore.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/StoredKeys.h"
#include "game/creatures/CritletManager.h"
#include "game/ui/UIManager.h"

namespace critlets {

namespace {
bool Shown(const GameObject* object) { return object && object->ActiveInHierarchy(); }
}  // namespace

void CollectionTutor::Declare(Fields<CollectionTutor>& f) {
  f.Add("screen", &CollectionTutor::screen);
  f.Handler("Open", &CollectionTutor::Open);
  f.Handler("Later", &CollectionTutor::Later);
}

void CollectionTutor::Start() {
  done = SettingsStore::Current().GetInt(keys::kTutor) == 1;
  wait = kCheckEvery;
}

void CollectionTutor::Update() {
  if (done || offered) return;
  wait -= Time::DeltaTime();
  if (wait > 0) return;
  wait = kCheckEvery;
  if (SettingsStore::Current().GetInt(keys::kTutor) == 1) {
    done = true;
    return;
  }
  if (!CalmMoment() || !SpeciesWaiting()) return;
  offered = true;
  if (GameObject* tip = screen.Get()) tip->SetActive(true);
  UIManager::Instance().UpdatePlayerHold();
}

bool CollectionTutor::CalmMoment() const {
  const UIManager& hud = UIManager::Instance();
  const GameManager& game = GameManager::Instance();
  // The HUD hides while a duel or a presentation screen is on.
  const GameObject* info = hud.screenInfo.Get();
  return Shown(hud.collectionButton.Get()) && (!info || info->ActiveInHierarchy()) && !hud.UIActive() &&
         !hud.PlayerHeld() && !game.attack && !hud.CheckReviveScreen();
}

bool CollectionTutor::SpeciesWaiting() {
  const SettingsStore& settings = SettingsStore::Current();
  const std::vector<int>& team = CritletManager::Instance().GetCritletIndexes();
  const int count = static_cast<int>(Config::Instance().critletConfigs.size());
  for (int species = 0; species < count; ++species) {
    if (settings.GetInt(keys::CritletOpen(species)) != 1) continue;
    if (std::find(team.begin(), team.end(), species) == team.end()) return true;
  }
  return false;
}

void CollectionTutor::Open() {
  if (GameObject* tip = screen.Get()) tip->SetActive(false);
  UIManager::Instance().ShowCollection(true);
}

void CollectionTutor::Later() {
  if (GameObject* tip = screen.Get()) tip->SetActive(false);
  UIManager::Instance().UpdatePlayerHold();
}

}  // namespace critlets
