// The creature test level with a coach and the arena, wired as the content wires them: the coach on
// island 4 guarding the zone of island 5, the field camera with its follower, the HUD's white overlay,
// fight button and panel, and the arena with its camera, marks, HUD and timing scale, choice screen
// and league table on a screen canvas. Arena tuning as in the game: enemy multipliers 1.2 and 1.3, an
// arrow leg of 0.5 s, x1/x2/x3 at 60/30/10, a rematch wait of 20 s, climbs of 2 to 5 places; three
// leagues starting at places 30, 20 and 10.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battles/Arena.h"
#include "game/battles/ArenaMenu.h"
#include "game/battles/ChooseCritlet.h"
#include "game/battles/Coach.h"
#include "game/battles/Rating.h"
#include "game/battles/RatingCell.h"
#include "game/progression/CritletCell.h"
#include "game/world/CameraFollow.h"
#include "game/world/CoinsSpawner.h"
#include "game/world/Island.h"
#include "game/world/UnlockingResource.h"
#include "game/world/UnlockingZone.h"
#include "tests/game/creatures/CreatureScene.h"

namespace battle_test {

using namespace critlets;

// A ready-made level on top of CreatureScene: the constructor fills in the configuration and
// builds the objects, so a test can change fields or stored settings before it starts the context.
// The scene keeps a reference to the context for its whole life, so the context must be declared
// first and destroyed last.
class BattleScene : public creature_test::CreatureScene {
 public:
  static constexpr int kSpecies = 26;  // 18 to 25 are the league rewards, with one form

  explicit BattleScene(testing_support::GameTestContext& context)
      : CreatureScene(context, kSpecies, {18, 19, 20, 21, 22, 23, 24, 25}) {
    // A coach's Critlet with damage 22 hits for 1.2 × 22 = 26.4, cut to 26. Both factors have to
    // be set before the context starts, because the Critlet gets its numbers when it is made.
    config->enemyDamageMultiplier = 1.2f;
    config->enemyHPMultiplier = 1.3f;
    config->damageScaleSpeed = 0.5f;
    // The three chances add up to 100. Setting the first two to 0, as the loss test does, leaves
    // x3 as the single outcome.
    config->enemyX1Chance = 60;
    config->enemyX2Chance = 30;
    config->enemyX3Chance = 10;
    config->timerAfterLose = 20;
    // The upper bound is exclusive: 2 and 6 give climbs of 2, 3, 4 or 5 places. A fixed climb of n
    // therefore needs n and n + 1.
    config->ratingUpMin = 2;
    config->ratingUpMax = 6;
    // leagueName and ratingStart are read by the same league number, so they must keep equal
    // length and order: league 1 is Shell and starts at place 20.
    config->leagueName = {"Pebble", "Shell", "Coral"};
    config->ratingStart = {30, 20, 10};
    // A burst is worth startCoins plus plusCoinsForLevel per level, up to maxCoins. Level 30 gives
    // 12 + 3 × 30 = 102 and stays under the cap; level 100 would give 312 and be cut to 120.
    config->startCoins = 12;
    config->plusCoinsForLevel = 3;
    config->maxCoins = 120;
    // The coin template comes first because the burst template refers to it, and the game in turn
    // refers to the burst.
    GameObject& coin = ctx.CreateTemplate("Coin");
    GameObject& burst = ctx.CreateTemplate("Burst");
    burst.AddComponent<CoinsSpawner>().coinTemplate = Template{Ref<GameObject>(&coin)};
    game->coinsSpawnerTemplate = Template{Ref<GameObject>(&burst)};
    GameObject& death = ctx.CreateTemplate("Death");
    particles->deathFX = Template{Ref<GameObject>(&death)};
    // The order matters: MakeCoach hangs the coach under coachIsland and hands it portalZone, and
    // both are null until MakeIslands has run.
    MakeFieldCamera();
    MakeHud();
    MakeIslands();
    MakeCoach();
    MakeArena();
  }
  // The destructor body runs before the members are destroyed, so the global pointer is cleared
  // while the library still exists. Without this the next test would find a dangling current
  // library. It does no harm when Nicknames was not called.
  ~BattleScene() { ContentLibrary::SetCurrent(nullptr); }
  BattleScene(const BattleScene&) = delete;
  BattleScene& operator=(const BattleScene&) = delete;

  /// The text resource "Nicknames" as the content would hold it.
  void Nicknames(const std::string& text) {
    // Writes the smallest content folder the library can load, with an empty scene list and one
    // text, then makes that library the current one. Call it before the context starts, so that
    // whoever reads a name at start finds the list.
    const std::filesystem::path root = ctx.DataFolder() / "content";
    std::filesystem::create_directories(root / "text");
    // Each stream is a temporary that closes at the end of its statement, so both files are
    // complete on disk before Load reads them.
    std::ofstream(root / "build.json") << R"({"scenes": []})";
    // Binary mode keeps line feeds and carriage returns as given, whatever the platform, which
    // matters because names are split at line feeds.
    std::ofstream(root / "text" / "Nicknames.txt", std::ios::binary) << text;
    library = std::make_unique<ContentLibrary>(ctx.GetEngine());
    library->Load(root);
    ContentLibrary::SetCurrent(library.get());
  }

  /// The coach's island, hidden at set-up like every island after the first, as its zone opens it.
  void OpenCoachIsland() { coachIsland->GetGameObject().SetActive(true); }
  /// The stage events the analytics sender reported, in order, as "name:stage:result".
  [[nodiscard]] std::vector<std::string> StageEvents() const;
  // Looks at the object together with its parents: a button that is active itself still counts as
  // hidden while its panel is off. Null counts as hidden, so a test can pass a pointer that was
  // not set.
  [[nodiscard]] static bool Shown(const GameObject* object) { return object && object->ActiveInHierarchy(); }
  // Asks about the component's object; whether the component itself is enabled plays no part.
  [[nodiscard]] static bool Shown(const Component* component) { return component && Shown(&component->GetGameObject()); }
  /// Objects in the scene made from a template of this name.
  [[nodiscard]] int Count(const std::string& name) { return ctx.CountNamed(name); }

  // These pointers do not own anything. The Make functions set them during construction, and the
  // objects belong to the scene in the context.
  Camera* fieldCamera = nullptr;
  CameraFollow* follow = nullptr;
  Image* hudWhite = nullptr;
  GameObject* screenInfo = nullptr;
  GameObject* fightButton = nullptr;
  Island* coachIsland = nullptr;
  Island* portalIsland = nullptr;
  UnlockingZone* portalZone = nullptr;
  Coach* coach = nullptr;
  Text* coachName = nullptr;
  Text* timerText = nullptr;
  Image* flag = nullptr;
  Arena* arena = nullptr;
  GameObject* arenaCamera = nullptr;
  Image* arenaWhite = nullptr;
  ArenaMenu* menu = nullptr;
  ChooseCritlet* choose = nullptr;
  Rating* rating = nullptr;
  GameObject* canvas = nullptr;

 private:
  // Owned here because SetCurrent receives a bare pointer: the library has to stay alive for as
  // long as it is the current one.
  std::unique_ptr<ContentLibrary> library;
  GameObject& Child(GameObject& parent, const std::string& name) { return ctx.Create(name, &parent.GetTransform()); }
  // The base of the labels and pictures below: it creates the child, gives it a RectTransform and
  // places it, so the caller just adds what is to be drawn.
  RectTransform& Rect(GameObject& parent, const std::string& name, glm::vec2 position, glm::vec2 size) {
    RectTransform& rect = Child(parent, name).AddComponent<RectTransform>();
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
  }
  Text& Label(GameObject& parent, const std::string& name) {
    Text& text = Rect(parent, name, {0, 0}, {100, 40}).GetGameObject().AddComponent<Text>();
    // Labels and pictures are no raycast targets, so they do not take a press meant for something
    // else at the same spot.
    text.raycastTarget = false;
    return text;
  }
  Image& Picture(GameObject& parent, const std::string& name, glm::vec2 position = {0, 0}, glm::vec2 size = {100, 100}) {
    Image& image = Rect(parent, name, position, size).GetGameObject().AddComponent<Image>();
    image.raycastTarget = false;
    return image;
  }
  Template Sound(const std::string& name) { return Template{Ref<GameObject>(&ctx.CreateTemplate(name))}; }

  void MakeFieldCamera() {
    GameObject& eye = ctx.Create("Main Camera");
    eye.SetTag("MainCamera");
    fieldCamera = &eye.AddComponent<Camera>();
    follow = &eye.AddComponent<CameraFollow>();
    eye.GetTransform().SetPosition({0, 13, -10.5f});
    eye.GetTransform().SetLocalEulerAngles({46, 0, 0});
    // The character gets the follower too, so character and coach work with the same CameraFollow
    // that the tests watch being switched off and on.
    character->cameraFollow = follow;
  }

  // Turns the HUD object that CreatureScene made into a canvas and adds the parts a duel needs.
  void MakeHud() {
    hud->GetGameObject().AddComponent<RectTransform>();
    hud->GetGameObject().AddComponent<Canvas>();
    screenInfo = &Child(hud->GetGameObject(), "ScreenInfo");
    hud->screenInfo = screenInfo;
    // The button sits under ScreenInfo, so hiding ScreenInfo for a duel hides the button as well.
    fightButton = &Child(*screenInfo, "FightButton");
    Label(*fightButton, "Label");
    fightButton->SetActive(false);
    hud->fightButton = fightButton;
    hudWhite = &Picture(hud->GetGameObject(), "WhiteBack");
    // White with alpha 0 is invisible. A duel raises the alpha to 1 and brings it back to 0
    // afterwards, so the tests can read the state of the fade from this one number.
    hudWhite->SetColor({1, 1, 1, 0});
    hud->whiteBack = hudWhite;
  }

  // The zone is a child of island 5 and carries one price slot. The cost of 150 is deliberately
  // not zero: when the coach is beaten the tests see it drop to 0 without a payment.
  void MakeIslands() {
    GameObject& island = ctx.Create("Island 4");
    coachIsland = &island.AddComponent<Island>();
    coachIsland->number = 4;
    GameObject& last = ctx.Create("Island 5");
    portalIsland = &last.AddComponent<Island>();
    portalIsland->number = 5;
    GameObject& zone = Child(last, "Unlocking zone");
    portalZone = &zone.AddComponent<UnlockingZone>();
    UnlockingResource& slot = Child(zone, "Price").AddComponent<UnlockingResource>();
    slot.cost = 150;
    // Zone and slot know each other: the slot points to its zone, and the zone lists the slot.
    // Both links are set by hand here.
    slot.unlockingZone = portalZone;
    portalZone->resources.emplace_back(&slot);
  }

  void MakeCoach() {
    GameObject& object = Child(coachIsland->GetGameObject(), "Coach");
    object.GetTransform().SetPosition({0, 0, 10});
    // The half turn makes the coach face towards negative z, the side on which the tests place the
    // player.
    object.GetTransform().SetLocalEulerAngles({0, 180, 0});
    coach = &object.AddComponent<Coach>();
    GameObject& label = Child(object, "Label");
    label.AddComponent<RectTransform>();
    // World space keeps the name, flag and timer at the coach's place in the field and not on the
    // HUD.
    label.AddComponent<Canvas>().renderMode = CanvasRenderMode::WorldSpace;
    flag = &Picture(label, "Flag");
    coachName = &Label(label, "Name");
    timerText = &Label(label, "Timer");
    coach->flag = flag;
    coach->coachName = coachName;
    coach->timerText = timerText;
    coach->flagSprites = {SpriteId{"flag/1"}, SpriteId{"flag/2"}};
    // Despite its name the field takes the unlocking zone, not the Island component.
    coach->portalIsland = portalZone;
    // The second form of species 2, so that species needs at least two forms. The level is a base
    // to which the game's difficulty is added: 2 with difficulty 3 makes a level 5 Critlet.
    coach->critletTemplates = {speciesList[2]->evolutions[1]};
    coach->critletLevel = 2;
    // A factor and not an amount: it is multiplied by the difficulty to give the level of the coin
    // burst, at most 100. With difficulty 2 the burst has level 60.
    coach->coins = 30;
  }

  void MakeArena() {
    GameObject& root = ctx.Create("Arena");
    // The arena lies 160 units from the field's origin. Camera and marks use local positions, so
    // they move along with the root: the player's mark ends up at z = -161.2.
    root.GetTransform().SetPosition({0, 0, -160});
    arena = &root.AddComponent<Arena>();
    arenaCamera = &Child(root, "Camera");
    arenaCamera->AddComponent<Camera>();
    arenaCamera->GetTransform().SetLocalPosition({0, 5, -9});
    // Off until a duel begins, when it takes over from the field camera.
    arenaCamera->SetActive(false);
    arena->arenaCamera = arenaCamera;
    GameObject& playerMark = Child(root, "PlayerMark");
    playerMark.GetTransform().SetLocalPosition({-1.5f, 0, -1.2f});
    GameObject& enemyMark = Child(root, "EnemyMark");
    enemyMark.GetTransform().SetLocalPosition({1.5f, 0, 1.6f});
    arena->critletPos = &playerMark.GetTransform();
    arena->enemyPos = &enemyMark.GetTransform();
    // The order of both lists is their meaning: the player's punch comes before the enemy's, then
    // the sounds for choosing, the arrow and the climb.
    arena->punchesSound = {Sound("PlayerPunch"), Sound("EnemyPunch")};
    arena->uiSound = {Sound("ChooseSound"), Sound("ArrowSound"), Sound("ClimbSound")};
    canvas = &Child(root, "UI");
    canvas->AddComponent<RectTransform>();
    Canvas& screens = canvas->AddComponent<Canvas>();
    screens.sortingOrder = 10;
    // Ties the screens to the arena camera, so they are drawn while that camera is active. The
    // three Make calls below hang their screens on this canvas, so it must exist before them.
    screens.worldCamera = arenaCamera->GetComponent<Camera>();
    MakeArenaHud();
    MakeChoice();
    MakeRating();
    // Created after the HUD, choice and table, which makes it the last child of the canvas.
    arenaWhite = &Picture(*canvas, "White");
    arenaWhite->SetColor({1, 1, 1, 0});
    arena->white = arenaWhite;
  }

  void MakeArenaHud() {
    GameObject& object = Child(*canvas, "Hud");
    object.AddComponent<RectTransform>();
    menu = &object.AddComponent<ArenaMenu>();
    menu->editor = true;
    menu->playerFill = &Picture(object, "PlayerFill");
    menu->enemyFill = &Picture(object, "EnemyFill");
    GameObject& scale = Rect(object, "AttackScale", {0, -600}, {300, 120}).GetGameObject();
    menu->attackScale = &scale;
    // Three zones of width 90 centred at -90, 0 and 90 touch without gaps, from -135 to 135,
    // inside a scale 300 wide. The middle one sits 13 higher. The array needs an entry for each of
    // the kZones turns of the loop.
    const glm::vec2 zones[] = {{-90, -46}, {0, -33}, {90, -46}};
    for (int z = 0; z < ArenaMenu::kZones; ++z) {
      Image& part = Picture(scale, "Zone" + std::to_string(z), zones[z], {90, 22});
      menu->attackScaleParts.emplace_back(&part);
      menu->symbolTexts.emplace_back(&Label(part.GetGameObject(), "Symbol"));
    }
    menu->attackArrowPos = &Rect(scale, "Arrow", ArenaMenu::kStartPos, {7, 46});
    // Colours and symbols match by position: green is x3, yellow x2 and red x1.
    menu->colors = {Color{0, 1, 0, 1}, Color{1, 1, 0, 1}, Color{1, 0, 0, 1}};
    menu->sybmols = {"x3", "x2", "x1"};
    // Scale and HUD are switched off separately, so the scale shows once both have been switched
    // on.
    scale.SetActive(false);
    object.SetActive(false);
    arena->arenaMenuObj = &object;
  }

  // The holder stays active and its child Screen is what gets hidden, so ChooseCritlet can run
  // while nothing is shown.
  void MakeChoice() {
    GameObject& holder = Child(*canvas, "Choose");
    holder.AddComponent<RectTransform>();
    choose = &holder.AddComponent<ChooseCritlet>();
    GameObject& screen = Child(holder, "Screen");
    screen.AddComponent<RectTransform>();
    choose->menu = &screen;
    choose->blueButton = SpriteId{"ui/button-blue"};
    choose->orangeButton = SpriteId{"ui/button-orange"};
    // Builds one layout per possible team size, so that buttonsCount[n - 1] has n buttons. A team
    // of three uses index 2, with buttons at x = 0, 120 and 240.
    for (int count = 1; count <= ChooseCritlet::kSlots; ++count) {
      GameObject& layout = Child(screen, "Layout" + std::to_string(count));
      layout.AddComponent<RectTransform>();
      for (int i = 0; i < count; ++i) {
        Image& button = Picture(layout, "Button" + std::to_string(i + 1), {static_cast<float>(i) * 120.0f, 0});
        Label(button.GetGameObject(), "Level");
      }
      choose->buttonsCount.emplace_back(&layout);
    }
    screen.SetActive(false);
    arena->chooseCritletMenu = choose;
  }

  void MakeRating() {
    GameObject& table = Child(*canvas, "Rating");
    table.AddComponent<RectTransform>();
    rating = &table.AddComponent<Rating>();
    rating->leagueName = &Label(table, "League");
    rating->ratingTop = &Picture(table, "Header");
    // One header colour per league, in the order of leagueName in the configuration.
    rating->ratingTopColors = {Color{0.5f, 0.5f, 0.5f, 1}, Color{1, 0.7f, 0.7f, 1}, Color{1, 0.5f, 0.3f, 1}};
    GameObject& reward = Child(table, "Reward");
    reward.AddComponent<RectTransform>();
    CritletCell& cell = reward.AddComponent<CritletCell>();
    cell.critletIcon = &Picture(reward, "Picture");
    rating->critletCell = &cell;
    // Builds a table row with its three parts and returns the cell. The pointer stays valid
    // because the row's object holds the component.
    const auto row = [&](const std::string& name, float y) {
      RectTransform& rect = Rect(table, name, {0, y}, {760, 66});
      RatingCell& rowCell = rect.GetGameObject().AddComponent<RatingCell>();
      rowCell.number = &Label(rect.GetGameObject(), "Number");
      rowCell.flag = &Picture(rect.GetGameObject(), "Flag");
      rowCell.cellName = &Label(rect.GetGameObject(), "Name");
      return &rowCell;
    };
    // Index 0 is the bottom row, so places get smaller as the index grows. The player's row is
    // made apart from these and is not in cells.
    for (int k = 0; k < Rating::kRows; ++k) rating->cells.emplace_back(row("Row" + std::to_string(k + 1), Rating::RowY(k)));
    rating->playerCell = row("PlayerRow", 0);
    rating->flags = {SpriteId{"flag/3"}, SpriteId{"flag/4"}};
    GameObject& next = Child(table, "Continue");
    next.SetActive(false);
    rating->button = &next;
    GameObject& bits = Child(table, "Confetti");
    bits.SetActive(false);
    rating->confetti = {Ref<GameObject>(&bits)};
    // The table starts hidden. Opening it takes two steps, activating the object and then calling
    // StartMove.
    table.SetActive(false);
    arena->rating = rating;
  }
};

// Each entry joins the event name, stage number and stage count with colons, and a finish adds its
// result: stage_start:4:1, or stage_finish:4:0:lose.
inline std::vector<std::string> BattleScene::StageEvents() const {
  // Reads one parameter as text, whether it was sent as a number or a string. A missing key or
  // another type gives an empty string, which leaves two colons side by side or a colon at the
  // end.
  const auto param = [](const services::AnalyticsEvent& event, const std::string& key) -> std::string {
    for (const auto& [name, value] : event.params) {
      if (name != key) continue;
      if (const int* number = std::get_if<int>(&value)) return std::to_string(*number);
      if (const std::string* text = std::get_if<std::string>(&value)) return *text;
    }
    return "";
  };
  std::vector<std::string> found;
  for (const auto& event : ctx.Analytics().events) {
    if (event.name != "stage_start" && event.name != "stage_finish") continue;
    std::string line = event.name + ":" + param(event, "stage_number") + ":" + param(event, "stage_count");
    if (event.name == "stage_finish") line += ":" + param(event, "result");
    found.push_back(line);
  }
  return found;
}

}  // namespace battle_test
