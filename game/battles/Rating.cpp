/*
 * Runs one climb up the league table as a chain of routines. StartMove opens it, Data picks the
 * first unfinished league and fills the rows, RatingMove repeats a slide and a row swap for each
 * place gained, and the result is stored before the button that leads to Next appears. The
 * routines share playerTop, moveSpeed and the two lists cells and rectTransforms, which must stay
 * in the same order. Eight rows are reused all the way, so a climb of any length creates no new
 * ones.
 */
#include "game/battles/Rating.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/analytics/StatlogEvents.h"
#include "game/battles/Arena.h"
#include "game/battles/Nicknames.h"
#include "game/battles/RatingCell.h"
#include "game/core/Config.h"
#include "game/core/StoredKeys.h"
#include "game/creatures/CritletManager.h"
#include "game/progression/CritletCell.h"

namespace critlets {

namespace {
constexpr int kPlayerRow = 4;  // the rival just above the player, who drops just below

void SetShown(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}
}  // namespace

// Binds just what the scene sets; the state of a climb, such as playerTop and moveSpeed, is left
// out.
void Rating::Declare(Fields<Rating>& f) {
  f.Add("leagueName", &Rating::leagueName);
  f.Add("critletCell", &Rating::critletCell);
  f.Add("playerCell", &Rating::playerCell);
  f.Add("cells", &Rating::cells);
  f.Add("flags", &Rating::flags);
  f.Add("button", &Rating::button);
  f.Add("confetti", &Rating::confetti);
  f.Add("ratingTop", &Rating::ratingTop);
  f.Add("ratingTopColors", &Rating::ratingTopColors);
  f.Handler("Next", &Rating::Next);
}

// Leaves y = 0 free for the player's row: rows 0 to 3 stand at -300 to -75, rows 4 to 7 at 75 to
// 300.
float Rating::RowY(int k) { return k < kPlayerRow ? -kRowStep * static_cast<float>(kPlayerRow - k) : kRowStep * static_cast<float>(k - kPlayerRow + 1); }

// With the player at 50, rows 0 to 3 show 54 down to 51 and rows 4 to 7 show 49 down to 46.
int Rating::RowPlace(int k, int top) { return k < kPlayerRow ? top + (kPlayerRow - k) : top - (k - kPlayerRow + 1); }

void Rating::StartMove() {
  if (ratingActive) return;
  // Set before the routine starts, so that it can't overwrite the false that Next sets when Data
  // finds no league left.
  ratingActive = true;
  StartRoutine(StartMoveCor());
}

void Rating::Next() {
  ratingActive = false;
  GetGameObject().SetActive(false);
}

Routine Rating::StartMoveCor() {
  if (!Data()) co_return;
  co_await Seconds(kBuildPause);
  co_await Scale(0.9f, 1.1f);
  Arena& arena = Arena::Instance();
  arena.UISound(Arena::kUiSoundClimb);
  co_await RatingMove();
  arena.KillSound(Arena::kUiSoundClimb);
  co_await Scale(1.1f, 0.9f);
  SettingsStore& settings = SettingsStore::Current();
  // The reward is stored before the league is marked finished: a kill in between never loses it.
  if (confettiReady) {
    confettiReady = false;
    for (const Ref<GameObject>& bits : confetti) SetShown(bits.Get(), true);
    CritletManager::Instance().GetLegendaryCritlet(rewardIndex);
    settings.SetInt(keys::kLegendaryIndex, rewardIndex + 1);
    if (StatlogEvents* statlog = StatlogEvents::Find()) statlog->ReachRating(rewardIndex);
  }
  // Written only after the whole climb, so a quit halfway keeps the old place. A finishing climb
  // ends at exactly 1, the mark for a finished league; any other climb ends at 2 or more.
  settings.SetInt(keys::NewPlayerTop(rewardIndex), playerTop);
  settings.SetInt(keys::kCoachDead, 1);
  SetShown(button.Get(), true);
}

bool Rating::Data() {
  const Config& config = Config::Instance();
  const SettingsStore& settings = SettingsStore::Current();
  const int leagues = static_cast<int>(config.ratingStart.size());
  bool taken = false;
  for (int i = 0; i < leagues && !taken; ++i) {
    const int stored = settings.GetInt(keys::NewPlayerTop(i));
    if (stored == 1) continue;  // finished: never shown again
    // Not entered yet (or a value no run writes): the league's starting place.
    playerTop = stored >= 2 ? stored : config.ratingStart[static_cast<std::size_t>(i)];
    // A starting place below 1 would break the count of steps to first place in RatingMove.
    playerTop = std::max(playerTop, 1);
    rewardIndex = i;
    taken = true;
    if (Text* label = leagueName.Get()) {
      const std::string name = i < static_cast<int>(config.leagueName.size()) ? config.leagueName[static_cast<std::size_t>(i)] : "";
      label->SetText(name + "\nLeague");
    }
  }
  if (!taken) {
    // Every league is finished: there is nothing to climb, but the coach stays beaten all the same.
    SettingsStore::Current().SetInt(keys::kCoachDead, 1);
    Next();
    StopAllRoutines();
    return false;
  }
  // The reward shown is the one this league grants.
  if (CritletCell* reward = critletCell.Get()) reward->ShowInRating(rewardIndex + kRewardSpecies);
  if (Image* header = ratingTop.Get(); header && rewardIndex < static_cast<int>(ratingTopColors.size())) {
    header->SetColor(ratingTopColors[static_cast<std::size_t>(rewardIndex)]);
  }
  nickNames = Nicknames::Load();
  rectTransforms.clear();
  for (const Ref<RatingCell>& cell : cells) {
    const RatingCell* row = cell.Get();
    // A missing row still gets an empty entry, because the slides and swaps use one index for both
    // lists.
    rectTransforms.emplace_back(row ? row->GetComponent<RectTransform>() : nullptr);
  }
  SetCells();
  return true;
}

void Rating::FillRow(int k, int place) {
  RatingCell* row = cells[static_cast<std::size_t>(k)].Get();
  if (!row) return;
  const SpriteId flag = flags.empty() ? SpriteId{} : flags[static_cast<std::size_t>(Random::Range(0, static_cast<int>(flags.size())))];
  row->SetCell(place, flag, Nicknames::Draw(nickNames));
  // Near the top some rows have no rival: with the player at 3, row 5 shows place 1, while rows 6
  // and 7 would be 0 and -1 and are hidden.
  SetShown(&row->GetGameObject(), place > 0);
}

void Rating::SetCells() {
  if (RatingCell* own = playerCell.Get()) own->SetNumber(playerTop);
  for (int k = 0; k < static_cast<int>(cells.size()); ++k) {
    if (RectTransform* rect = rectTransforms[static_cast<std::size_t>(k)].Get()) rect->SetAnchoredPosition({0, RowY(k)});
    FillRow(k, RowPlace(k, playerTop));
  }
}

Routine Rating::RatingMove() {
  const Config& config = Config::Instance();
  // The upper bound is exclusive, so it is raised to at least one above the minimum to keep the
  // draw from being empty.
  int up = std::max(Random::Range(config.ratingUpMin, std::max(config.ratingUpMax, config.ratingUpMin + 1)), 0);
  // Stops the climb at first place: from place 10 a draw of 12 is cut to 9 steps, and the league
  // counts as finished.
  if (playerTop - up <= 1) {
    up = playerTop - 1;
    confettiReady = true;
  }
  for (int i = 0; i < up; ++i) {
    co_await MoveCells();
    // Speeds up in the first quarter and slows down in the last. Starting from 0.05, a climb of 20
    // drops to 0.025 over steps 0 to 4 and rises over steps 16 to 19. Below 4 places a quarter is
    // 0 and the speed stays as it is.
    if (i < up / 4) {
      moveSpeed = std::max(moveSpeed - kSpeedStep, kFastestSpeed);
    } else if (i > up - up / 4) {
      moveSpeed = std::min(moveSpeed + kSpeedStep, kStartSpeed);
    }
    SwapCells();
  }
}

Routine Rating::MoveCells() {
  rowMoves.clear();
  for (int k = 0; k < static_cast<int>(rectTransforms.size()); ++k) {
    // The slides run side by side. Row 4 goes two steps, from 75 to -75, because it has to pass
    // the player's row at 0; the others go one.
    rowMoves.push_back(StartRoutine(Move(rectTransforms[static_cast<std::size_t>(k)], k == kPlayerRow ? -2 * kRowStep : -kRowStep)));
  }
  if (kPlayerRow < static_cast<int>(cells.size())) {
    // The overtaken rival takes the place the player is leaving: at 50 its 49 turns into 50 at
    // once, and the player's own number changes to 49 half a step later.
    if (RatingCell* overtaken = cells[kPlayerRow].Get()) overtaken->SetNumber(playerTop);
  }
  co_await Seconds(moveSpeed * 0.5f);
  --playerTop;
  if (RatingCell* own = playerCell.Get()) own->SetNumber(playerTop);
  co_await Seconds(moveSpeed * 0.5f);
}

Routine Rating::Move(Ref<RectTransform> cell, float endY) {
  RectTransform* row = cell.Get();
  if (!row) co_return;
  const glm::vec2 from = row->anchoredPosition;
  const glm::vec2 to = from + glm::vec2(0, endY);
  float progress = 0;
  for (;;) {
    if (progress >= 1) co_return;
    progress += Time::DeltaTime() / moveSpeed;
    // The row is looked up again each frame as it may be gone by then, and the progress is capped
    // so that a long frame can't carry it past its goal.
    if (RectTransform* moved = cell.Get()) moved->SetAnchoredPosition(from + (to - from) * std::min(progress, 1.0f));
    co_await NextFrame();
  }
}

void Rating::SwapCells() {
  // A slide still under way at a slow frame would pull its row back after the swap.
  for (const RoutineHandle& slide : rowMoves) StopRoutine(slide);
  rowMoves.clear();
  if (cells.empty()) return;
  // The bottom row moves to the end and the others drop one index. The overtaken row 4 becomes row
  // 3, whose resting place is the -75 it has just slid to.
  std::rotate(cells.begin(), cells.begin() + 1, cells.end());
  std::rotate(rectTransforms.begin(), rectTransforms.begin() + 1, rectTransforms.end());
  for (int k = 0; k < static_cast<int>(rectTransforms.size()); ++k) {
    if (RectTransform* rect = rectTransforms[static_cast<std::size_t>(k)].Get()) rect->SetAnchoredPosition({0, RowY(k)});
  }
  const int top = static_cast<int>(cells.size()) - 1;
  // The same place RowPlace gives for row 7, so this holds for a table of eight rows.
  FillRow(top, playerTop - kPlayerRow);
}

Routine Rating::Scale(float _start, float _end) {
  RatingCell* own = playerCell.Get();
  if (!own) co_return;
  Ref<Transform> row(&own->GetTransform());
  float progress = 0;
  for (;;) {
    if (progress >= 1) co_return;
    progress = std::min(progress + Time::DeltaTime() / kScaleTime, 1.0f);
    // Sets the scale outright from the progress, so the row ends at exactly _end.
    if (Transform* t = row.Get()) t->SetLocalScale(glm::vec3(_start + (_end - _start) * progress));
    co_await NextFrame();
  }
}

}  // namespace critlets
