/*
 * Runs a visit to the shop island as a queue of steps. Observe must run first on each look: it
 * sets the clock, notices changes by comparing the frame with flags kept from the last look, and
 * fills the queue on arrival. NextStop turns the front step into a building to stand in, and
 * AnswerScreens handles the screen that opens there. Done drops the front step and restarts its
 * clock, whether the step finished, closed or timed out. Visit begins a trip and stores the
 * reserve that the purchases in AnswerSkins and AnswerFarm must leave.
 */
#include "app/bot/ShopIslandPlay.h"

#include "app/bot/ScreenReading.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/battles/Arena.h"
#include "game/battles/Coach.h"
#include "game/battles/HatArena.h"
#include "game/shopisland/Farm.h"
#include "game/shopisland/RideManager.h"
#include "game/shopisland/RideTrigger.h"
#include "game/shopisland/ShopIslandManager.h"
#include "game/shopisland/ShopIslandTrigger.h"
#include "game/shopisland/Skins.h"
#include "game/ui/UIManager.h"

namespace app {

using namespace critlets;

namespace {
constexpr double kStepTimeout = 25;      // seconds a stop may take before the bot gives up on it
constexpr double kSkinChance = 0.5;      // a visit looks into the skins shop
constexpr double kUpgradeChance = 0.35;  // a visit buys a farm upgrade it can afford

// Gives the first match in the order the search returns, or null when the scene has no such
// building; NextStop then reports no stop.
const ShopIslandTrigger* BuildingOf(BuildType type) {
  for (const ShopIslandTrigger* trigger : FindObjectsOfType<ShopIslandTrigger>()) {
    if (trigger->buildType == type) return trigger;
  }
  return nullptr;
}

/// The pressable buttons under a screen, in the order PressableButtons gives them.
std::vector<Button*> PressableUnder(const GameObject& screen) {
  std::vector<Button*> found;
  for (Button* b : PressableButtons()) {
    if (b->GetGameObject().GetTransform().IsChildOf(screen.GetTransform())) found.push_back(b);
  }
  return found;
}

/// The price a buy button shows (its shown number), -1 when none.
int PriceOn(const Button& button) { return NumberIn(LabelOf(button)); }
}  // namespace

// The unsigned arithmetic wraps instead of overflowing, so any seed is valid: 0 starts the
// generator at 17, 1 at 2654435778.
ShopIslandPlay::ShopIslandPlay(unsigned seed, Tapper t, Sayer s)
    : random(seed * 2654435761u + 17u), tap(std::move(t)), say(std::move(s)) {}

// Each call uses up random state, so adding, removing or reordering draws changes every later
// choice for the same seed. A chance of 0 never succeeds.
bool ShopIslandPlay::Draw(double chance) { return std::uniform_real_distribution<double>(0, 1)(random) < chance; }

// Asks the live manager, while the onIsland field holds the answer of the last look; Observe needs
// the two apart to detect arrival and departure.
bool ShopIslandPlay::OnIsland() const {
  const ShopIslandManager* island = ShopIslandManager::Find();
  return island && island->IsOnIsland();
}

ShopIslandStats ShopIslandPlay::Stats() const { return stats; }

void ShopIslandPlay::Observe(double time) {
  now = time;
  UIManager* hud = UIManager::Find();
  // Clearing onIsland as well makes a scene that starts on the island count as a fresh arrival
  // below, with a new plan.
  if (hud != seenHud.Get()) {
    seenHud = hud;
    visitedHere = false;
    rideOffered = false;
    onIsland = false;
    plan.clear();
  }
  const ShopIslandManager* island = ShopIslandManager::Find();  // looked up once a look
  const bool there = island && island->IsOnIsland();
  // Only the change from away to there counts, so a long stay is one visit and the plan is not
  // rebuilt on each look.
  if (there && !onIsland) {
    ++stats.shopVisits;
    Plan();
  } else if (!there && onIsland) {
    say("back from the shop island");
    plan.clear();
  }
  onIsland = there;
  // Without a shop to ask, the count from the last look stays.
  if (const Skins* shop = island ? island->skins.Get() : nullptr) stats.skinsOwned = shop->UnlockedCount();
  // The hat arena's "new hat" bubble comes up once per hat won.
  const HatArena* arena = island ? island->GetArena() : nullptr;
  // The size test must come before the indexing, because the list may be too short to hold this
  // bubble.
  const bool won = arena && arena->bubbles.size() > HatArena::kWonBubble &&
                   Shown(arena->bubbles[HatArena::kWonBubble].Get());
  // A bubble that stays up over many looks counts as one hat; it must disappear before another can
  // count.
  if (won && !wonBubble) {
    ++stats.hatsWon;
    say("won a hat at the hat arena");
  }
  wonBubble = won;
  const Arena* duel = Arena::Find();
  // A duel with a coach present does not count as a hat arena duel.
  const bool running = duel && duel->IsArenaNow() && !duel->coach.Get();
  if (running && !duelSeen) ++stats.hatDuels;
  // duelSeen still holds the last look's answer here, so "not running but seen" means the duel has
  // just ended. Updating duelSeen before this block would hide that moment and leave the step to
  // time out.
  if (!plan.empty() && plan.front() == Step::Arena) {
    if (running) stepOpened = true;
    if (!running && duelSeen) {
      Done("the hat arena duel is over");
    } else if (arena && !arena->CanFight() && !running) {
      // Done for this level: the bubble says so, nothing to wait for.
      Done("the hat arena is closed for this level");
    }
  }
  duelSeen = running;
  const RideManager* ride = hud ? hud->rideManager.Get() : nullptr;
  const bool onBike = ride && ride->IsRiding();
  if (onBike && !riding) {
    ++stats.rides;
    say("riding the bike");
  } else if (!onBike && riding) {
    say("the ride is over");
  }
  riding = onBike;
  // Measured from Plan or the last Done: a step begun at 100 is dropped at the first look after
  // 125. A step finished earlier in this look has already restarted the clock, so its successor is
  // not dropped with it.
  if (!plan.empty() && now - stepSince > kStepTimeout) Done("gave up on a stop");
}

void ShopIslandPlay::Plan() {
  plan.clear();
  boughtHere = false;
  const ShopIslandManager* island = ShopIslandManager::Find();
  const Farm* farm = island ? island->GetFarm() : nullptr;
  // Read on arrival and kept until AnswerFarm counts it when the panel opens. Without a farm it is
  // -1, which AnswerFarm ignores.
  farmShows = farm ? NumberIn(TextShown(farm->text.Get())) : -1;
  // The skins shop first: the coins to spare are there on arrival, before the team's upgrades.
  if (Draw(kSkinChance)) plan.push_back(Step::Skins);
  if (farm && Shown(farm->bubble.Get())) plan.push_back(Step::Farm);
  const HatArena* arena = island ? island->GetArena() : nullptr;
  if (arena && Shown(&arena->GetGameObject()) && arena->GetEnemy()) plan.push_back(Step::Arena);
  // The map building ends every plan, so there is a way back even when nothing else was chosen.
  // With the skins draw lost, no farm bubble and an enemy waiting, the plan is Arena, Map.
  plan.push_back(Step::Map);
  stepSince = now;
  stepOpened = false;
  say("on the shop island");
}

// Restarting the clock and clearing stepOpened gives the next step its full time and its own first
// opening. On an empty plan nothing is said or changed.
void ShopIslandPlay::Done(const std::string& why) {
  if (plan.empty()) return;
  say(why);
  plan.erase(plan.begin());
  stepSince = now;
  stepOpened = false;
}

bool ShopIslandPlay::NextStop(Stop& stop) const {
  if (!OnIsland() || plan.empty()) return false;
  // Both tables are indexed by the value of Step (Farm 0, Skins 1, Arena 2, Map 3), so a change to
  // that enum must be made here in the same order.
  static constexpr BuildType kBuilding[] = {BuildType::Farm, BuildType::Skins, BuildType::Arena, BuildType::Map};
  static constexpr const char* kNames[] = {"the farm", "the skins shop", "the hat arena", "the map building"};
  const auto step = static_cast<std::size_t>(plan.front());
  const ShopIslandTrigger* building = BuildingOf(kBuilding[step]);
  if (!building) return false;
  stop = {building->GetTransform().GetPosition(), Ref<engine::Object>(const_cast<ShopIslandTrigger*>(building)),
          kNames[step]};
  return true;
}

bool ShopIslandPlay::RidePoint(Stop& stop) const {
  const UIManager* hud = UIManager::Find();
  const RideManager* ride = hud ? hud->rideManager.Get() : nullptr;
  const RideTrigger* point = ride ? ride->GetRideTrigger() : nullptr;
  // A trigger can only have come from a ride manager, so testing point first guarantees that ride
  // is not null when it is asked.
  if (rideOffered || OnIsland() || !point || ride->IsRiding() || !point->IsOpen()) return false;
  stop = {point->GetTransform().GetPosition(), Ref<engine::Object>(const_cast<RideTrigger*>(point)), "the bike"};
  return true;
}

bool ShopIslandPlay::Visit(bool fit, int reserve) {
  if (visitedHere || !fit || OnIsland()) return false;
  const UIManager* hud = UIManager::Find();
  const GameObject* move = hud ? hud->moveIslandButton.Get() : nullptr;
  if (!Shown(move)) return false;
  for (Button* b : PressableButtons()) {
    // Matched by object identity rather than caption, so another button with a similar label
    // cannot be taken for it.
    if (&b->GetGameObject() != move) continue;
    // A refused tap leaves visitedHere unset, so a later call can try again in this scene.
    if (!tap(*b, "visit the shop island")) return false;
    visitedHere = true;
    spare = reserve;
    return true;
  }
  return false;
}

bool ShopIslandPlay::AnswerScreens() {
  // The ride screen is answered first because it can open away from the island. The OnIsland test
  // that follows also guarantees the manager that AnswerSkins and AnswerFarm use without a null
  // check.
  if (AnswerRide()) return true;
  if (!OnIsland()) return false;
  return AnswerSkins() || AnswerFarm();
}

bool ShopIslandPlay::AnswerSkins() {
  const ShopIslandManager* island = ShopIslandManager::Find();
  for (const Skins* shop : {island->skins.Get(), island->hats.Get()}) {
    if (!shop || !shop->IsShown()) continue;
    const GameObject& screen = *shop->screen.Get();
    const std::vector<Button*> buttons = PressableUnder(screen);
    const UIManager* hud = UIManager::Find();
    const int coins = hud ? hud->GetCoins() : 0;
    // boughtHere is shared with the farm, so a purchase at either place rules out one at the other
    // for this visit.
    if (!boughtHere && shop->IsSkinsScreen()) {
      // The cheapest skin the coins reach with the reserve kept; a person buys one a visit.
      Button* cheapest = nullptr;
      for (Button* b : buttons) {
        const int price = PriceOn(*b);
        // The reserve may be met exactly: with 500 coins and 200 to keep, a price of 300 passes
        // and 301 does not. A button without a readable price is skipped.
        if (b->GetGameObject().GetName() != "Buy" || price <= 0 || coins - price < spare) continue;
        if (!cheapest || price < PriceOn(*cheapest)) cheapest = b;
      }
      if (cheapest) {
        if (tap(*cheapest, "buy a skin")) {
          ++stats.skinsBought;
          boughtHere = true;
        }
        // Also returned when the tap was refused, so the purchase is tried again on the next call.
        // After a purchase, the next call goes on to closing the shop.
        return true;
      }
    }
    for (Button* b : buttons) {
      if (!Contains(LabelOf(*b), {"close"})) continue;
      // A shop opened out of turn, such as the hats one during another step, is closed without
      // using up that step.
      if (tap(*b, "close the shop") && !plan.empty() && plan.front() == Step::Skins) Done("looked at the skins");
      return true;
    }
    return true;
  }
  return false;
}

bool ShopIslandPlay::AnswerFarm() {
  const ShopIslandManager* island = ShopIslandManager::Find();
  const GameObject* panel = island->farmUI.Get();
  if (!Shown(panel) || plan.empty() || plan.front() != Step::Farm) return false;
  // The panel stays up over several calls; stepOpened limits the coin count and the upgrade draw
  // to the first of them.
  if (!stepOpened) {
    stepOpened = true;
    if (farmShows > 0) {
      stats.farmCoins += farmShows;
      say("collected " + std::to_string(farmShows) + " coins at the farm");
    }
    // Drawn once a visit: an upgrade when it leaves the reserve.
    boughtHere = boughtHere || !Draw(kUpgradeChance);
  }
  // boughtHere is also true when the draw turned the upgrade down, so here it means that nothing
  // more is to be bought.
  if (!boughtHere) {
    const UIManager* hud = UIManager::Find();
    const int coins = hud ? hud->GetCoins() : 0;
    for (Button* b : PressableUnder(*panel)) {
      const int price = PriceOn(*b);
      // Takes the first affordable upgrade in button order, not the cheapest as with skins.
      if (price <= 0 || coins - price < spare) continue;
      if (tap(*b, "upgrade the farm")) {
        ++stats.farmUpgrades;
        boughtHere = true;
      }
      return true;
    }
  }
  // The panel is not closed here. Dropping the step makes NextStop name the next building, and
  // false leaves the bot free to walk there.
  Done("the farm is done");
  return false;
}

// Passing a ride point opens its screen: a person keen on speed watches the video (twice at most
// when none shows), else says no thanks.
bool ShopIslandPlay::AnswerRide() {
  const UIManager* hud = UIManager::Find();
  const RideManager* ride = hud ? hud->rideManager.Get() : nullptr;
  if (!ride || !ride->IsShown()) {
    // The count belongs to one showing of the screen, so the next showing starts with two tries
    // again.
    rideTries = 0;
    return false;
  }
  // Stops RidePoint from offering this bike again until Observe sees a new HUD.
  rideOffered = true;
  for (Button* b : PressableUnder(*ride->screen.Get())) {
    const bool watch = Contains(LabelOf(*b), {"ride"});
    // Only accepted taps count. If the screen is still up after two, the ride button is passed
    // over and the loop below declines.
    if (watch && rideTries < 2) {
      if (tap(*b, "take the ride")) ++rideTries;
      return true;
    }
  }
  // A separate pass, so that the ride button gets its chance first even when the refusal comes
  // earlier in the list.
  for (Button* b : PressableUnder(*ride->screen.Get())) {
    if (Contains(LabelOf(*b), {"no thanks"})) {
      tap(*b, "no ride now");
      return true;
    }
  }
  return true;
}

}  // namespace app
