#include "app/bot/Bot.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <optional>
#include <ostream>
#include <sstream>
#include <vector>

#include <glm/geometric.hpp>

#include "app/bot/IslandRoutes.h"
#include "app/bot/ScreenReading.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Objects.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavSurface.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdsManager.h"
#include "game/ads/ReviveScreen.h"
#include "game/battles/Coach.h"
#include "game/core/GameManager.h"
#include "game/core/LoadingScreen.h"
#include "game/core/Portal.h"
#include "game/creatures/Critlet.h"
#include "game/creatures/CritletManager.h"
#include "game/creatures/CritletSpawn.h"
#include "game/creatures/Enemy.h"
#include "game/creatures/EnemySpawn.h"
#include "game/creatures/FirstCritlet.h"
#include "game/creatures/Heal.h"
#include "game/rewards/Chest.h"
#include "game/progression/CritletInfo.h"
#include "game/progression/CritletMenu.h"
#include "game/ui/RateUs.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPath.h"
#include "game/ui/UpgradeTutor.h"
#include "game/world/Character.h"
#include "game/world/UnlockingResource.h"
#include "game/world/UnlockingZone.h"
#include "services/Services.h"
#include "services/ads/LocalAdNetwork.h"

namespace app {

using namespace critlets;

namespace {
constexpr double kThinkEvery = 0.25;     // seconds between decisions
constexpr double kSettleAfterFight = 6;  // coins landed and effects gone before counting objects
constexpr double kFootstepsLast = 2.1;   // seconds a footstep's sound copy stands after the last step
constexpr double kTapSpacing = 0.4;      // least seconds between two taps
constexpr float kFightReady = 0.6f;      // team health needed to start a fight
constexpr float kHealBelow = 0.4f;       // team health worth a heal video
constexpr float kHealedAt = 0.97f;
constexpr float kNeckReached = 0.8f;     // units from a neck that count as through it
constexpr double kStuckAfter = 1.5;      // seconds without progress before stepping aside
constexpr double kGiveUpZoneAfter = 4;   // seconds in a zone without paying
constexpr double kBlockFor = 30;         // seconds a target that led nowhere is left alone
constexpr int kVideoTries = 2;           // revive videos that showed nothing before a person takes the restart
constexpr double kAfterDefeat = 180;     // seconds a group that beat the team is left alone after a restart

float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

/// The open islands as the walker sees them: discs of walkable ground, into `routes`.
void SeeOpenIslands(IslandRoutes& routes) {
  // Looked at with every decision: the lists keep their memory.
  static std::vector<NavSurface*> grounds;
  static std::vector<IslandDisc> discs;
  FindObjectsOfType(grounds);
  discs.clear();
  for (const NavSurface* ground : grounds) {
    if (ground->shape != NavShapeKind::Disc) continue;
    const Transform& t = ground->GetTransform();
    const glm::vec3 scale = t.GetLossyScale();
    discs.push_back({t.GetPosition(), ground->radius * std::min(scale.x, scale.z)});
  }
  routes.SetDiscs(discs);
}

}  // namespace

Bot::Bot(engine::Engine& e, BotOptions o, std::ostream& l)
    : engine(e),
      options(o),
      log(l),
      watch([this](const std::string& line) { Say(line); }),
      team([this](Button& button, const std::string& why) { return Tap(button, why); },
           [this](const std::string& line) { Say(line); }),
      rewards(
          o.seed, [this](Button& button, const std::string& why) { return Tap(button, why); },
          [this](const std::string& line) { Say(line); }),
      duel([this](Button& button, const std::string& why) { return Tap(button, why); },
           [this](glm::vec2 point, const std::string& why) { return TapAt(point, why); },
           [this](const std::string& line) { Say(line); }),
      shop(
          o.seed, [this](Button& button, const std::string& why) { return Tap(button, why); },
          [this](const std::string& line) { Say(line); }) {}

BotStats Bot::Stats() const {
  BotStats result = stats;
  // A stretch still open at the end counts as well.
  if (idleSince >= 0 && Now() - idleSince >= kIdleGap) {
    ++result.idleGaps;
    result.idleSeconds += Now() - idleSince;
  }
  result.findings = watch.Findings();
  result.rewards = rewards.Stats();
  result.duels = duel.Stats();
  result.shopIsland = shop.Stats();
  return result;
}

Bot::~Bot() {
  if (InputSystem* input = Input::System()) {
    input->ClearAxisOverride("Horizontal");
    input->ClearAxisOverride("Vertical");
  }
}

double Bot::Now() const { return engine.GetTime().GetNow(); }

void Bot::Say(const std::string& line) {
  std::ostringstream stamp;
  stamp << std::fixed << std::setprecision(1) << "[bot " << Now() << "s] " << line << '\n';
  log << stamp.str();
}

void Bot::BeforeFrame() {
  if (releasePointer) {
    Input::PointerUp(pointerAt);
    releasePointer = false;
  }
  Observe();
  // The arena's timing scale wants a look every frame, and while a duel runs nothing else is played.
  if (duel.Play(Now(), !advertOnScreen)) {
    target = {};
    Stop();
    CountIdle(false);
    return;
  }
  if (Now() >= nextThink) {
    nextThink = Now() + kThinkEvery;
    // The open land changes only when a zone opens: looked at with each decision, not each frame.
    if (!openLand) openLand = std::make_unique<IslandRoutes>(std::vector<IslandDisc>{});
    SeeOpenIslands(*openLand);
    // A person looks at a still screen while deciding: the bot acts only through input, which the
    // interface takes next frame, so one look serves every question of the decision.
    std::optional<UiSystem::Still> still;
    if (const UiSystem* ui = UiSystem::Current()) still.emplace(*ui);
    Think();
  }
  if (openLand) Steer(*openLand);
  const UIManager* hud = UIManager::Find();
  CountIdle(target.goal == Goal::None && !fighting && !advertOnScreen && hud && !hud->UIActive());
}

void Bot::CountIdle(bool idle) {
  if (idle) {
    if (idleSince < 0) idleSince = Now();
    return;
  }
  if (idleSince >= 0 && Now() - idleSince >= kIdleGap) {
    ++stats.idleGaps;
    stats.idleSeconds += Now() - idleSince;
    Say("idle for " + std::to_string(static_cast<int>(Now() - idleSince)) + " s");
  }
  idleSince = -1;
}

float Bot::TeamHealth(int* members) const {
  const CritletManager* roster = CritletManager::Find();
  int slots = 0;
  float sum = 0;
  if (roster) {
    const auto& species = roster->GetCritletIndexes();
    for (std::size_t i = 0; i < species.size(); ++i) {
      if (species[i] < 0) continue;
      ++slots;
      const Critlet* critlet = roster->CritletInSlot(static_cast<int>(i));
      if (critlet && critlet->hp > 0 && critlet->fullHp > 0) sum += static_cast<float>(critlet->hp) / static_cast<float>(critlet->fullHp);
    }
  }
  if (members) *members = slots;
  return slots > 0 ? sum / static_cast<float>(slots) : 0.0f;
}

void Bot::Observe() {
  const int now = SceneManager::ActiveSceneIndex();
  if (now != scene) {
    scene = now;
    target = {};
    blockedUntil.clear();
    fighting = false;
    // A count due after the last scene's fight would see this scene before its spawns appear.
    countObjectsAt = -1;
    Say("scene " + std::to_string(scene) + " (" + SceneManager::ActiveSceneName() + ")");
  }
  // What the screen shows is the ad network's: the game's own flag is what the watch checks.
  const auto* network = dynamic_cast<const services::LocalAdNetwork*>(&services::Services::Ads());
  watch.Observe(Now(), network);
  const bool advert = watch.AdvertShown();
  if (advert && !advertOnScreen) {
    ++stats.adsShown;
    const auto* shown = network ? network->Showing() : nullptr;
    const bool interstitial = shown && shown->format == services::LocalAdNetwork::Format::Interstitial;
    if (interstitial) ++stats.interstitials;
    if (shown && shown->format == services::LocalAdNetwork::Format::Rewarded) ++stats.rewardedShown;
    Say(interstitial ? "an interstitial is on screen" : "an advert is on screen");
  }
  advertOnScreen = advert;

  const GameManager* game = GameManager::Find();
  const bool attack = game && game->attack;
  if (attack && !fighting) {
    const EnemySpawn* spawn = game->GetEnemySpawn();
    fightSpawn = Ref<engine::Object>(const_cast<EnemySpawn*>(spawn));
    catchFight = spawn && spawn->GetComponent<CritletSpawn>();
    Say(catchFight ? "fight for a wild Critlet" : "fight with a wild group");
  } else if (!attack && fighting) {
    const auto* spawn = static_cast<const EnemySpawn*>(fightSpawn.Get());
    const bool groupGone = !spawn || std::none_of(spawn->enemys.begin(), spawn->enemys.end(),
                                                  [](const Ref<Enemy>& e) { return e.Get() != nullptr; });
    int members = 0;
    const float health = TeamHealth(&members);
    if (groupGone) {
      ++stats.fightsWon;
      if (catchFight) ++stats.caught;
      Say(catchFight ? "won: the wild Critlet is caught" : "won the fight");
    } else if (health <= 0) {
      ++stats.fightsLost;
      lostTo = fightSpawn;
      Say("lost the fight");
    } else {
      Say("left the fight");
    }
    countObjectsAt = Now() + kSettleAfterFight;
  }
  fighting = attack;
  // Counted standing still: footsteps leave sound copies behind for a moment.
  // Not while paying into a zone: its coins in flight are objects of a moment.
  const bool paying = target.goal == Goal::Zone && arrivedAt >= 0;
  if (countObjectsAt >= 0 && Now() >= countObjectsAt && !attack && !paying && Now() - walkedAt >= kFootstepsLast) {
    countObjectsAt = -1;
    // The log line is the record: the playthrough test and the benchmark read it for leaks.
    Say("objects in the scene: " + std::to_string(engine.ObjectCount()));
  }

  rewards.Observe(Now());
  shop.Observe(Now());

  if (!firstCaught) {
    for (const FirstCritlet* first : FindObjectsOfType<FirstCritlet>()) {
      if (!first->catchCritlet) continue;
      firstCaught = true;
      ++stats.caught;
      Say("caught the first Critlet");
    }
  }
}

bool Bot::Tap(Button& button, const std::string& why) {
  const RectTransform* rect = button.GetComponent<RectTransform>();
  return rect && TapAt(rect->GetScreenRect().Center(), "\"" + LabelOf(button) + "\": " + why);
}

bool Bot::TapAt(glm::vec2 point, const std::string& why) {
  if (Now() < tapReadyAt) return false;
  pointerAt = point;
  Input::PointerDown(pointerAt);
  releasePointer = true;
  tapReadyAt = Now() + kTapSpacing;
  Say("tap " + why);
  return true;
}

bool Bot::AnswerScreens() {
  const UIManager* hud = UIManager::Find();
  if (!hud) return false;
  if (const ReviveScreen* revive = hud->reviveScreen.Get(); revive && Shown(&revive->GetGameObject())) {
    return AnswerRevive(*revive);
  }
  reviveShown = false;
  if (shop.AnswerScreens()) return true;
  if (AnswerGuides(*const_cast<UIManager*>(hud))) return true;
  if (team.AnswerScreens(Now(), [this] { return ZoneReserve(); })) return true;
  if (rewards.AnswerScreens()) return true;
  if (!hud->UIActive()) return false;
  // Any other screen: close it, as a person keen to play on would.
  // A screen's backdrop holds every press, so only its own buttons are pressable.
  for (Button* b : PressableButtons()) {
    if (Contains(LabelOf(*b), {"close", "done", "ok", "continue", "claim", "later", "no thanks", "\u2715", "collect"})) {
      Tap(*b, "close the screen");
      return true;
    }
  }
  return true;  // a screen with nothing to press yet (an advert, a countdown): wait
}

// The defeat: the video brings the team back, the decline button takes coins and restarts. A person
// takes the restart when the video button is greyed out, or when videos were asked for and none came.
bool Bot::AnswerRevive(const ReviveScreen& revive) {
  if (!reviveShown) {
    Say("the team is down");
    videoTries = 0;
  }
  reviveShown = true;
  Button* video = nullptr;
  Button* decline = nullptr;
  for (Button* b : PressableButtons()) {
    if (!b->GetGameObject().GetTransform().IsChildOf(revive.GetTransform())) continue;
    (&b->GetGameObject() == revive.button.Get() ? decline : video) = b;
  }
  const bool wantVideo = !options.declineRevive && video && videoTries < kVideoTries;
  if (wantVideo && Tap(*video, "watch the revive video")) {
    ++videoTries;
    ++stats.revivesWatched;
  } else if (!wantVideo && decline && Tap(*decline, options.declineRevive ? "decline the revive" : "restart: no video to watch")) {
    ++stats.restarts;
    // Beaten without a way back: a person grows stronger elsewhere before trying that group again.
    if (const engine::Object* winner = lostTo.Get()) blockedUntil[winner] = Now() + kAfterDefeat;
  }
  return true;  // the decline button shows after a while
}

bool Bot::AnswerGuides(UIManager& hud) {
  if (const GameObject* prompt = hud.rateUs.Get(); Shown(prompt)) return AnswerRateUs(*prompt);
  // The upgrade tutorial: its card, then the button its hand points at.
  if (const UpgradeTutor* tutor = FindObjectOfType<UpgradeTutor>()) {
    if (tutor->Offered()) {
      const CritletInfo* card = tutor->critletInfo.Get();
      if (Button* open = card ? PressableIn(&card->GetGameObject()) : nullptr) Tap(*open, "take up the upgrade tutorial");
      return true;
    }
    const CritletMenu* menu = hud.critletMenu.Get();
    const Image* coin = menu ? menu->button.Get() : nullptr;
    if (Shown(tutor->hand.Get()) && coin) {
      if (Button* buy = PressableIn(&coin->GetGameObject()); buy && Tap(*buy, "upgrade where the tutorial points")) {
        stats.upgradeTutorial = true;
      }
      return true;
    }
  }
  if (const GameObject* tip = hud.tutorToCollection.Get(); Shown(tip)) {
    for (Button* b : tip->GetComponentsInChildren<Button>()) {
      if (Contains(LabelOf(*b), {"collection"}) && Pressable(*b) && Tap(*b, "follow the tip into the collection")) {
        stats.collectionTutorial = true;
      }
    }
    return true;
  }
  return false;
}

// People differ: by its seed the bot closes the prompt or gives one to five stars, and closes the
// thanks that a low rating brings.
bool Bot::AnswerRateUs(const GameObject& prompt) {
  const RateUs* rate = prompt.GetComponent<RateUs>();
  const bool thanked = rate && rate->parts.size() > 1 && Shown(rate->parts[1].Get());
  const int choice = static_cast<int>(options.seed % 6);
  const auto button = [&](const std::string& path) -> Button* {
    const Transform* found = prompt.GetTransform().Find(path);
    return found ? PressableIn(&found->GetGameObject()) : nullptr;
  };
  if (thanked || (stats.rateUs < 0 && choice == 0)) {
    if (Button* close = button("Card/CloseButton"); close && Tap(*close, thanked ? "close the thanks" : "not now")) {
      if (stats.rateUs < 0) stats.rateUs = 0;
    }
  } else if (stats.rateUs < 0) {
    Button* star = button("Card/Stars/Star" + std::to_string(choice));
    if (star && Tap(*star, "rate the game " + std::to_string(choice) + " stars")) stats.rateUs = choice;
  }
  return true;  // a rating is acted on after a moment
}

bool Bot::PathPointsToCritlet() {
  const UIPath* path = UIPath::Find();
  if (!path || path->critletSprites.size() <= UIPath::kCurrent) return false;
  const SpriteId& reached = path->critletSprites[UIPath::kCurrent];
  return std::any_of(path->icons.begin(), path->icons.end(), [&](const Ref<Image>& icon) {
    return Shown(icon.Get()) && icon->sprite == reached;
  });
}

// Of the next upgrade and the cheapest zone still to pay, the bot buys the cheaper first and keeps
// what that needs: a player who pays every coin into zones never upgrades.
int Bot::ZoneReserve() const {
  const int zone = NextZoneCost();
  const int upgrade = team.CheapestPrice();
  return upgrade > 0 && upgrade <= zone ? 0 : zone;
}

bool Bot::SavingForUpgrade(int coins) const {
  const int zone = NextZoneCost();
  const int upgrade = team.CheapestPrice();
  return upgrade > 0 && zone > 0 && upgrade <= zone && coins < upgrade + zone;
}

int Bot::NextZoneCost() const {
  const GameManager* game = GameManager::Find();
  const Character* player = game ? game->GetCharacter() : nullptr;
  if (!player || !openLand) return 0;
  const glm::vec3 at = player->GetTransform().GetPosition();
  int cheapest = 0;
  for (const UnlockingZone* zone : FindObjectsOfType<UnlockingZone>()) {
    const UnlockingResource* slot = zone->FirstSlot();
    if (zone->unlock || !slot || slot->cost <= 0 || Blocked(zone)) continue;
    if (openLand->RouteLength(at, zone->GetTransform().GetPosition()) < 0) continue;
    if (cheapest == 0 || slot->cost < cheapest) cheapest = slot->cost;
  }
  return cheapest;
}

bool Bot::Blocked(const engine::Object* thing) const {
  const auto it = blockedUntil.find(thing);
  return it != blockedUntil.end() && it->second > Now();
}

Bot::Target Bot::Choose(const IslandRoutes& routes) {
  const Character* player = GameManager::Find() ? GameManager::Find()->GetCharacter() : nullptr;
  if (!player) return {};
  const glm::vec3 at = player->GetTransform().GetPosition();
  // On the shop island: its buildings one after the other, then the way back.
  if (shop.OnIsland()) {
    ShopIslandPlay::Stop stop;
    if (!shop.NextStop(stop)) return {};
    return Target{Goal::Shop, stop.point, 0.4f, stop.thing, stop.what};
  }
  int members = 0;
  const float health = TeamHealth(&members);
  Target best;
  float bestLength = 0;
  const auto consider = [&](Goal goal, const glm::vec3& point, float arrive, const engine::Object* thing,
                            const std::string& what) {
    if (Blocked(thing)) return;
    const float length = routes.RouteLength(at, point);
    if (length < 0) return;
    if (best.goal != Goal::None && length >= bestLength) return;
    best = Target{goal, point, arrive, Ref<engine::Object>(const_cast<engine::Object*>(thing)), what};
    bestLength = length;
  };

  // Most pressing first: a portal, the first Critlet, healing; then catches, fights and zones.
  for (const Portal* portal : FindObjectsOfType<Portal>()) {
    consider(Goal::Portal, portal->GetTransform().GetPosition(), 0.3f, portal, "the portal");
  }
  if (best.goal != Goal::None) return best;
  for (const FirstCritlet* first : FindObjectsOfType<FirstCritlet>()) {
    if (!first->catchCritlet) consider(Goal::FirstCritlet, first->GetTransform().GetPosition(), 2.2f, first, "the first Critlet");
  }
  if (best.goal != Goal::None) return best;
  // A chest waiting near the last fight: walking into it opens it.
  if (const Chest* chest = GameManager::Find()->GetChest(); chest && !chest->Activated()) {
    consider(Goal::Chest, chest->GetTransform().GetPosition(), 0.3f, chest, "the chest");
  }
  if (best.goal != Goal::None) return best;
  // Too weak to fight: heal first. With no healing spot in reach a person fights on all the same
  // (a lost fight offers the revive).
  bool canHeal = false;
  if (members > 0 && health < kFightReady) {
    for (const Heal* spot : FindObjectsOfType<Heal>()) {
      consider(Goal::Heal, spot->GetTransform().GetPosition(), 1.5f, spot, "the healing spot");
    }
    canHeal = best.goal != Goal::None;
    if (canHeal) return best;
  }
  // The level's coach comes before the wild spawns: beating it is the way on. After a lost duel its
  // countdown shows, and the bot plays the field until it is gone.
  if (members > 0 && (health >= kFightReady || !canHeal)) {
    for (const Coach* coach : FindObjectsOfType<Coach>()) {
      if (coach->IsDuelRunning() || !TextShown(coach->timerText.Get()).empty()) continue;
      consider(Goal::Coach, coach->GetTransform().GetPosition(), 2.2f, coach, "the coach");
    }
    if (best.goal != Goal::None) return best;
  }
  // A parked bike once a scene: the ride is faster than walking.
  if (ShopIslandPlay::Stop bike; shop.RidePoint(bike)) {
    consider(Goal::Ride, bike.point, 0.5f, bike.thing.Get(), bike.what);
    if (best.goal != Goal::None) return best;
  }
  if (members > 0 && (health >= kFightReady || !canHeal)) {
    // The path bar shows a wild Critlet as the next step: it goes first.
    if (PathPointsToCritlet()) {
      for (const CritletSpawn* wild : FindObjectsOfType<CritletSpawn>()) {
        const EnemySpawn* spawn = wild->GetComponent<EnemySpawn>();
        const bool standing = spawn && std::any_of(spawn->enemys.begin(), spawn->enemys.end(),
                                                   [](const Ref<Enemy>& e) { return e.Get() != nullptr; });
        if (standing && !spawn->dontCheck) {
          consider(Goal::Catchable, spawn->GetTransform().GetPosition(), 2.8f, spawn, "the wild Critlet the path shows");
        }
      }
      if (best.goal != Goal::None) {
        stats.followedPath = true;
        return best;
      }
    }
    for (const EnemySpawn* spawn : FindObjectsOfType<EnemySpawn>()) {
      const bool standing = std::any_of(spawn->enemys.begin(), spawn->enemys.end(),
                                        [](const Ref<Enemy>& e) { return e.Get() != nullptr; });
      if (!standing || spawn->dontCheck) continue;
      const bool wild = spawn->GetComponent<CritletSpawn>() != nullptr;
      consider(wild ? Goal::Catchable : Goal::Group, spawn->GetTransform().GetPosition(), wild ? 2.8f : 2.5f, spawn,
               wild ? "a wild Critlet" : "a wild group");
    }
  }
  const UIManager* hud = UIManager::Find();
  const int coins = hud ? hud->GetCoins() : 0;
  if (coins > 0 && !SavingForUpgrade(coins)) {
    for (const UnlockingZone* zone : FindObjectsOfType<UnlockingZone>()) {
      const UnlockingResource* slot = zone->FirstSlot();
      if (zone->unlock || !slot || slot->cost <= 0) continue;
      // A zone shows its frame once it borders open land; before that it is out of reach anyway.
      consider(Goal::Zone, zone->GetTransform().GetPosition(), 0.6f, zone, "a zone (" + std::to_string(slot->cost) + ")");
    }
  }
  return best;
}

void Bot::Think() {
  if (advertOnScreen) {
    Stop();
    return;
  }
  // The loading screen covers the field: a person waits for the stored level it is loading.
  for (const LoadingScreen* loading : FindObjectsOfType<LoadingScreen>()) {
    if (Shown(&loading->GetGameObject())) {
      target = {};
      Stop();
      return;
    }
  }
  if (AnswerScreens()) {
    Stop();
    return;
  }
  const UIManager* hud = UIManager::Find();
  const GameManager* game = GameManager::Find();
  if (!hud || !game) return;

  // The fight button: pressed once standing at what the bot walked up to catch or challenge (the bot
  // only walks up to what it wants to catch).
  if (const GameObject* fight = hud->fightButton.Get(); Shown(fight) && !game->Fight() && arrivedAt >= 0) {
    if (Button* b = fight->GetComponent<Button>(); b && Pressable(*b)) {
      Tap(*b, target.goal == Goal::Coach ? "challenge the coach" : "catch");
      return;
    }
  }
  int members = 0;
  const float health = TeamHealth(&members);
  if (game->attack) {
    if (target.goal != Goal::Wait) target = {Goal::Wait, {}, 0, {}, "the fight"};
    return;
  }
  // The heal widget pays a video for a full heal: worth it when the team is low.
  if (members > 0 && health < kHealBelow) {
    if (const GameObject* widget = hud->healIcon.Get(); Shown(widget)) {
      if (Button* b = widget->GetComponent<Button>(); b && Pressable(*b) && Tap(*b, "heal the team")) return;
    }
  }
  // A gift that is ready, or an offer the bot fancies.
  if (rewards.TakeOffers()) return;
  // The shop island once a scene, with the team fit (the hat arena may want a duel there); what is
  // bought there leaves the next purchase on the chain paid for.
  if (shop.Visit(members > 0 && health >= kFightReady,
                 std::max(NextZoneCost(), team.CheapestPrice()))) {
    return;
  }
  // Standing at a healing spot until the team is well again.
  if (target.goal == Goal::Heal && arrivedAt >= 0 && health < kHealedAt && Now() - arrivedAt < 25) return;
  // Standing in a zone while it takes coins.
  if (target.goal == Goal::Zone && arrivedAt >= 0) {
    const int coins = hud->GetCoins();
    if (coins != lastCoins) {
      lastCoins = coins;
      coinsChangedAt = Now();
    }
    const auto* zone = static_cast<const UnlockingZone*>(target.thing.Get());
    if (zone && !zone->unlock && coins > 0 && Now() - coinsChangedAt < kGiveUpZoneAfter) return;
    if (zone && zone->unlock) Say("a zone opened its island");
    if (zone && !zone->unlock) blockedUntil[zone] = Now() + kBlockFor;
  }

  // Between fights: the team's upgrades and the collection.
  if (team.Idle(Now(), ZoneReserve())) {
    Stop();
    return;
  }

  const Target chosen = Choose(*openLand);
  if (chosen.goal != target.goal || chosen.thing.Get() != target.thing.Get()) {
    if (chosen.goal != Goal::None) {
      Say("walking to " + chosen.what);
    } else {
      Say("nothing to do: team at " + std::to_string(static_cast<int>(health * 100)) + " %, " +
          std::to_string(hud->GetCoins()) + " coins");
    }
    target = chosen;
    arrivedAt = -1;
    lastCoins = -1;
    coinsChangedAt = Now();
    if (const Character* player = game->GetCharacter()) progressFrom = player->GetTransform().GetPosition();
    progressSince = Now();
  } else if (chosen.goal != Goal::None && Flat(chosen.point, target.point) > 0.1f) {
    // The same thing, moved: an island growing open carries what stands on it outwards.
    target.point = chosen.point;
    arrivedAt = -1;
  }
}

void Bot::Steer(const IslandRoutes& routes) {
  const GameManager* game = GameManager::Find();
  const Character* player = game ? game->GetCharacter() : nullptr;
  if (!player || advertOnScreen || target.goal == Goal::None || target.goal == Goal::Wait) {
    Stop();
    return;
  }
  if (target.goal != Goal::Wait && !target.thing.Get()) {
    target = {};
    Stop();
    return;
  }
  const glm::vec3 at = player->GetTransform().GetPosition();
  if (Flat(at, target.point) <= target.arrive) {
    if (arrivedAt < 0) arrivedAt = Now();
    Stop();
    return;
  }
  routes.Route(at, target.point, route);
  // A neck already reached is passed: near it both islands hold the player and the nearer centre
  // may still be the one behind.
  glm::vec3 next = target.point;
  for (const glm::vec3& point : route) {
    next = point;
    if (Flat(at, point) > kNeckReached) break;
  }
  glm::vec2 direction(next.x - at.x, next.z - at.z);
  if (glm::length(direction) < 1e-3f) {
    Stop();
    return;
  }
  direction = glm::normalize(direction);
  // Stuck against a shore or a crowd: step aside for a moment, alternating sides.
  if (Flat(at, progressFrom) > 0.5f) {
    progressFrom = at;
    progressSince = Now();
  } else if (Now() - progressSince > kStuckAfter && Now() >= nudgeUntil) {
    nudgeUntil = Now() + 0.6;
    nudgeSide = -nudgeSide;
    progressSince = Now();
  }
  if (Now() < nudgeUntil) direction = glm::vec2(-direction.y, direction.x) * static_cast<float>(nudgeSide);
  Walk(direction);
}

void Bot::Walk(glm::vec2 direction) {
  if (glm::length(direction) > 0) walkedAt = Now();
  if (InputSystem* input = Input::System()) {
    input->SetAxisOverride("Horizontal", direction.x);
    input->SetAxisOverride("Vertical", direction.y);
  }
}

void Bot::Stop() { Walk(glm::vec2(0.0f)); }

}  // namespace app
