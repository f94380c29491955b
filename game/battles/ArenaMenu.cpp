/*
 * Runs the timing scale that decides the player's damage, and fills the two health bars. Arena
 * calls ShowAttackScale, which deals a multiplier kind to each zone and starts the arrow; while
 * attack is false, Update watches for a click or tap. Attack freezes the arrow, and StopAttack
 * turns the zone it stopped in into a multiplier for Arena::GetMultiplierDamage. MoveArrow writes
 * arrowZone and StopAttack reads it, so it must change in step with the arrow's position.
 */
#include "game/battles/ArenaMenu.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/battles/Arena.h"
#include "game/core/Config.h"

namespace critlets {

namespace {
// A full HP of zero gives an empty bar instead of a division by zero, and the clamp holds overkill
// at 0: -5 of 40 would otherwise be -0.125.
void SetFill(Image* bar, int hp, int fullHP) {
  if (!bar) return;
  bar->SetFillAmount(fullHP > 0 ? std::clamp(static_cast<float>(hp) / static_cast<float>(fullHP), 0.0f, 1.0f) : 0.0f);
}
}  // namespace

void ArenaMenu::Declare(Fields<ArenaMenu>& f) {
  f.Add("attackArrowPos", &ArenaMenu::attackArrowPos);
  f.Add("attackScale", &ArenaMenu::attackScale);
  f.Add("playerFill", &ArenaMenu::playerFill);
  f.Add("enemyFill", &ArenaMenu::enemyFill);
  f.Add("attackScaleParts", &ArenaMenu::attackScaleParts);
  f.Add("symbolTexts", &ArenaMenu::symbolTexts);
  f.Add("colors", &ArenaMenu::colors);
  f.Add("sybmols", &ArenaMenu::sybmols);
  f.Add("editor", &ArenaMenu::editor);
}

// A kind is also the index into colors and sybmols, so the order of those lists has to match this
// table.
float ArenaMenu::Multiplier(int kind) {
  switch (kind) {
    case 0: return 3.0f;
    case 1: return 2.0f;
    default: return 1.0f;
  }
}

bool ArenaMenu::IsPointerOverUIObject(glm::vec2 pointer) {
  const UiSystem* ui = UiSystem::Current();
  return ui && !ui->RaycastAll(pointer).empty();
}

void ArenaMenu::Update() {
  if (attack) return;
  if (editor) MouseAttack();
  // Asked again so that a click and a touch in one frame don't start two attacks.
  if (!attack) TouchAttack();
}

void ArenaMenu::MouseAttack() {
  if (Input::GetMouseButtonDown(0) && !IsPointerOverUIObject(Input::MousePosition())) Attack();
}

void ArenaMenu::TouchAttack() {
  if (Input::TouchCount() <= 0) return;
  const Touch first = Input::GetTouch(0);
  if (first.phase == TouchPhase::Began && !IsPointerOverUIObject(first.position)) Attack();
}

void ArenaMenu::ShowAttackScale() {
  if (GameObject* scale = attackScale.Get()) scale->SetActive(true);
  multiplierZones.assign(kZones, 0);
  // A step of one or two: the new arrangement always differs from the last.
  random = (random + Random::Range(1, 3)) % kZones;
  // Zones take consecutive kinds, wrapping round. With three zones, a start of 2 gives 2, 0, 1, so
  // the multipliers are 1, 3 and 2. After kZones steps random is back at its start value, from
  // which the next call steps on.
  for (int zone = 0; zone < kZones; ++zone) {
    const int kind = random;
    const auto at = static_cast<std::size_t>(zone);
    multiplierZones[at] = kind;
    if (at < attackScaleParts.size() && static_cast<std::size_t>(kind) < colors.size()) {
      if (Image* part = attackScaleParts[at].Get()) part->SetColor(colors[static_cast<std::size_t>(kind)]);
    }
    if (at < symbolTexts.size() && static_cast<std::size_t>(kind) < sybmols.size()) {
      if (Text* symbol = symbolTexts[at].Get()) symbol->SetText(sybmols[static_cast<std::size_t>(kind)]);
    }
    random = (random + 1) % kZones;
  }
  attack = false;
  StartRoutine(MoveArrow());
}

void ArenaMenu::PlayerFill(int hp, int fullHP) { SetFill(playerFill.Get(), hp, fullHP); }
void ArenaMenu::EnemyFill(int hp, int fullHP) { SetFill(enemyFill.Get(), hp, fullHP); }

Routine ArenaMenu::MoveArrow() {
  swinging = true;
  Arena::Instance().UISound(Arena::kUiSoundArrow);
  if (RectTransform* arrow = attackArrowPos.Get()) arrow->GetTransform().SetLocalEulerAngles({0, 0, 0});
  arrowZone = 1;
  const float speed = Config::Instance().damageScaleSpeed;
  // speed is the seconds of an inner leg, so a larger value is slower; outer legs take double, and
  // 0.1 makes a full swing about 1.2 s. The turns add up to zero, so the tilt doesn't grow from
  // swing to swing. The loop has no exit of its own: Attack stops it.
  for (;;) {
    co_await Move(kStartPos, kLeftHalfPos, kHalfRot, speed);
    arrowZone = 0;
    co_await Move(kLeftHalfPos, kLeftPos, kRot, 2 * speed);
    co_await Move(kLeftPos, kLeftHalfPos, -kRot, 2 * speed);
    arrowZone = 1;
    co_await Move(kLeftHalfPos, kStartPos, -kHalfRot, speed);
    co_await Move(kStartPos, kRightHalfPos, -kHalfRot, speed);
    arrowZone = 2;
    co_await Move(kRightHalfPos, kRightPos, -kRot, 2 * speed);
    co_await Move(kRightPos, kRightHalfPos, kRot, 2 * speed);
    arrowZone = 1;
    co_await Move(kRightHalfPos, kStartPos, kHalfRot, speed);
  }
}

Routine ArenaMenu::Move(glm::vec2 start, glm::vec2 end, float zRot, float speed) {
  RectTransform* arrow = attackArrowPos.Get();
  const float from = arrow ? arrow->GetTransform().GetLocalEulerAngles().z : 0.0f;
  const float to = from + zRot;
  float progress = 0;
  for (;;) {
    if (progress >= 1) co_return;
    // A zero duration would never move: such a leg is crossed at once.
    progress += speed > 0 ? Time::DeltaTime() / speed : 1.0f;
    const float t = std::min(progress, 1.0f);
    if (RectTransform* moved = attackArrowPos.Get()) {
      moved->SetAnchoredPosition(start + (end - start) * t);
      moved->GetTransform().SetLocalEulerAngles({0, 0, from + (to - from) * t});
    }
    co_await NextFrame();
  }
}

void ArenaMenu::Attack() {
  // Comes first, because later it would also stop the StopAttack routine started below. arrowZone
  // keeps the zone the arrow was in.
  StopAllRoutines();
  swinging = false;
  Arena::Instance().KillSound(Arena::kUiSoundArrow);
  attack = true;
  StartRoutine(StopAttack());
}

Routine ArenaMenu::StopAttack() {
  co_await Seconds(kReadDelay);
  const auto zone = static_cast<std::size_t>(arrowZone);
  // A zone without an entry falls back to kind 2, which is x1.
  const int kind = zone < multiplierZones.size() ? multiplierZones[zone] : 2;
  Arena::Instance().GetMultiplierDamage(Multiplier(kind));
  if (GameObject* scale = attackScale.Get()) scale->SetActive(false);
}

}  // namespace critlets
