/*
 * Runs one screen of looks, skins or hats, with the same code for both kinds. Start hands each
 * cell its index and owner, and Show reads the stored choices, dresses the preview and initialises
 * the cells. A tap then travels from SkinCell::Choose to ChangeSkin, which updates the preview and
 * the player, and back to the cell, which marks itself and stores the choice. Show and Hide work
 * as a pair around the player and the coin display: what the first takes, the second gives back.
 */
#include "game/shopisland/Skins.h"

#include "engine/core/Fields.h"
#include "engine/input/Input.h"
#include "engine/settings/SettingsStore.h"
#include "game/core/GameManager.h"
#include "game/core/StoredKeys.h"
#include "game/shopisland/HatCell.h"
#include "game/shopisland/SkinCell.h"
#include "game/ui/UIManager.h"
#include "game/world/Character.h"

namespace critlets {

namespace {
/// A stored choice within `count` variants; anything else (a damaged store) reads as the first.
int StoredChoice(const char* key, std::size_t count) {
  const int stored = SettingsStore::Current().GetInt(key);
  // With 5 variants a stored 4 stays 4, while 5 or -1 becomes 0; with no variants the result is 0
  // too, so callers must not index with it unchecked.
  return stored >= 0 && static_cast<std::size_t>(stored) < count ? stored : 0;
}
}  // namespace

void Skins::Declare(Fields<Skins>& f) {
  f.Add("screen", &Skins::screen);
  f.Add("skinCells", &Skins::skinCells);
  f.Add("hatCells", &Skins::hatCells);
  f.Add("icons", &Skins::icons);
  f.Add("skins", &Skins::skins);
  f.Add("hats", &Skins::hats);
  f.Add("hatRig", &Skins::hatRig);
  f.Handler("Show", &Skins::Show);
  f.Handler("Hide", &Skins::Hide);
}

void Skins::Start() {
  character = GameManager::Instance().GetCharacter();
  // Each cell knows its index from the start: what is owned reads right before the screen first opens.
  for (std::size_t i = 0; i < skinCells.size(); ++i) {
    // A cell left at its default ID of 0 would count as unlocked, because SkinCell::IsUnlocked
    // accepts 0 without looking at the store.
    if (SkinCell* cell = skinCells[i].Get()) {
      cell->ID = static_cast<int>(i);
      cell->manager = this;
    }
  }
  for (std::size_t i = 0; i < hatCells.size(); ++i) {
    if (HatCell* cell = hatCells[i].Get()) {
      cell->ID = static_cast<int>(i);
      cell->manager = this;
    }
  }
}

void Skins::Update() {
  if (Input::GetKeyDown(IsSkinsScreen() ? Key::F3 : Key::F4)) WearNextUnlocked();
}

bool Skins::IsShown() const {
  const GameObject* panel = screen.Get();
  return panel && panel->ActiveInHierarchy();
}

int Skins::CellCount() const {
  return static_cast<int>(IsSkinsScreen() ? skinCells.size() : hatCells.size());
}

bool Skins::IsUnlocked(int id) const {
  // The range test must come before the lookup below, which indexes the cells directly. An empty
  // cell slot on the skins screen counts as locked.
  if (id < 0 || id >= CellCount()) return false;
  if (!IsSkinsScreen()) return HatCell::IsWon(id);
  const SkinCell* cell = skinCells[static_cast<std::size_t>(id)].Get();
  return cell && cell->IsUnlocked();
}

int Skins::UnlockedCount() const {
  int unlocked = 0;
  for (int id = 0; id < CellCount(); ++id) unlocked += IsUnlocked(id) ? 1 : 0;
  return unlocked;
}

// An id outside the list hides every variant.
void Skins::ShowOnly(const std::vector<Ref<GameObject>>& variants, int id) {
  for (std::size_t i = 0; i < variants.size(); ++i) {
    if (GameObject* variant = variants[i].Get()) variant->SetActive(static_cast<int>(i) == id);
  }
}

void Skins::Show() {
  UIManager& hud = UIManager::Instance();
  GameObject* panel = screen.Get();
  if (!panel) return;
  panel->SetActive(true);
  hud.CoinsOnScreen(&panel->GetTransform());
  // The player stands in the building while choosing: the keys must not walk them away.
  if (Character* player = character.Get()) player->StopPlayer();
  if (IsSkinsScreen()) {
    // The other kind is dressed from the store here, since ChangeSkin on this screen only switches
    // its own kind.
    ShowOnly(hats, StoredChoice(keys::kChosenHat, hats.size()));
    chosenID = StoredChoice(keys::kChosenSkin, skins.size());
    for (std::size_t i = 0; i < skinCells.size(); ++i) {
      const int id = static_cast<int>(i);
      // Cells beyond the end of the icon list get a default SpriteId instead of an out-of-range
      // read.
      if (SkinCell* cell = skinCells[i].Get()) cell->Init(id == chosenID, id, this, i < icons.size() ? icons[i] : SpriteId{});
    }
    ShowOnly(skins, chosenID);
  } else {
    ShowOnly(skins, StoredChoice(keys::kChosenSkin, skins.size()));
    chosenID = StoredChoice(keys::kChosenHat, hats.size());
    for (std::size_t i = 0; i < hatCells.size(); ++i) {
      const int id = static_cast<int>(i);
      if (HatCell* cell = hatCells[i].Get()) cell->Init(id == chosenID, id, this, i < icons.size() ? icons[i] : SpriteId{});
    }
    ShowOnly(hats, chosenID);
  }
}

void Skins::Hide() {
  GameObject* panel = screen.Get();
  // Closing a screen that was not open must not free a player another screen is holding.
  if (!panel || !panel->ActiveSelf()) return;
  UIManager::Instance().CoinsOnStartPos();
  panel->SetActive(false);
  if (Character* player = character.Get()) player->MovePlayer();
}

// Does not test whether ID is unlocked; SkinCell::Choose does so before calling. All marks are
// cleared here, so the caller has to mark its cell afterwards, not before.
void Skins::ChangeSkin(int ID) {
  ShowOnly(IsSkinsScreen() ? skins : hats, ID);
  // The rig starts its animation afresh on the new variant.
  if (GameObject* rig = hatRig.Get()) {
    rig->SetActive(false);
    rig->SetActive(true);
  }
  if (Character* player = character.Get()) {
    if (IsSkinsScreen()) {
      player->ChangeSkin(ID);
    } else {
      player->ChangeHat(ID);
    }
  }
  chosenID = ID;
  for (const Ref<SkinCell>& cell : skinCells) {
    if (SkinCell* c = cell.Get()) c->IsChosen(false);
  }
  for (const Ref<HatCell>& cell : hatCells) {
    if (HatCell* c = cell.Get()) c->IsChosen(false);
  }
}

void Skins::CheckCells() {
  for (const Ref<SkinCell>& cell : skinCells) {
    if (SkinCell* c = cell.Get()) c->Check();
  }
}

// Walks the cells in a circle from the worn one. With 4 cells, 2 worn and only 0 and 2 unlocked,
// it tries 3 (locked), then 0, and wears it.
void Skins::WearNextUnlocked() {
  const int count = CellCount();
  if (count == 0) return;
  const char* key = IsSkinsScreen() ? keys::kChosenSkin : keys::kChosenHat;
  const int worn = StoredChoice(key, static_cast<std::size_t>(count));
  for (int step = 1; step <= count; ++step) {
    const int id = (worn + step) % count;
    if (!IsUnlocked(id)) continue;
    // The last step comes back to the worn cell itself, so when nothing else is unlocked the
    // choice stays as it is.
    if (id == worn) return;
    if (IsSkinsScreen()) {
      // As a tap on the cell: the preview follows while the screen is open.
      if (SkinCell* cell = skinCells[static_cast<std::size_t>(id)].Get()) cell->Choose();
    } else if (HatCell* cell = hatCells[static_cast<std::size_t>(id)].Get()) {
      cell->Choose();
    }
    return;
  }
}

}  // namespace critlets
