/*
 * Plays arena duels from what is on screen, pressing at most one thing per call. Play spots a
 * duel's start and end by comparing the arena's state with the previous call. While a duel runs
 * and input is allowed, it tries League, Choose and Strike in that order and stops at the first
 * whose screen is up. League leaves a flag that Play reads at the end to tell a win from a loss.
 * Choose and Strike remember a step only when its tap callback returns true.
 */
#include "app/bot/DuelPlay.h"

#include <vector>

#include "app/bot/ScreenReading.h"
#include "engine/core/Objects.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/battles/Arena.h"
#include "game/battles/ArenaMenu.h"
#include "game/battles/ChooseCritlet.h"
#include "game/battles/Coach.h"
#include "game/battles/Rating.h"

namespace app {

using namespace critlets;

namespace {
constexpr double kChoiceBlink = 1.0;  // seconds a chosen button blinks: no second choice meanwhile
constexpr float kZoneMargin = 0.2f;   // share of a zone's width kept clear at each side: a person aims inside

std::vector<Button*> PressableUnder(const GameObject& screen) {
  std::vector<Button*> found;
  for (Button* button : screen.GetComponentsInChildren<Button>()) {
    if (Pressable(*button)) found.push_back(button);
  }
  return found;
}

/// A point of the arena that no interface element covers: a tap there reaches the timing scale.
bool OpenPoint(glm::vec2& point) {
  const UiSystem* ui = UiSystem::Current();
  const auto width = static_cast<float>(Screen::Width());
  const auto height = static_cast<float>(Screen::Height());
  // Tries the middle of each row first. On failure the output still holds the last covered point,
  // so callers must check the result.
  for (const float y : {0.45f, 0.35f, 0.55f, 0.25f}) {
    for (const float x : {0.5f, 0.3f, 0.7f}) {
      point = {width * x, height * y};
      if (!ui || !ui->IsPointerOverUI(point)) return true;
    }
  }
  return false;
}
}  // namespace

DuelPlay::DuelPlay(TapButton button, TapPoint point, Say line)
    : tapButton(std::move(button)), tapPoint(std::move(point)), say(std::move(line)) {}

bool DuelPlay::Play(double time, bool canAct) {
  now = time;
  const Arena* arena = Arena::Find();
  const bool running = arena && arena->IsArenaNow();
  // Per-duel state is reset only on this transition, so a choice or strike left from an earlier
  // duel can't hold back the new one.
  if (running && !inDuel) {
    againstCoach = arena->coach.Get() != nullptr;
    climbSeen = false;
    struck = false;
    chosenAt = -1;
    say(againstCoach ? "a coach duel in the arena" : "a duel in the arena");
  } else if (!running && inDuel && againstCoach) {
    // The league table shows only after a won coach duel.
    if (climbSeen) {
      ++stats.coachesBeaten;
      say("won the coach duel");
    } else {
      ++stats.coachesLost;
      say("lost the coach duel");
    }
  }
  inDuel = running;
  if (!running) return false;
  // Checked after the bookkeeping above, so a start or end is noticed even while input is barred.
  if (!canAct) return true;
  if (!League()) {
    if (!Choose()) Strike();
  }
  return true;
}

bool DuelPlay::Choose() {
  const Arena* arena = Arena::Find();
  const ChooseCritlet* choice = arena ? arena->chooseCritletMenu.Get() : nullptr;
  const GameObject* screen = choice ? choice->menu.Get() : nullptr;
  if (!Shown(screen)) return false;
  // Returning true here keeps Play from going on to Strike during the blink.
  if (chosenAt >= 0 && now - chosenAt < kChoiceBlink) return true;
  Button* strongest = nullptr;
  // Equal levels keep the first button: 4, 7, 7 picks the second.
  int best = -1;
  for (Button* button : PressableUnder(*screen)) {
    const int level = NumberIn(LabelOf(*button));
    if (level > best) {
      best = level;
      strongest = button;
    }
  }
  if (strongest && tapButton(*strongest, "send the strongest Critlet (level " + std::to_string(best) + ")")) chosenAt = now;
  return true;
}

bool DuelPlay::Strike() {
  const Arena* arena = Arena::Find();
  const ArenaMenu* menu = arena ? arena->arenaMenu.Get() : nullptr;
  const GameObject* scale = menu ? menu->attackScale.Get() : nullptr;
  // Hiding the scale rearms the strike, which limits each showing to one accepted tap.
  if (!Shown(scale)) {
    struck = false;
    return false;
  }
  if (struck) return true;
  // The zone under the label with the highest multiplier, and where the arrow stands.
  const RectTransform* best = nullptr;
  int bestValue = -1;
  for (const Ref<Text>& symbol : menu->symbolTexts) {
    const Text* label = symbol.Get();
    const Transform* zone = label ? label->GetTransform().GetParent() : nullptr;
    const int value = label ? NumberIn(label->GetText()) : -1;
    if (zone && value > bestValue) {
      bestValue = value;
      best = zone->GetGameObject().GetComponent<RectTransform>();
    }
  }
  const RectTransform* arrow = menu->attackArrowPos.Get();
  glm::vec2 tip;
  if (!best || !arrow || !arrow->LocalToScreenPoint({0, 0}, tip)) return true;
  const Rect area = best->GetScreenRect();
  const float margin = area.width * kZoneMargin;
  // Only the horizontal position counts. A zone at x 100 with width 50 has a margin of 10, so the
  // tap waits until the tip is between 110 and 140.
  if (tip.x < area.x + margin || tip.x > area.x + area.width - margin) return true;
  glm::vec2 point;
  // A covered screen or refused tap leaves the strike pending for the next call.
  if (OpenPoint(point) && tapPoint(point, "strike with x" + std::to_string(bestValue))) struck = true;
  return true;
}

bool DuelPlay::League() {
  const Arena* arena = Arena::Find();
  const Rating* table = arena ? arena->rating.Get() : nullptr;
  if (!Shown(table ? &table->GetGameObject() : nullptr)) return false;
  if (!climbSeen) say("the league table: the climb begins");
  // Stays set after the table closes, until the next duel starts.
  climbSeen = true;
  if (Button* button = PressableIn(table->button.Get())) tapButton(*button, "the climb is over");
  return true;
}

}  // namespace app
