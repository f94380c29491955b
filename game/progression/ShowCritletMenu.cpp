/*
 * Puts a Critlet's model on a full screen, keeps it turning and settles what a duplicate owes. The
 * Show calls fill the same rarity, name and model slots; the evolution one then leaves the swap of
 * forms to a routine. Models are placed through PlaceModel and ScaleCritlet, which makes the
 * newest one the `target` that Update turns. A duplicate's coins wait in `pendingCoins` until a
 * claim, a close, another duplicate or the disabling of the screen pays them; the first of these
 * zeroes the field, so the others find nothing owed.
 */
#include "game/progression/ShowCritletMenu.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/core/CritletConfig.h"
#include "game/core/GameManager.h"
#include "game/core/StoredKeys.h"
#include "game/creatures/Critlet.h"
#include "game/progression/ScreenModel.h"
#include "game/shopisland/ShopManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/Vibration.h"

namespace critlets {

namespace {

constexpr int kSpecies39 = 39;  // its model is taller: it stands higher and is seen more from above

// An empty slot is skipped, so callers can pass the result of Get() unchecked.
void SetShown(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void ShowCritletMenu::Declare(Fields<ShowCritletMenu>& f) {
  f.Add("raysSpeed", &ShowCritletMenu::raysSpeed);
  f.Add("targetSpeed", &ShowCritletMenu::targetSpeed);
  f.Add("rays", &ShowCritletMenu::rays);
  f.Add("fx1", &ShowCritletMenu::fx1);
  f.Add("fx2", &ShowCritletMenu::fx2);
  f.Add("buttons", &ShowCritletMenu::buttons);
  f.Add("coinsText", &ShowCritletMenu::coinsText);
  f.Add("nameText", &ShowCritletMenu::nameText);
  f.Add("sound", &ShowCritletMenu::sound);
  f.Add("back", &ShowCritletMenu::back);
  f.Add("rarityIcon", &ShowCritletMenu::rarityIcon);
  f.Add("rarityText", &ShowCritletMenu::rarityText);
  f.Add("backSprites", &ShowCritletMenu::backSprites);
  f.Add("iconSprites", &ShowCritletMenu::iconSprites);
  f.Handler("FreeCritlet", &ShowCritletMenu::FreeCritlet);
  f.Handler("HideMenu", &ShowCritletMenu::HideMenu);
}

// Reads the close button's place before ShowNewCritlet can move it. Read later, it could take the
// shifted x of 0 for the button's home.
void ShowCritletMenu::Awake() {
  if (buttons.size() > 1 && buttons[1].Get()) {
    if (const auto* rect = buttons[1]->GetComponent<RectTransform>()) closePosition = rect->anchoredPosition;
  }
}

void ShowCritletMenu::Update() {
  const float dt = Time::DeltaTime();
  // Speeds are multiplied by the frame's time, so the turn does not depend on the frame rate: 90
  // degrees a second over a 0.02 s frame gives 1.8 degrees.
  if (Transform* r = rays.Get()) r->Rotate(glm::vec3(0, 0, -raysSpeed * dt));
  if (Transform* model = target.Get()) model->Rotate(glm::vec3(0, targetSpeed * dt, 0));
}

// HideMenu pays before it disables the object, so coins are still owed here only when the screen
// goes some other way.
void ShowCritletMenu::OnDisable() {
  if (pendingCoins <= 0) return;
  if (GetGameObject().IsDestroyed()) {
    // The scene is going: no burst can fly any more, so the coins go straight to the balance.
    SettingsStore& settings = SettingsStore::Current();
    // Adds to the stored balance instead of replacing it: 100 stored and 60 owed give 160.
    settings.SetInt(keys::kCoins, settings.GetInt(keys::kCoins) + pendingCoins);
    pendingCoins = 0;
    return;
  }
  PayDuplicate();
}

// Shows the species' first form. With no config or no forms the previous model still goes, but no
// new one is placed and the name stays as it was.
void ShowCritletMenu::ShowNewCritlet(CritletConfig* critletConfig, bool collection) {
  Rarity(critletConfig);
  UIManager::Instance().HideEvolutionMenu();
  Destroy(newCritlet.Get());
  newCritlet = nullptr;
  StopForScreen();
  if (critletConfig && !critletConfig->evolutions.empty()) {
    newCritlet = PlaceModel(critletConfig->evolutions.front());
    SetName(critletConfig->evolutions.front());
  }
  GameObject* toCollection = buttons.empty() ? nullptr : buttons[0].Get();
  GameObject* close = buttons.size() > 1 ? buttons[1].Get() : nullptr;
  auto* closeRect = close ? close->GetComponent<RectTransform>() : nullptr;
  // The buttons are put back each time: an earlier screen without the way on must not hide it now.
  SetShown(toCollection, collection);
  // Without the collection button beside it, the close button moves to x 0 and keeps its height: a
  // home of (150, -300) becomes (0, -300). The home itself stays in `closePosition` for the next
  // opening.
  if (closeRect) closeRect->anchoredPosition = collection ? closePosition : glm::vec2(0, closePosition.y);
  // HideMenu reads this on closing, so that only a screen opened with the way into the collection
  // can lead there.
  showCollection = collection;
}

void ShowCritletMenu::ShowDuplicate(CritletConfig* critletConfig, int count) {
  PayDuplicate();  // a second duplicate before the first was claimed: the first still pays
  Destroy(newCritlet.Get());
  newCritlet = nullptr;
  Rarity(critletConfig);
  StopForScreen();
  if (critletConfig && !critletConfig->evolutions.empty()) {
    newCritlet = PlaceModel(critletConfig->evolutions.front());
    SetName(critletConfig->evolutions.front());
  }
  if (Text* label = coinsText.Get()) label->SetText("+" + std::to_string(count));
  // Set only after the PayDuplicate at the top, which would otherwise pay the new amount at once
  // instead of waiting for the claim. A count of 0 or less leaves nothing owed.
  pendingCoins = count;
}

// The buttons are hidden first and come back when Evolve ends, so they cannot close the screen
// halfway through the change.
void ShowCritletMenu::ShowEvolution(CritletConfig* critletConfig, int nextEvoIndex) {
  Rarity(critletConfig);
  StopForScreen();
  for (const auto& b : buttons) SetShown(b.Get(), false);
  // An evolution still waiting must stop before another starts, or both would place models and
  // write `oldCritlet` and `newCritlet`.
  StopRoutine(evolving);
  // Both neighbours must exist: with three forms the valid indices are 1 and 2, since 0 has no
  // form before it and 3 is past the end.
  if (!critletConfig || nextEvoIndex < 1 || nextEvoIndex >= static_cast<int>(critletConfig->evolutions.size())) {
    // No such form: nothing turns, and the player can still close the screen.
    for (const auto& b : buttons) SetShown(b.Get(), true);
    return;
  }
  const auto& forms = critletConfig->evolutions;
  evolving = StartRoutine(Evolve(forms[static_cast<std::size_t>(nextEvoIndex - 1)], forms[static_cast<std::size_t>(nextEvoIndex)]));
}

// The templates are taken by value because the routine runs on after ShowEvolution has returned;
// references into its arguments might not last through the wait.
Routine ShowCritletMenu::Evolve(Template past, Template future) {
  Destroy(newCritlet.Get());
  newCritlet = nullptr;
  // An evolution stopped during its wait leaves its old form on the screen; this clears it before
  // the next one is placed.
  Destroy(oldCritlet.Get());
  oldCritlet = PlaceModel(past);
  SetName(past);
  SetShown(fx1.Get(), true);
  SetShown(fx2.Get(), false);
  co_await Seconds(kEvolveSeconds);

  UIManager& hud = UIManager::Instance();
  if (Config::Instance().soundActive) {
    // The copy is parented to the interface manager and not to this screen, and the delayed
    // Destroy removes it without the routine having to wait for it.
    if (GameObject* chime = Instantiate(sound, &hud.GetTransform())) Destroy(*chime, kSoundSeconds);
  }
  Vibration::Medium();
  SetShown(fx1.Get(), false);
  SetShown(fx2.Get(), true);
  // The turn is read before the old model is destroyed and applied after PlaceModel, which sets
  // its own starting angles. If the old model is already gone, `turned` stays false and those
  // starting angles stand.
  glm::vec3 angles(0.0f);
  bool turned = false;
  if (GameObject* old = oldCritlet.Get()) {
    angles = old->GetTransform().GetLocalEulerAngles();
    turned = true;
    Destroy(*old);
  }
  oldCritlet = nullptr;
  newCritlet = PlaceModel(future);
  SetName(future);
  // The new form takes over the old one's turn, so it goes on without a jump.
  if (GameObject* model = newCritlet.Get(); model && turned) model->GetTransform().SetLocalEulerAngles(angles);
  for (const auto& b : buttons) SetShown(b.Get(), true);
}

// Pays without closing the screen; a second press finds nothing owed.
void ShowCritletMenu::FreeCritlet() { PayDuplicate(); }

void ShowCritletMenu::HideMenu(bool collection) {
  UIManager& hud = UIManager::Instance();
  hud.ScreenInfoActive(true);
  const ShopManager* shop = hud.shopManager.Get();
  // The collection opens only if the button asks for it, the screen was opened with that way on,
  // and the shop does not report BuyCritlets().
  if (collection && showCollection && !(shop && shop->BuyCritlets())) hud.ShowCollection(true);
  // Must come before SetActive(false), so that OnDisable finds the coins already settled.
  PayDuplicate();
  GetGameObject().SetActive(false);
  hud.UpdatePlayerHold();
  if (ShopManager* grants = hud.shopManager.Get()) grants->CheckCritletIDs(true);
}

// A null species, or a rarity beyond the end of a sprite list, leaves the earlier picture in
// place.
void ShowCritletMenu::Rarity(const CritletConfig* critlet) {
  if (!critlet) return;
  const auto rarity = static_cast<std::size_t>(critlet->rarity);
  if (Image* image = back.Get(); image && rarity < backSprites.size()) image->SetSprite(backSprites[rarity]);
  if (Image* icon = rarityIcon.Get(); icon && rarity < iconSprites.size()) icon->SetSprite(iconSprites[rarity]);
  if (Text* label = rarityText.Get()) label->SetText(RarityName(critlet->rarity));
}

// Call once per model: the scale is multiplied, not set, so a template at scale 1 becomes 200 and
// a second call would make it 40000.
void ShowCritletMenu::ScaleCritlet(GameObject& critlet) {
  ScreenModel::ToInterfaceLayer(critlet);
  Transform& t = critlet.GetTransform();
  const Critlet* behaviour = critlet.GetComponent<Critlet>();
  const bool tall = behaviour && behaviour->critletID == kSpecies39;
  t.SetLocalEulerAngles(tall ? glm::vec3(40, 180, 0) : glm::vec3(25, 180, 0));
  t.SetLocalScale(t.GetLocalScale() * kModelScale);
  t.SetLocalPosition(tall ? glm::vec3(0.0f) : glm::vec3(0, -100, -100));
  target = &t;
}

// Returns null when no model could be made; `target` is then left as it was.
GameObject* ShowCritletMenu::PlaceModel(const Template& form) {
  GameObject* model = ScreenModel::Create(form, &GetTransform());
  if (model) ScaleCritlet(*model);
  return model;
}

// Called by each Show method as its screen opens; HideMenu switches the screen info back on.
void ShowCritletMenu::StopForScreen() {
  UIManager& hud = UIManager::Instance();
  hud.UpdatePlayerHold();
  hud.ScreenInfoActive(false);
}

// The label takes the template object's own name; an empty template clears it.
void ShowCritletMenu::SetName(const Template& form) {
  const GameObject* source = form.Get();
  if (Text* label = nameText.Get()) label->SetText(source ? source->GetName() : std::string());
}

// The debt is zeroed before the coins are spawned, so anything that call sets off, OnDisable
// included, cannot pay a second time.
void ShowCritletMenu::PayDuplicate() {
  if (pendingCoins <= 0) return;
  pendingCoins = 0;
  GameManager::Instance().SpawnCoinsForCritlet();
}

}  // namespace critlets
