// The creature test level with the screens that grow the team: the upgrade screen, the three
// presentation screens and the collection with one cell per species and per team slot, as the HUD
// wires them. 44 species as in the game: 18 to 25 and 40 to 43 have one form, the others three;
// prices 100 + 50 a level, maxLevel 30.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/progression/CollectionMenu.h"
#include "game/progression/CritletCell.h"
#include "game/progression/CritletMenu.h"
#include "game/progression/ShowCritletMenu.h"
#include "game/world/CoinsSpawner.h"
#include "tests/game/creatures/CreatureScene.h"

namespace progression_test {

using namespace critlets;

// Both ranges are inclusive, 8 + 4 = 12 ids. The constructor tests the same ranges again to fill
// the league and diamond lists, so a change here has to be made there too.
inline std::vector<int> SingleFormSpecies() {
  std::vector<int> single;
  for (int i = 18; i <= 25; ++i) single.push_back(i);
  for (int i = 40; i <= 43; ++i) single.push_back(i);
  return single;
}

/// The sprite a test expects for a species' form.
inline std::string BodySprite(int species, int form) { return "body/" + std::to_string(species) + "-" + std::to_string(form); }

// Everything is built in the constructor: first the species' sprites and rarity lists, then the
// screens, then the HUD's references to them. A test sets its stored state with Own and Coins,
// opens a screen through the HUD and reads the result through the public pointers and the static
// helpers.
class ProgressionScene : public creature_test::CreatureScene {
 public:
  static constexpr int kSpecies = 44;

  // The base class has to fill speciesList and each species' evolutions first, because the body
  // below only adds to them.
  explicit ProgressionScene(testing_support::GameTestContext& context)
      : CreatureScene(context, kSpecies, SingleFormSpecies()) {
    for (int i = 0; i < kSpecies; ++i) {
      CritletConfig& species = *speciesList[static_cast<std::size_t>(i)];
      // One card sprite and one body sprite go in per form, in form order, so a form's number is
      // also its index in both lists. Form 1 of species 5 gets card/5-1 and body/5-1.
      for (std::size_t form = 0; form < species.evolutions.size(); ++form) {
        species.sprites.push_back(SpriteId{"card/" + std::to_string(i) + "-" + std::to_string(form)});
        species.fullBodySprites.push_back(SpriteId{BodySprite(i, static_cast<int>(form))});
      }
      AssetRef<CritletConfig> ref{&species};
      // The branches split the ids into league 18 to 25 (8), diamond 40 to 43 (4), legendary 16,
      // 17, 38 and 39 (4), epic 12 to 15 and 34 to 37 (8), and common for the remaining 20, which
      // makes 44. The diamond test has no upper bound and relies on the loop ending at 43. League
      // and common species keep the rarity they came with.
      if (i >= 18 && i <= 25) {
        config->leagueConfigs.push_back(ref);
      } else if (i >= 40) {
        species.rarity = Rarity::Diamond;
        config->diamondConfigs.push_back(ref);
      } else if (i == 16 || i == 17 || i == 38 || i == 39) {
        species.rarity = Rarity::Legendary;
        config->legendaryConfigs.push_back(ref);
      } else if ((i >= 12 && i <= 15) || (i >= 34 && i <= 37)) {
        species.rarity = Rarity::Epic;
        config->epicConfigs.push_back(ref);
      } else {
        config->commonConfigs.push_back(ref);
      }
    }
    adsConfig->evolve2 = true;
    adsConfig->critletsCountForUnlock = {8, 12, 16};
    ads = &ctx.Add<AdsManager>("AdsManager");
    // Two templates are chained: the game's spawner template is the burst, and the burst's own
    // template is this coin. Both links are needed for a payout to show up as a CoinsSpawner that
    // BurstCoins can add up.
    GameObject& coin = ctx.CreateTemplate("Coin");
    burst = &ctx.CreateTemplate("Burst");
    burst->AddComponent<CoinsSpawner>().coinTemplate = Template{Ref<GameObject>(&coin)};
    game->coinsSpawnerTemplate = Template{Ref<GameObject>(burst)};
    MakeUpgradeScreen();
    evolution = MakePresentation("EvolutionScreen");
    newCritlet = MakePresentation("NewCritletScreen");
    duplicate = MakePresentation("DuplicateScreen");
    hud->critletMenu = menu;
    hud->evolutionMenu = evolution;
    hud->newCritletMenu = newCritlet;
    hud->freeCritletMenu = duplicate;
    // Has to follow the loop that fills the rarity lists, since one cell is made per entry. Run
    // earlier, the sections would be empty and SpeciesCell would throw.
    MakeCollection();
    hud->collectionMenu = collection;
  }

  /// Owns species, with their stored levels (0: never written).
  void Own(std::initializer_list<std::pair<int, int>> speciesAndLevel) {
    // The open flag is written for each pair, but a level of 0 leaves the level key alone, so the
    // game's handling of a missing level gets tested. Calls add up: species opened by an earlier
    // call stay open.
    for (const auto& [species, level] : speciesAndLevel) {
      ctx.Settings().SetInt(keys::CritletOpen(species), 1);
      if (level != 0) ctx.Settings().SetInt(keys::CritletLevel(species), level);
    }
  }
  // Sets the balance by paying in the difference, which may be negative: with 100 coins, Coins(40)
  // passes -60.
  void Coins(int count) { hud->GetCoins(count - hud->GetCoins()); }
  // A null object counts as not shown, so a test can ask about a reference that was never filled.
  [[nodiscard]] static bool Shown(const GameObject* object) { return object && object->ActiveInHierarchy(); }
  [[nodiscard]] static bool Shown(const Component* component) { return component && Shown(&component->GetGameObject()); }
  // The "(none)" tells a missing label from one whose text is empty.
  [[nodiscard]] static std::string TextOf(const Ref<Text>& label) { return label.Get() ? label->GetText() : "(none)"; }
  [[nodiscard]] CritletCell& SpeciesCell(int species) {
    // The lists are taken by address so that no cell vector is copied. Slot cells and the swap
    // cell are not searched, and they have no entry in cellSpecies either. A cell added to one of
    // these lists without an entry makes at() throw before the message below is reached.
    for (const auto& list : {&collection->commonCells, &collection->epicCells, &collection->legendaryCells,
                             &collection->leagueCells, &collection->diamondCells}) {
      for (const auto& cell : *list) {
        if (cell.Get() && cellSpecies.at(cell.Get()) == species) return *cell.Get();
      }
    }
    throw std::runtime_error("no cell for species " + std::to_string(species));
  }
  // Slots run from 0 to 5. Anything else throws from at(), including a negative slot, which
  // becomes a huge index in the cast.
  [[nodiscard]] CritletCell& SlotCell(int slot) { return *collection->activatedCells.at(static_cast<std::size_t>(slot)).Get(); }
  /// The star object shown, -1 for none.
  [[nodiscard]] static int StarsShown(const CritletCell& cell) {
    // The last active row wins: with rows 0 and 2 both on, the result is 2. The value is an index,
    // so 0 means the row named One.
    int shown = -1;
    for (std::size_t i = 0; i < cell.stars.size(); ++i) {
      if (cell.stars[i].Get() && cell.stars[i]->ActiveSelf()) shown = static_cast<int>(i);
    }
    return shown;
  }
  /// Coin bursts in the scene and what they pay in all.
  [[nodiscard]] int BurstCoins() const {
    int total = 0;
    // Reads the spawners and not the HUD's balance: two bursts of 60 give 120 whatever the
    // player's coins say.
    for (const CoinsSpawner* spawner : FindObjectsOfType<CoinsSpawner>()) total += spawner->Amount();
    return total;
  }

  // These pointers are set in the constructor and own nothing; the objects belong to the scene
  // built through the context.
  AdsManager* ads = nullptr;
  GameObject* burst = nullptr;
  CritletMenu* menu = nullptr;
  ShowCritletMenu* evolution = nullptr;
  ShowCritletMenu* newCritlet = nullptr;
  ShowCritletMenu* duplicate = nullptr;
  CollectionMenu* collection = nullptr;
  std::map<const CritletCell*, int> cellSpecies;  // species cells' species, as the content lists them

 private:
  // Label and Picture build on this one. They return the new component by reference, and the
  // screens store its address in their own fields.
  GameObject& Child(GameObject& parent, const std::string& name) { return ctx.Create(name, &parent.GetTransform()); }
  Text& Label(GameObject& parent, const std::string& name) { return Child(parent, name).AddComponent<Text>(); }
  Image& Picture(GameObject& parent, const std::string& name) { return Child(parent, name).AddComponent<Image>(); }

  void MakeUpgradeScreen() {
    GameObject& screen = ctx.Create("UpgradeScreen");
    menu = &screen.AddComponent<CritletMenu>();
    menu->nameText = &Label(screen, "Name");
    menu->levelText = &Label(screen, "Level");
    menu->hpText = &Label(screen, "Hp");
    menu->damageText = &Label(screen, "Damage");
    menu->costText = &Label(screen, "Cost");
    menu->upgradeText = &Label(screen, "Caption");
    Image& coinButton = Picture(screen, "CoinButton");
    // "start" is neither "green" nor "pink", so a test can tell a button whose sprite was never
    // set from one the menu has coloured.
    coinButton.SetSprite(SpriteId{"start"});
    menu->button = &coinButton;
    menu->critletIcon = &Child(screen, "Model").GetTransform();
    menu->greenButton = SpriteId{"green"};
    menu->pinkButton = SpriteId{"pink"};
    menu->pinkRVButton = &Child(screen, "EvolveVideo");
    menu->orangeRVButton = &Child(screen, "LevelVideo");
    // Star and text under it are added in the same pass, so index i names the same position in
    // both lists.
    for (int i = 0; i < 3; ++i) {
      menu->stars.emplace_back(&Picture(screen, "Star" + std::to_string(i)));
      menu->textsUnderStars.emplace_back(&Child(screen, "Under" + std::to_string(i)));
    }
    menu->starSprites = {SpriteId{"star-on"}, SpriteId{"star-off"}};
    menu->fx = &Child(screen, "FX");
    // Screens are hidden once they are wired, so a test that finds one active knows something
    // opened it.
    screen.SetActive(false);
  }

  // The three presentation screens differ only in their object's name; the speeds, buttons and
  // sprites are the same, so a check on one screen's layout holds for the others.
  ShowCritletMenu* MakePresentation(const std::string& name) {
    GameObject& screen = ctx.Create(name);
    screen.AddComponent<RectTransform>();
    auto& shown = screen.AddComponent<ShowCritletMenu>();
    shown.raysSpeed = 25;
    shown.targetSpeed = 60;
    shown.rays = &Child(screen, "Rays").GetTransform();
    shown.fx1 = &Child(screen, "Glow");
    shown.fx2 = &Child(screen, "Burst");
    // The order matters: buttons[0] is the way into the collection and buttons[1] closes the
    // screen, and the tests address them by these indexes.
    for (const char* button : {"CollectionButton", "CloseButton"}) {
      GameObject& b = Child(screen, button);
      // The second letter picks the side: the 'o' of CollectionButton gives x = -200, the 'l' of
      // CloseButton gives x = 200. A renamed or added button has to keep this in mind.
      b.AddComponent<RectTransform>().anchoredPosition = {button[1] == 'o' ? -200.0f : 200.0f, 44.0f};
      shown.buttons.emplace_back(&b);
    }
    shown.coinsText = &Label(screen, "Coins");
    shown.nameText = &Label(screen, "Name");
    shown.back = &Picture(screen, "Back");
    shown.rarityIcon = &Picture(screen, "RarityIcon");
    shown.rarityText = &Label(screen, "RarityText");
    // Both lists are filled in the same order, so one index fits both: index 2 is "Epic-back" and
    // "Epic".
    for (const char* rarity : {"Common", "Rare", "Epic", "Legendary", "Diamond"}) {
      shown.backSprites.push_back(SpriteId{std::string(rarity) + "-back"});
      shown.iconSprites.push_back(SpriteId{rarity});
    }
    screen.SetActive(false);
    return &shown;
  }

  CritletCell& MakeCell(GameObject& parent, const std::string& name) {
    GameObject& root = Child(parent, name);
    root.AddComponent<Image>().SetSprite(SpriteId{"cell"});
    CritletCell& cell = root.AddComponent<CritletCell>();
    cell.back = root.GetComponent<Image>();
    cell.levelText = &Label(root, "Level");
    cell.hidden = &Child(root, "Hidden");
    GameObject& locked = Child(root, "Locked");
    locked.SetActive(false);
    cell.locked = &locked;
    // The count is a child of the locked mark, so it is hidden and shown together with it.
    cell.lockedText = &Label(locked, "Count");
    cell.available = &Child(root, "Available");
    cell.available->SetActive(false);
    cell.newSlot = &Child(root, "NewSlot");
    cell.newSlot->SetActive(false);
    cell.critletIcon = &Picture(root, "Picture");
    cell.buttonSprites = {SpriteId{"cell"}, SpriteId{"cell-team"}};
    // Rows One, Two and Three get the indexes 0, 1 and 2, which is what StarsShown returns. All
    // start inactive, so a fresh cell gives -1.
    for (const char* stars : {"One", "Two", "Three"}) {
      GameObject& row = Child(root, stars);
      row.SetActive(false);
      cell.stars.emplace_back(&row);
    }
    cell.questionIcon = &Child(root, "Question");
    cell.questionIcon->SetActive(false);
    cell.arrow = &Child(root, "Arrow");
    cell.arrow->SetActive(false);
    return cell;
  }

  void MakeCollection() {
    GameObject& screen = ctx.Create("CollectionScreen");
    collection = &screen.AddComponent<CollectionMenu>();
    collection->countText = &Label(screen, "Count");
    GameObject& view = Child(screen, "Scroll");
    view.AddComponent<RectTransform>();
    collection->scroll = &view.AddComponent<ScrollRect>();
    collection->helpText = &Child(screen, "Help");
    // The swap panel is entry 0 of cellsBack. The sections below append themselves as entries 1 to
    // 5, in the order of their calls.
    collection->cellsBack.emplace_back(&Child(screen, "SwapPanel"));
    for (int slot = 0; slot < 6; ++slot) collection->activatedCells.emplace_back(&MakeCell(screen, "Slot" + std::to_string(slot)));
    collection->swapCell = &MakeCell(screen, "SwapCell");
    // The cell vector is taken by reference, so the cells land in the menu itself, in the order of
    // the config list.
    const auto section = [&](const char* name, const std::vector<AssetRef<CritletConfig>>& configs,
                             std::vector<Ref<CritletCell>>& cells) {
      GameObject& back = Child(screen, name);
      collection->cellsBack.emplace_back(&back);
      for (const auto& species : configs) {
        CritletCell& cell = MakeCell(back, "Cell");
        cells.emplace_back(&cell);
        // A cell's place in its list is not its species: the epic list holds 12 to 15 and then 34
        // to 37, so its fifth cell is species 34. The id is therefore read from the creature on
        // the species' first form.
        cellSpecies[&cell] = species->evolutions.front().Get()->GetComponent<Critlet>()->critletID;
      }
    };
    section("Common", config->commonConfigs, collection->commonCells);
    section("Epic", config->epicConfigs, collection->epicCells);
    section("Legendary", config->legendaryConfigs, collection->legendaryCells);
    section("League", config->leagueConfigs, collection->leagueCells);
    section("Diamond", config->diamondConfigs, collection->diamondCells);
    screen.SetActive(false);
  }
};

}  // namespace progression_test
