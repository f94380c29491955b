/*
 * Backs the buttons and input fields of a test panel. Awake hides the panel and its button outside
 * development builds, and ShowDebug refuses to open it there. The handlers act through UIManager,
 * GameManager, the settings store and the scene manager; the two switches also keep their state
 * here and mirror it in a check mark.
 */
#include "game/world/tools/DebugMenu.h"

#include "engine/content/SceneManager.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/InputField.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/StoredKeys.h"
#include "game/ui/UIManager.h"
#include "game/world/tools/WholeNumber.h"

namespace critlets {

namespace {

/// The whole number above 0 typed into a field, or 0.
int PositiveNumberIn(const Ref<InputField>& field) {
  const InputField* input = field.Get();
  int value = 0;
  // A missing field, text that is no whole number, 0 and negative numbers all give 0, so callers
  // need only test for a value above 0.
  return input && ParseWholeNumber(input->GetText(), value) && value > 0 ? value : 0;
}

void SetShadows(LightShadows shadows) {
  // Changes just the one light the search returns, and does nothing in a scene without a light.
  if (Light* sun = FindObjectOfType<Light>()) sun->shadows = shadows;
}

}  // namespace

void DebugMenu::Declare(Fields<DebugMenu>& f) {
  f.Add("menu", &DebugMenu::menu);
  f.Add("openButton", &DebugMenu::openButton);
  f.Add("coinInput", &DebugMenu::coinInput);
  f.Add("levelInput", &DebugMenu::levelInput);
  f.Add("critletToggle", &DebugMenu::critletToggle);
  f.Add("uiToggle", &DebugMenu::uiToggle);
  f.Handler("ShowDebug", &DebugMenu::ShowDebug);
  f.Handler("OpenCritlets", &DebugMenu::OpenCritlets);
  f.Handler("UIToggle", &DebugMenu::UIToggle);
  f.Handler("ShadowTrue", &DebugMenu::ShadowTrue);
  f.Handler("ShadowFalse", &DebugMenu::ShadowFalse);
  f.Handler("GetCoins", &DebugMenu::GetCoins);
  f.Handler("LoadLevel", &DebugMenu::LoadLevel);
  f.Handler("NoMoney", &DebugMenu::NoMoney);
  f.Handler("SpawnChest", &DebugMenu::SpawnChest);
}

void DebugMenu::Awake() {
  if (Application::IsDevelopmentBuild()) return;
  // A button that opened nothing would be a broken one.
  if (GameObject* button = openButton.Get()) button->SetActive(false);
  if (GameObject* panel = menu.Get()) panel->SetActive(false);
}

void DebugMenu::ShowDebug(bool active) {
  if (!Application::IsDevelopmentBuild()) return;
  if (GameObject* panel = menu.Get()) panel->SetActive(active);
}

void DebugMenu::OpenCritlets() {
  critlets = !critlets;
  SettingsStore& settings = SettingsStore::Current();
  const int species = static_cast<int>(Config::Instance().critletConfigs.size());
  // The stored value is 1 whichever way the switch goes. Switching off changes the check mark, the
  // collection button and openAllCritlets, but takes no species away again.
  settings.Transaction([&] {
    for (int i = 0; i < species; ++i) settings.SetInt(keys::CritletOpen(i), 1);
  });
  if (GameObject* mark = critletToggle.Get()) mark->SetActive(critlets);
  UIManager::Instance().CollectionButtonActive(critlets);
  GameManager::Instance().openAllCritlets = critlets;
}

void DebugMenu::UIToggle() {
  ui = !ui;
  if (GameObject* mark = uiToggle.Get()) mark->SetActive(ui);
  // The switch is true while the information is hidden, hence the negation.
  UIManager::Instance().ScreenInfoActive(!ui);
}

void DebugMenu::ShadowTrue() { SetShadows(LightShadows::Hard); }
void DebugMenu::ShadowFalse() { SetShadows(LightShadows::None); }

void DebugMenu::GetCoins() {
  if (const int coins = PositiveNumberIn(coinInput); coins > 0) UIManager::Instance().GetCoins(coins, coinflow::kDebugTools);
}

void DebugMenu::LoadLevel() {
  const int number = PositiveNumberIn(levelInput);
  const int scenes = SceneManager::SceneCount();
  // With 5 scenes, 7 loads scene 2 and 5 loads scene 0. The test on scenes keeps the remainder
  // from dividing by 0.
  if (number > 0 && scenes > 0) SceneManager::LoadScene(number % scenes);
}

void DebugMenu::NoMoney() {
  UIManager& hud = UIManager::Instance();
  // Adds the negated balance: with 120 coins it adds -120.
  hud.GetCoins(-hud.GetCoins(), coinflow::kDebugTools);
}

void DebugMenu::SpawnChest() {
  GameManager& game = GameManager::Instance();
  // The flag is set first, so CreateChest already runs with it true.
  game.chestOpen = true;
  game.CreateChest();
}

}  // namespace critlets
