/*
 * Fills the choice screen from the live team and turns a tap into the Critlet that fights.
 * StartChooseMonster takes a snapshot of the team, turns on the layout that fits its size and has
 * ScaleCritlet dress each button. One index runs through critlets, buttons and monsters, so the
 * lists must stay in the same order. A tap passes from NextMonster through the blink in StartGame
 * to ActivateStartMonster, which hands one Critlet to the arena.
 */
#include "game/battles/ChooseCritlet.h"

#include "engine/core/Fields.h"
#include "engine/core/Objects.h"
#include "engine/render/Look.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/battles/Arena.h"
#include "game/core/Config.h"
#include "game/core/CritletConfig.h"
#include "game/core/StoredKeys.h"
#include "game/creatures/Critlet.h"
#include "game/creatures/Rotator.h"
#include "game/progression/ScreenModel.h"

namespace critlets {

void ChooseCritlet::Declare(Fields<ChooseCritlet>& f) {
  f.Add("menu", &ChooseCritlet::menu);
  f.Add("scroll", &ChooseCritlet::scroll);
  f.Add("blueButton", &ChooseCritlet::blueButton);
  f.Add("orangeButton", &ChooseCritlet::orangeButton);
  f.Add("buttonsCount", &ChooseCritlet::buttonsCount);
  f.Handler("NextMonster", &ChooseCritlet::NextMonster);
}

int ChooseCritlet::FormAt(int forms, int storedLevel) {
  if (forms <= 1) return 0;
  if (storedLevel <= 4) return 0;
  return storedLevel <= 14 ? 1 : 2;
}

void ChooseCritlet::StartChooseMonster() {
  // The list keeps its size between openings, so the models of the previous opening can still be
  // found and destroyed below.
  if (monsters.size() != kSlots) monsters.resize(kSlots);
  if (GameObject* screen = menu.Get()) screen->SetActive(true);
  critlets.clear();
  for (Critlet* member : Arena::LiveTeam()) critlets.emplace_back(member);
  const int n = static_cast<int>(critlets.size());
  buttons.clear();
  for (int k = 0; k < static_cast<int>(buttonsCount.size()); ++k) {
    GameObject* layout = buttonsCount[static_cast<std::size_t>(k)].Get();
    if (!layout) continue;
    // A team of 3 turns on entry 2 and turns the others off. With an empty team no entry matches,
    // so every layout is hidden and buttons stays empty.
    const bool used = k == n - 1;
    layout->SetActive(used);
    if (!used) continue;
    if (ScrollRect* view = scroll.Get()) view->content = layout->GetComponent<RectTransform>();
    for (Image* image : layout->GetComponentsInChildren<Image>(true)) {
      // An image on the layout itself is no button: counted in, it would shift the button indices
      // against critlets.
      if (&image->GetGameObject() != layout) buttons.emplace_back(image);
    }
  }
  for (int i = 0; i < n && i < kSlots; ++i) {
    Destroy(monsters[static_cast<std::size_t>(i)].Get());
    // Cleared at once, because ScaleCritlet fills the slot only when a model could be made.
    monsters[static_cast<std::size_t>(i)] = nullptr;
    if (const Critlet* member = critlets[static_cast<std::size_t>(i)].Get()) ScaleCritlet(i, member->critletID);
  }
}

void ChooseCritlet::ScaleCritlet(int index, int critletId) {
  if (index < 0 || index >= static_cast<int>(buttons.size())) return;
  Image* button = buttons[static_cast<std::size_t>(index)].Get();
  if (!button) return;
  // The level is stored per species, so two team members of one species show the same level and
  // form.
  const int stored = SettingsStore::Current().GetInt(keys::CritletLevel(critletId));
  const auto& species = Config::Instance().critletConfigs;
  // An id outside the list gives no config. It then counts as having a single form, which makes
  // the form 0.
  const CritletConfig* config = critletId >= 0 && critletId < static_cast<int>(species.size())
                                    ? species[static_cast<std::size_t>(critletId)].Get()
                                    : nullptr;
  const int form = FormAt(config ? static_cast<int>(config->evolutions.size()) : 1, stored);
  if (GameObject* model = ScreenModel::Create(config, form, &button->GetTransform())) {
    monsters[static_cast<std::size_t>(index)] = model;
    if (Look* body = model->GetComponentInChildren<Look>(true)) body->shadow = false;
    Transform& t = model->GetTransform();
    // Width and height keep the model's own proportions: an own scale of 0.5 becomes 60. Depth
    // ignores the own scale and is either 1 or the full 120.
    const glm::vec3 own = t.GetLocalScale();
    t.SetLocalEulerAngles({0, 180, 0});
    // The depth scale keeps the model from cutting through the screen's plane.
    t.SetLocalScale({own.x * kModelScale, own.y * kModelScale, critletId == 32 && form == 0 ? kModelScale : 1});
    t.SetLocalPosition({0, -110, -10});
    // Replaces the position and angles set just above, so it has to come after them.
    if (critletId == 39) {
      t.SetLocalPosition({0, -110, -2});
      t.SetLocalEulerAngles({15, 180, 0});
    }
    model->AddComponent<Rotator>().direction = glm::vec3(0, kTurnSpeed, 0);
  }
  if (Text* label = button->GetGameObject().GetComponentInChildren<Text>(true)) {
    // A level that was never stored reads as 0 and is shown as 1. The label is written even when
    // no model was made.
    label->SetText("level " + std::to_string(stored == 0 ? 1 : stored));
  }
}

void ChooseCritlet::NextMonster(int index) {
  if (activated) return;
  // StartGame indexes buttons without a test of its own and relies on this one.
  if (index < 0 || index >= static_cast<int>(critlets.size()) || index >= static_cast<int>(buttons.size())) return;
  activated = true;
  StartRoutine(StartGame(index));
}

// The blink lasts 3 × 2 × 0.1 = 0.6 seconds, with the choice sound cut off at its end. The index
// is resolved to a Critlet only after that.
Routine ChooseCritlet::StartGame(int index) {
  Arena::Instance().UISound(Arena::kUiSoundChoice);
  Ref<Image> button = buttons[static_cast<std::size_t>(index)];
  for (int blink = 0; blink < kBlinks; ++blink) {
    if (Image* picture = button.Get()) picture->SetSprite(orangeButton);
    co_await Seconds(kBlinkStep);
    if (Image* picture = button.Get()) picture->SetSprite(blueButton);
    co_await Seconds(kBlinkStep);
  }
  Arena::Instance().KillSound(Arena::kUiSoundChoice);
  activated = false;
  ActivateStartMonster(index);
  if (GameObject* screen = menu.Get()) screen->SetActive(false);
}

void ChooseCritlet::ActivateStartMonster(int index) {
  Critlet* chosen = index >= 0 && index < static_cast<int>(critlets.size()) ? critlets[static_cast<std::size_t>(index)].Get()
                                                                             : nullptr;
  if (chosen) {
    Arena::Instance().GetCritlet(*chosen, 0);
    return;
  }
  // The Critlet left the field while the screen was open: the first one still there fights.
  for (const Ref<Critlet>& other : critlets) {
    if (Critlet* member = other.Get()) {
      Arena::Instance().GetCritlet(*member, 0);
      return;
    }
  }
  // Nobody from the snapshot is left to send, so the duel is given up.
  Arena::Instance().Forfeit();
}

}  // namespace critlets
