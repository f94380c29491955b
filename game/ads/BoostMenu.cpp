/*
 * Offers a level boost for the weakest open species and applies it. StartBoostMenu picks the
 * species, fills the labels and places a preview model; RVBoost asks AdsManager for the video.
 * Upgrade then stores the new level and brings the team or the collection into line with it. It
 * works from the index and level that StartBoostMenu saved, so the menu must have been started
 * first.
 */
#include "game/ads/BoostMenu.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Layers.h"
#include "engine/core/Objects.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/core/AdsConfig.h"
#include "game/core/Config.h"
#include "game/core/CritletConfig.h"
#include "game/core/GameManager.h"
#include "game/core/StoredKeys.h"
#include "game/creatures/Critlet.h"
#include "game/creatures/CritletManager.h"
#include "game/ui/UIManager.h"
#include "game/world/Character.h"

namespace critlets {

namespace {

constexpr int kFirstSingleForm = 18;  // species 18 to 25, the league rewards, have one form
constexpr int kLastSingleForm = 25;
constexpr int kLastFirstForm = 4;     // levels up to 4 show form 0
constexpr int kLastSecondForm = 14;   // levels 5 to 14 show form 1, from 15 form 2
constexpr float kPreviewScale = 90;   // the model against the interface's pixels

int StoredLevel(int species) { return SettingsStore::Current().GetInt(keys::CritletLevel(species)); }

void MovePlayer() {
  if (Character* player = GameManager::Instance().GetCharacter()) player->MovePlayer();
}

}  // namespace

void BoostMenu::Declare(Fields<BoostMenu>& f) {
  f.Add("topLevelText", &BoostMenu::topLevelText);
  f.Add("currentLevel", &BoostMenu::currentLevel);
  f.Add("nextLevel", &BoostMenu::nextLevel);
  f.Add("critletPos", &BoostMenu::critletPos);
  f.Handler("RVBoost", &BoostMenu::RVBoost);
}

// Finds the lowest stored level among open species. Species 0 is the starting candidate without an
// open check, and the strict comparison keeps the earlier index on a tie: levels 7, 4 and 4, all
// open, give species 1. An empty species list also gives 0.
int BoostMenu::GetCritletIndex() {
  SettingsStore& settings = SettingsStore::Current();
  int best = settings.GetInt(keys::CritletLevel(0));
  int result = 0;
  const int count = static_cast<int>(Config::Instance().critletConfigs.size());
  for (int i = 1; i < count; ++i) {
    if (settings.GetInt(keys::CritletOpen(i)) == 0) continue;
    const int stored = settings.GetInt(keys::CritletLevel(i));
    if (stored < best) {
      best = stored;
      result = i;
    }
  }
  return result;
}

// The preview lives only as long as the menu is shown; the next StartBoostMenu makes a new one.
void BoostMenu::OnDisable() {
  Destroy(critlet.Get());
  critlet = nullptr;
}

void BoostMenu::StartBoostMenu() {
  index = GetCritletIndex();
  const int stored = StoredLevel(index);
  // A stored 0 counts as level 1, so the labels and the later boost both start from 1.
  level = stored == 0 ? 1 : stored;
  // Level 4 gives form 0, 5 and 14 give form 1, and 15 gives form 2.
  const int form = stored > kLastSecondForm ? 2 : (stored > kLastFirstForm ? 1 : 0);
  // The menu may be started again while still shown; the old model goes first so that two never
  // overlap.
  Destroy(critlet.Get());
  critlet = nullptr;
  const int boost = AdsConfig::Instance().boostLevel;
  if (Text* label = topLevelText.Get()) label->SetText(std::string("+").append(std::to_string(boost)).append(" Levels"));
  if (Text* label = currentLevel.Get()) label->SetText(std::to_string(level));
  if (Text* label = nextLevel.Get()) label->SetText(std::to_string(level + boost));

  const auto& species = Config::Instance().critletConfigs;
  const CritletConfig* config =
      index < static_cast<int>(species.size()) ? species[static_cast<std::size_t>(index)].Get() : nullptr;
  // The labels are already filled by now, so a species without a usable config still gets its
  // offer, just without a model.
  if (!config || config->evolutions.empty()) return;
  // A single-form species shows its one form at any level.
  const int shownForm = std::min(form, static_cast<int>(config->evolutions.size()) - 1);
  GameObject* model = Instantiate(config->evolutions[static_cast<std::size_t>(shownForm)], critletPos.Get());
  if (!model) return;
  // A model on a screen: navigation and physics leave it where it is put.
  for (NavMeshAgent* agent : model->GetComponentsInChildren<NavMeshAgent>(true)) agent->SetEnabled(false);
  for (Collider* body : model->GetComponentsInChildren<Collider>(true)) body->SetEnabled(false);
  critlet = model;
  ScaleCritlet(*model, index);
}

void BoostMenu::ScaleCritlet(GameObject& model, int _index) {
  // The whole model, so every part of it is drawn by the interface camera.
  const int ui = LayerMask::NameToLayer("UI");
  for (Transform* part : model.GetComponentsInChildren<Transform>(true)) part->GetGameObject().SetLayer(ui);
  Transform& t = model.GetTransform();
  t.SetLocalEulerAngles(glm::vec3(15, 180, 0));
  // Multiplies the scale the model came with, so 0.5 becomes 45. It must run once per new model,
  // as a second pass would multiply again.
  t.SetLocalScale(t.GetLocalScale() * kPreviewScale);
  t.SetLocalPosition(_index == 2 ? glm::vec3(0, -80, -10) : glm::vec3(0, -60, -100));
}

// Passing the menu's own object cancels the video if the menu is closed during the delay. No level
// changes here: the reward entry goes through UIManager.
void BoostMenu::RVBoost() { AdsManager::Instance().ShowRewardedVideo("boost_widget", &GetGameObject()); }

void BoostMenu::Upgrade() {
  const int boosted = level + AdsConfig::Instance().boostLevel;
  // Stored before the roster calls, so code that reads the level from settings finds the new one.
  SettingsStore::Current().SetInt(keys::CritletLevel(index), boosted);
  CritletManager& roster = CritletManager::Instance();
  UIManager& hud = UIManager::Instance();
  const int slot = roster.CheckCritletInArray(index);
  // True when this boost moves the species past level 14: 10 plus 5 gives 15 and crosses, 9 plus 5
  // gives 14 and does not.
  const bool crossesSecond = level <= kLastSecondForm && boosted > kLastSecondForm;
  const bool crossesFirst = level <= kLastFirstForm && boosted > kLastFirstForm;
  // Tested before the thresholds, because these species have no next form: going from 14 to 16 is
  // an ordinary level gain for them.
  if (index >= kFirstSingleForm && index <= kLastSingleForm) {
    if (slot == -1) {
      MovePlayer();
    } else {
      if (Critlet* member = roster.CritletInSlot(slot)) member->Upgrade(false);
      hud.ShowCritletMenu(slot);
    }
  } else if (slot == -1) {
    // One boost across both thresholds takes only the step to the last form.
    if (crossesSecond) {
      roster.EvolveInCollection(index, kLastSecondForm);
    } else if (crossesFirst) {
      roster.EvolveInCollection(index, kLastFirstForm);
    }
    MovePlayer();
  } else if (crossesSecond) {
    // The second threshold is tested first here too: from 3 with a boost of 12 the level is 15,
    // both flags are true, and one evolution with 14 is made.
    roster.Evolve(slot, kLastSecondForm);
  } else if (!crossesFirst) {
    // No threshold was crossed, so the team member keeps its form and just takes the upgrade. An
    // empty slot reference skips that step.
    if (Critlet* member = roster.CritletInSlot(slot)) member->Upgrade(false);
    hud.ShowCritletMenu(slot);
  } else {
    roster.Evolve(slot, kLastFirstForm);
  }
  // Closes the menu on every path, after the last use of the saved index and level.
  GetGameObject().SetActive(false);
}

}  // namespace critlets
