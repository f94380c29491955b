/*
 * Watches the HUD each frame to decide when to offer a tip about the collection. Update arms
 * waiting while the new-Critlet screen shows its collection offer, drops it if the collection
 * opens, and otherwise shows the tip at a calm moment. The tip's buttons lead to Open or Later.
 */
#include "game/ui/CollectionTutor.h"

#include "engine/core/Fields.h"
#include "engine/settings/SettingsStore.h"
#include "game/core/GameManager.h"
#include "game/core/StoredKeys.h"
#include "game/progression/CollectionMenu.h"
#include "game/progression/ShowCritletMenu.h"
#include "game/ui/UIManager.h"

namespace critlets {

namespace {
bool Shown(const GameObject* object) { return object && object->ActiveInHierarchy(); }
bool Shown(const Component* component) { return component && Shown(&component->GetGameObject()); }
}  // namespace

void CollectionTutor::Declare(Fields<CollectionTutor>& f) {
  f.Add("screen", &CollectionTutor::screen);
  f.Handler("Open", &CollectionTutor::Open);
  f.Handler("Later", &CollectionTutor::Later);
}

void CollectionTutor::Start() { done = SettingsStore::Current().GetInt(keys::kTutor) == 1; }

void CollectionTutor::Update() {
  if (done) return;
  const UIManager& hud = UIManager::Instance();
  const ShowCritletMenu* caught = hud.newCritletMenu.Get();
  if (Shown(caught) && caught->showCollection) {
    waiting = true;
    return;
  }
  if (!waiting) return;
  if (Shown(hud.collectionMenu.Get())) {
    waiting = false;  // the player went in after all
    return;
  }
  // Read again here because the team may have been changed since Start looked.
  if (SettingsStore::Current().GetInt(keys::kTutor) == 1) {
    done = true;
    return;
  }
  if (!CalmMoment()) return;
  // Cleared as the tip appears, so one offer gives one tip.
  waiting = false;
  if (GameObject* tip = screen.Get()) tip->SetActive(true);
  UIManager::Instance().UpdatePlayerHold();
}

bool CollectionTutor::CalmMoment() const {
  const UIManager& hud = UIManager::Instance();
  // The HUD hides while a duel or a presentation screen is on.
  const GameObject* info = hud.screenInfo.Get();
  // A missing collection button blocks the tip, as Shown is false for null; a missing screenInfo
  // does not.
  return Shown(hud.collectionButton.Get()) && (!info || info->ActiveInHierarchy()) && !hud.UIActive() &&
         !hud.PlayerHeld() && !GameManager::Instance().attack && !hud.CheckReviveScreen();
}

void CollectionTutor::Open() {
  // HideAllMenu, which ShowCollection runs, does not cover the tip, so it is closed here.
  if (GameObject* tip = screen.Get()) tip->SetActive(false);
  UIManager::Instance().ShowCollection(true);
}

void CollectionTutor::Later() {
  if (GameObject* tip = screen.Get()) tip->SetActive(false);
  UIManager::Instance().UpdatePlayerHold();
}

}  // namespace critlets
