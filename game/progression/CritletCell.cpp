/*
 * Fills one cell by switching child objects on and off, setting its picture or hanging a model in
 * it, and passes taps on. Each filling method changes only the parts it touches, so a reused cell
 * keeps the rest: after InitBlack, for example, it takes Show to clear the question mark. Init,
 * InitBlack, Empty and Locked also set `interactable`, and Init and Empty set `activeCritlet` and
 * `index`; ChooseCritlet later reads all three to decide where a tap goes. Choosing a picture
 * through GetCritletIcon lights a star as a side effect, so callers that want other stars set them
 * afterwards.
 */
#include "game/progression/CritletCell.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Fields.h"
#include "engine/core/Objects.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/core/Config.h"
#include "game/core/CritletConfig.h"
#include "game/progression/CollectionMenu.h"
#include "game/progression/ScreenModel.h"

namespace critlets {

namespace {

constexpr int kLeagueFrontRow = 25;  // its model stands lower in a cell

// Both overloads accept null, so a cell whose layout leaves a part unbound skips that part.
void SetShown(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}
void SetShown(Text* label, bool shown) {
  if (label) label->GetGameObject().SetActive(shown);
}

// Gives null for an index outside the species list, so callers must check the result before
// reading it.
const CritletConfig* SpeciesConfig(int species) {
  const auto& list = Config::Instance().critletConfigs;
  return species >= 0 && species < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(species)].Get() : nullptr;
}

}  // namespace

// Only the parts bound by name and the two handlers are registered; `index`, `critlet`, `image`
// and the two tap flags are run-time state set by the methods below.
void CritletCell::Declare(Fields<CritletCell>& f) {
  f.Add("back", &CritletCell::back);
  f.Add("levelText", &CritletCell::levelText);
  f.Add("lockedText", &CritletCell::lockedText);
  f.Add("hidden", &CritletCell::hidden);
  f.Add("locked", &CritletCell::locked);
  f.Add("available", &CritletCell::available);
  f.Add("newSlot", &CritletCell::newSlot);
  f.Add("critletIcon", &CritletCell::critletIcon);
  f.Add("buttonSprites", &CritletCell::buttonSprites);
  f.Add("stars", &CritletCell::stars);
  f.Add("questionIcon", &CritletCell::questionIcon);
  f.Add("arrow", &CritletCell::arrow);
  f.Handler("ChooseCritlet", &CritletCell::ChooseCritlet);
  f.Handler("RVButton", &CritletCell::RVButton);
}

// Leaves the question mark, cover, background, lock and video offer as they were; Show resets the
// first three.
void CritletCell::Init(int level, int _index, int critletIndex, bool active) {
  RemoveModel();
  interactable = true;
  activeCritlet = active;
  SetShown(available.Get(), false);
  const bool single = !CritletConfig::Evolves(critletIndex);
  const SpriteId picture = GetCritletIcon(level, critletIndex);
  SetPicture(picture, kWhite, single ? kSingleFormScale : kPictureScale);
  // Must come after GetCritletIcon, which lights a star by level: a species that does not evolve
  // shows star object 2 even at level 1.
  if (single) ShowStars(2);
  if (Text* label = levelText.Get()) {
    label->SetText("level " + std::to_string(level));
    SetShown(label, true);
  }
  index = _index;
}

// Each threshold level still belongs to the earlier form, because the upgrade bought from it is
// the evolution. With thresholds 4 and 14, level 4 gives picture 0, level 5 picture 1 and level 15
// picture 2. An unknown species or a missing picture gives an empty SpriteId, though the star is
// set all the same.
SpriteId CritletCell::GetCritletIcon(int level, int critletIndex) {
  const CritletConfig* species = SpeciesConfig(critletIndex);
  const std::vector<SpriteId> none;
  const std::vector<SpriteId>& pictures = species ? species->fullBodySprites : none;
  if (pictures.size() == 1) {
    ShowStars(2);
    return pictures.front();
  }
  ShowStars(0);
  std::size_t picture = 0;
  if (level > CritletConfig::kSecondEvolution) {
    picture = 2;
    ShowStars(2);
  } else if (level > CritletConfig::kFirstEvolution) {
    picture = 1;
    ShowStars(1);
  }
  return picture < pictures.size() ? pictures[picture] : SpriteId{};
}

void CritletCell::ShowStars(int shown) {
  for (std::size_t i = 0; i < stars.size(); ++i) SetShown(stars[i].Get(), static_cast<int>(i) == shown);
}

// Level 0 picks the first form, so the silhouette does not depend on any stored level. Tapping is
// turned off until Init or Empty turns it on again.
void CritletCell::InitBlack(int critletIndex, bool backActive) {
  interactable = false;
  SetShown(questionIcon.Get(), true);
  if (Image* background = back.Get()) background->SetEnabled(backActive);
  SetShown(levelText.Get(), false);
  const SpriteId picture = GetCritletIcon(0, critletIndex);
  // Has to follow GetCritletIcon, which has just lit a star.
  ShowStars(-1);
  SetPicture(picture, kBlack, backActive ? kLeagueBlackScale : kSingleFormScale);
}

// Sets neither picture nor tap flags; those come from Init.
void CritletCell::Show() {
  SetShown(questionIcon.Get(), false);
  SetShown(hidden.Get(), false);
  if (Image* background = back.Get()) background->SetEnabled(true);
  SetShown(levelText.Get(), true);
}

// Marks the cell as a tappable team slot, so ChooseCritlet sends `_index` to ActiveCritlet. It
// also takes away the lock and the video offer that Locked and NewSlot put up.
void CritletCell::Empty(int _index) {
  index = _index;
  interactable = true;
  activeCritlet = true;
  SetShown(available.Get(), true);
  SetShown(newSlot.Get(), false);
  SetShown(locked.Get(), false);
  // Nobody stands here: no picture, level or stars of whoever did.
  if (Image* picture = critletIcon.Get()) picture->GetGameObject().SetActive(false);
  SetShown(levelText.Get(), false);
  ShowStars(-1);
}

// Shows progress as text, so 3 of 5 reads "3/5", and makes ChooseCritlet ignore taps.
void CritletCell::Locked(int opened, int all) {
  interactable = false;
  SetShown(locked.Get(), true);
  if (Text* label = lockedText.Get()) label->SetText(std::to_string(opened) + "/" + std::to_string(all));
}

void CritletCell::NewSlot() { SetShown(newSlot.Get(), true); }

void CritletCell::RVButton() { AdsManager::Instance().ShowRewardedVideo("slots_collection", nullptr); }

// `index` means a slot or a species depending on `activeCritlet`, so the two must be set together,
// as Init and Empty do.
void CritletCell::ChooseCritlet() {
  if (!interactable) return;
  if (activeCritlet) {
    CollectionMenu::Instance().ActiveCritlet(index);
  } else {
    CollectionMenu::Instance().NonActiveCritlet(index);
  }
}

void CritletCell::ArrowActive(bool active) { SetShown(arrow.Get(), active); }

void CritletCell::NonActive() {
  if (Image* button = ButtonImage(); button && !buttonSprites.empty()) button->SetSprite(buttonSprites[0]);
}

// Needs two sprites to change the look, while the arrow is hidden in any case.
void CritletCell::Active() {
  SetShown(arrow.Get(), false);
  if (Image* button = ButtonImage(); button && buttonSprites.size() > 1) button->SetSprite(buttonSprites[1]);
}

void CritletCell::ShowInRating(int critletIndex) {
  if (Image* background = back.Get()) background->SetEnabled(false);
  SetShown(levelText.Get(), false);
  RemoveModel();
  Image* picture = critletIcon.Get();
  const CritletConfig* species = SpeciesConfig(critletIndex);
  // The model hangs under the picture's transform, or under the cell itself when no picture is
  // bound. An unknown species gives no model and leaves the cell without a figure.
  if (GameObject* model = ScreenModel::Create(species, 0, picture ? &picture->GetTransform() : &GetTransform())) {
    critlet = model;
    ScaleCritlet(*model, critletIndex, 2);
  }
  // Disables only the image component: deactivating its game object would hide the model parented
  // to it.
  if (picture) picture->SetEnabled(false);
  ShowStars(-1);
}

// Multiplies the scale the model already has, so call it once per fresh copy. With addScale 2 a
// template scale of 1 becomes 120 in x and y.
void CritletCell::ScaleCritlet(GameObject& model, int _index, float addScale) {
  for (Animator* animator : model.GetComponentsInChildren<Animator>(true)) animator->speed = 0.5f;
  ScreenModel::ToInterfaceLayer(model);
  Transform& t = model.GetTransform();
  t.SetLocalEulerAngles(glm::vec3(0, 180, 0));
  glm::vec3 scale = t.GetLocalScale() * (addScale * kModelScale);
  scale.z = 1;  // keeps the model from cutting through the screen's plane
  t.SetLocalScale(scale);
  t.SetLocalPosition(_index == kLeagueFrontRow ? glm::vec3(0, -100, -2) : glm::vec3(0, -60, -2));
}

// The lookup is repeated on each call until an Image is found, and the result can still be null.
Image* CritletCell::ButtonImage() {
  if (!image.Get()) image = GetComponent<Image>();
  return image.Get();
}

void CritletCell::SetPicture(const SpriteId& sprite, const Color& tint, float scale) {
  Image* picture = critletIcon.Get();
  if (!picture) return;
  // Empty switches off the game object and ShowInRating the component, so both are switched on
  // again here.
  picture->GetGameObject().SetActive(true);
  picture->SetEnabled(true);
  picture->SetSprite(sprite);
  picture->SetColor(tint);
  picture->GetTransform().SetLocalScale(glm::vec3(scale, scale, 1));
}

void CritletCell::RemoveModel() {
  Destroy(critlet.Get());
  // Cleared so that a later call does not destroy the same model twice.
  critlet = nullptr;
}

}  // namespace critlets
