// The game's real content, scene by scene: it loads, plays ten seconds with a team of two without a
// warning, wires the whole HUD, and lays out spawns, healing spots, islands, zones, portals and the
// player's looks as the game expects them; the start scene hands over to the first level, zones open
// their islands for coins, and coin bursts pay.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/ValueWriter.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/content/SceneManager.h"
#include "engine/navigation/NavSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Look.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "game/battles/Arena.h"
#include "game/battles/ArenaMenu.h"
#include "game/battles/ChooseCritlet.h"
#include "game/battles/Coach.h"
#include "game/battles/Rating.h"
#include "game/core/Config.h"
#include "game/core/CritletConfig.h"
#include "game/core/GameManager.h"
#include "game/core/LoadingScreen.h"
#include "game/core/Portal.h"
#include "game/core/SaveManager.h"
#include "game/core/StoredKeys.h"
#include "game/creatures/Critlet.h"
#include "game/creatures/CritletManager.h"
#include "game/creatures/CritletSpawn.h"
#include "game/creatures/Enemy.h"
#include "game/creatures/EnemySpawn.h"
#include "game/creatures/FirstCritlet.h"
#include "game/creatures/Heal.h"
#include "game/progression/CritletInfo.h"
#include "game/shopisland/ShopManager.h"
#include "game/ui/CollectionTutor.h"
#include "game/ui/HelpArrow.h"
#include "game/ui/Music.h"
#include "game/ui/RateUs.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPath.h"
#include "game/ui/UpgradeTutor.h"
#include "game/world/Character.h"
#include "game/world/CoinsSpawner.h"
#include "game/world/Island.h"
#include "game/world/UnlockingResource.h"
#include "game/world/UnlockingZone.h"
#include "tests/fixtures/GameTestContext.h"

namespace {

using namespace critlets;
using testing_support::GameTestContext;

// Also serves as the index of the first loop scene: Load(kStartScenes) builds scene 3, which is
// held to the loop's rules and so has a coach and an arena.
constexpr int kStartScenes = 3;  // build indexes 0..2; the loop follows
// SetUp compares this with the loaded content and the parameter range below ends at it, so adding
// or removing a scene means changing it here.
constexpr int kSceneCount = 8;

/// Every line of warning level or worse, while it lives.
class LogRecorder {
 public:
  // The listener captures this, so the recorder must stay at one address while it is registered;
  // that is why copying is deleted.
  LogRecorder() {
    id = Log::AddListener([this](const std::string& message, const std::string&, LogType type) {
      // Plain messages are dropped and the rest keep their type as a prefix, so that a failed
      // check shows how severe each line was.
      if (type != LogType::Log) lines.push_back(std::string(LogTypeName(type)) + ": " + message);
    });
  }
  // The body of a destructor runs before the members are destroyed, so the listener is gone before
  // the vector it writes to.
  ~LogRecorder() { Log::RemoveListener(id); }
  LogRecorder(const LogRecorder&) = delete;
  LogRecorder& operator=(const LogRecorder&) = delete;

  // Tests read this at the very end and expect it empty; they create the recorder before Load, so
  // that lines logged while the scene is built count too.
  std::vector<std::string> lines;

 private:
  int id = 0;
};

// Each line starts with its own line break, so the list begins below the failure message and an
// empty list gives an empty string.
std::string Joined(const std::vector<std::string>& lines) {
  std::ostringstream all;
  for (const std::string& line : lines) all << "\n  " << line;
  return all.str();
}

class ContentTest : public ::testing::Test {
 protected:
  // A failed ASSERT in SetUp makes googletest skip the test body, so the tests can use the library
  // without checking it. The error text is read only when loading has failed.
  void SetUp() override {
    library = std::make_unique<ContentLibrary>(context.GetEngine());
    ASSERT_TRUE(library->Load(std::filesystem::path(CRITLETS_SOURCE_DIR) / "content"))
        << library->Errors().front().ToString();
    // The library is handed over as a raw pointer while the fixture keeps ownership; TearDown
    // clears it before the fixture's members are destroyed, so no dangling pointer is left for the
    // next test.
    ContentLibrary::SetCurrent(library.get());
    ASSERT_EQ(library->SceneCount(), kSceneCount);
  }
  void TearDown() override { ContentLibrary::SetCurrent(nullptr); }

  /// Builds and starts a scene of the build as the game does.
  void Load(int index) {
    // The errors are filled by the callback and read after LoadSceneNow returns, which relies on
    // the scene being built within that call. A failed ASSERT in this helper returns from the
    // helper alone; the calling test runs on.
    ContentErrors errors;
    context.GetEngine().LoadSceneNow(library->SceneName(index), index,
                                     [&](Scene& scene) { library->BuildScene(index, scene, errors); });
    ASSERT_TRUE(errors.empty()) << errors.front().ToString();
  }
  /// A team of two as a player who caught two Critlets has it: species 0 and 2.
  void StoreTeamOfTwo() {
    // The stored number is the species plus one: 1 stands for species 0 and 3 for species 2. Tests
    // call this before Load, so the team is already in the settings when the scene starts.
    context.Settings().SetInt(keys::CritletTeam(0), 1);
    context.Settings().SetInt(keys::CritletTeam(1), 3);
  }
  // Wild groups and catchable Critlets share the EnemySpawn component; a CritletSpawn beside it on
  // the same object tells them apart. Inactive objects are included, because the islands after the
  // first start hidden and their spawns must be counted too.
  static std::vector<EnemySpawn*> Spawns(bool catchable) {
    std::vector<EnemySpawn*> found;
    for (EnemySpawn* spawn : FindObjectsOfType<EnemySpawn>(true)) {
      if ((spawn->GetComponent<CritletSpawn>() != nullptr) == catchable) found.push_back(spawn);
    }
    return found;
  }
  // Walks the names /Island 1, /Island 2 and so on, and stops at the first that is missing or has
  // no NavSurface. Index i therefore holds island i + 1, and a gap ends the list: with islands 1,
  // 2 and 4 the result has two entries.
  static std::vector<NavSurface*> Islands() {
    std::vector<NavSurface*> islands;
    for (int n = 1;; ++n) {
      GameObject* island = engine::Engine::Current().GetActiveScene().FindByPath("/Island " + std::to_string(n));
      NavSurface* ground = island ? island->GetComponent<NavSurface>() : nullptr;
      if (!ground) return islands;
      islands.push_back(ground);
    }
  }

  /// The zone that opens island `number`.
  static UnlockingZone* ZoneOf(int number) {
    // Zones without an island are passed over. The result is null when no zone opens that number,
    // which is the expected answer for island 1, open from the start.
    for (UnlockingZone* zone : FindObjectsOfType<UnlockingZone>(true)) {
      if (zone->island.Get() && zone->island->number == number) return zone;
    }
    return nullptr;
  }
  /// Every zone paid: the islands open (and grow) as in play.
  void OpenAllIslands() {
    // Setting the remaining price to zero opens the islands without touching the coin balance, so
    // tests that are not about paying need no coins.
    for (UnlockingZone* zone : FindObjectsOfType<UnlockingZone>(true)) zone->FirstSlot()->ChangeCost(0);
    // Time runs at 60 frames a second here, so the zones get one second to react and the islands
    // to grow.
    context.StepFrames(60);
  }
  static bool OnIsland(const glm::vec3& at, const NavSurface& island) {
    // An island counts as a flat disc: height is ignored and the rim itself is outside. With the
    // centre at the origin and a radius of 10, the point (6, 5, 7) is about 9.2 away on the ground
    // and so on the island.
    const glm::vec3 centre = island.GetTransform().GetPosition();
    return glm::distance(glm::vec2(at.x, at.z), glm::vec2(centre.x, centre.z)) < island.radius;
  }

  void ExpectLaidOut(int index);
  void ExpectZonesAndPortal(int index);
  // Called from the end of ExpectZonesAndPortal rather than by the test, and so not reached for
  // the start scene, which returns earlier.
  void ExpectCoachAndArena(int index);

  // Declared before the library, so it is destroyed after it: the library was built on this
  // context's engine and must go first.
  GameTestContext context;
  std::unique_ptr<ContentLibrary> library;
};

// The parameter is a build index. It sits in a class of its own so that the plain ContentTest
// cases run once instead of once a scene.
class ContentSceneTest : public ContentTest, public ::testing::WithParamInterface<int> {};

// Gives each case a readable suffix such as Scene3. Googletest accepts only letters, digits and
// underscores here, and the names must be unique.
std::string SceneName(const ::testing::TestParamInfo<int>& info) { return "Scene" + std::to_string(info.param); }

/// Every declared field of the component holds something: references, templates and lists.
void ExpectWired(Component* component, const char* type) {
  // Stops here on null, since the lines below dereference the component. The caller still goes on
  // to its next check.
  ASSERT_NE(component, nullptr) << "no " << type;
  // Writing the fields out as JSON lets one loop check a component of whatever type from its field
  // table. toOwner turns the base pointer into the one those field descriptions work on.
  const nlohmann::ordered_json fields = WriteFields(component->Type().fields, component->Type().toOwner(component));
  for (const auto& [name, value] : fields.items()) {
    // Null, empty text and an empty list count as unwired. A number or a flag passes whatever its
    // value, so a field left at 0 or false is not reported.
    EXPECT_FALSE(value.is_null() || (value.is_string() && value.get<std::string>().empty()) ||
                 (value.is_array() && value.empty()))
        << type << "." << name << " is not wired";
  }
}

/// The HUD's coordinator, its tutorials, the prompt and the music.
void ExpectHudWired() {
  ExpectWired(UIManager::Find(), "UIManager");
  ExpectWired(FindObjectOfType<UpgradeTutor>(true), "UpgradeTutor");
  ExpectWired(FindObjectOfType<CollectionTutor>(true), "CollectionTutor");
  ExpectWired(FindObjectOfType<RateUs>(true), "RateUs");
  ExpectWired(FindObjectOfType<Music>(true), "Music");
}

/// A level's path bar holds its islands in chain order, each followed by the wild Critlets standing
/// on it in spawner order and, on the coach's island, by the boss; every cleared group points the way
/// back.
void ExpectGuidance(int index) {
  // Two lists of step names are built independently, one from the objects in the scene and one
  // from the bar's own types, and then compared whole, so that a failure prints both orders.
  const UIPath* path = FindObjectOfType<UIPath>(true);
  ASSERT_NE(path, nullptr);
  if (index == 0) {
    EXPECT_EQ(path->StepCount(), 0) << "the start scene has no path";
    EXPECT_FALSE(path->GetGameObject().ActiveInHierarchy());
    return;
  }
  // Comes after the start scene has returned, because an empty list would count as unwired. The
  // cast is there only because ExpectWired takes a non-const pointer.
  ExpectWired(const_cast<UIPath*>(path), "UIPath");
  EXPECT_TRUE(path->GetGameObject().ActiveInHierarchy());
  // The two lists run in parallel, one icon for each step.
  ASSERT_EQ(path->icons.size(), path->pathTypes.size());
  // Built from the hierarchy: if island 2 holds spawner 0 and island 1 holds none, this begins
  // Island 1, Island 2, Critlet 0.
  std::vector<std::string> expected;
  for (int n = 1;; ++n) {
    const GameObject* island = engine::Engine::Current().GetActiveScene().FindByPath("/Island " + std::to_string(n));
    if (!island) break;
    expected.push_back("Island " + std::to_string(n));
    std::vector<int> wild;
    for (const CritletSpawn* spawn : island->GetComponentsInChildren<CritletSpawn>(true)) wild.push_back(spawn->spawnerID);
    // Components come back in hierarchy order, which need not follow the spawner numbers, so they
    // are sorted before being compared.
    std::sort(wild.begin(), wild.end());
    for (int id : wild) expected.push_back("Critlet " + std::to_string(id));
    if (!island->GetComponentsInChildren<Coach>(true).empty()) expected.push_back("Boss");
  }
  std::vector<std::string> steps;
  // The path stores only the kind of each step, so the numbers are counted here: Critlets from 0,
  // islands from 1. The lists can match only if spawner numbers rise from 0 without a gap along
  // the chain; a first wild Critlet with spawner 1 would be expected as Critlet 1 but counted as
  // Critlet 0.
  int critlets = 0;
  int islands = 0;
  for (PathType type : path->pathTypes) {
    if (type == PathType::Island) steps.push_back("Island " + std::to_string(++islands));
    if (type == PathType::Critlet) steps.push_back("Critlet " + std::to_string(critlets++));
    if (type == PathType::Boss) steps.push_back("Boss");
  }
  EXPECT_EQ(steps, expected);
  for (EnemySpawn* group : FindObjectsOfType<EnemySpawn>(true)) {
    if (group->GetComponent<CritletSpawn>()) continue;  // a wild Critlet is caught, not met again
    const HelpArrow* arrow = group->GetComponent<HelpArrow>();
    ASSERT_NE(arrow, nullptr) << group->GetName() << " has no arrow";
    // Asserted instead of expected, because the next line goes through this reference.
    ASSERT_NE(arrow->arrow.Get(), nullptr);
    EXPECT_FALSE(arrow->arrow->ActiveSelf()) << "shown only once the group is beaten";
  }
}

void ContentTest::ExpectLaidOut(int index) {
  // Runs right after Load, before a frame is stepped, so the positions below are those the content
  // gives and nothing has moved yet.
  const std::vector<EnemySpawn*> groups = Spawns(false);
  const std::vector<EnemySpawn*> catchable = Spawns(true);
  const std::vector<NavSurface*> islands = Islands();
  const std::vector<Heal*> heals = FindObjectsOfType<Heal>(true);
  if (index == 0) {
    EXPECT_TRUE(groups.empty() && catchable.empty() && heals.empty()) << "the start scene stays calm";
    EXPECT_EQ(islands.size(), 1u);
    EXPECT_EQ(SaveManager::Find(), nullptr) << "quitting on the loading screen must not overwrite the level's save";
    return;
  }
  if (index < kStartScenes) {
    // One on the first island, one on the second and one further on: never a lone group in sight.
    EXPECT_EQ(groups.size(), 3u);
    EXPECT_EQ(catchable.size(), 1u);
  } else {
    // Loop scenes are held to ranges, unlike the exact counts above, so their groups may vary from
    // scene to scene.
    EXPECT_GE(groups.size(), 2u);
    EXPECT_LE(groups.size(), 4u);
    EXPECT_GE(catchable.size(), 1u);
    EXPECT_LE(catchable.size(), 3u);
  }
  std::set<int> numbers;
  // A set drops repeats, so the size check below finds shared numbers: spawners 0, 0 and 1 leave
  // two entries for three Critlets.
  for (EnemySpawn* spawn : catchable) numbers.insert(spawn->GetComponent<CritletSpawn>()->spawnerID);
  EXPECT_EQ(numbers.size(), catchable.size()) << "spawner numbers are distinct";
  EXPECT_TRUE(std::all_of(numbers.begin(), numbers.end(), [](int n) { return n >= 0 && n <= 2; }));

  // Fatal, because the code below indexes into the list. Four is also enough for a first island,
  // the zones of islands 2 and 3 that the play test looks up, and a portal island at the end.
  ASSERT_GE(islands.size(), 4u);
  EXPECT_LE(islands.size(), 6u);
  for (std::size_t i = 1; i < islands.size(); ++i) {
    const glm::vec3 a = islands[i - 1]->GetTransform().GetPosition();
    const glm::vec3 b = islands[i]->GetTransform().GetPosition();
    // Two discs overlap when their centres are closer than the sum of the radii: with radii 10 and
    // 8, a distance of 17 joins them and 18 does not. Without the overlap the player could not
    // walk across.
    EXPECT_LT(glm::distance(a, b), islands[i - 1]->radius + islands[i]->radius) << "island " << i + 1 << " touches the one before";
  }
  ASSERT_EQ(heals.size(), 1u);
  const glm::vec3 island1 = islands[0]->GetTransform().GetPosition();
  const glm::vec3 heal = heals[0]->GetTransform().GetPosition();
  EXPECT_LT(glm::distance(heal, island1), islands[0]->radius) << "on island 1";

  // The character has not moved yet, so this is the point where the player enters the scene.
  const glm::vec3 start = GameManager::Instance().GetCharacter()->GetTransform().GetPosition();
  std::vector<EnemySpawn*> all = groups;
  all.insert(all.end(), catchable.begin(), catchable.end());
  for (EnemySpawn* spawn : all) {
    const glm::vec3 at = spawn->GetTransform().GetPosition();
    // Within 4 units a fight starts: nothing wakes while the player stands at the start or heals.
    EXPECT_GT(glm::distance(at, start), 8.0f) << spawn->GetGameObject().GetPath();
    // Both bounds are twice the waking distance, which leaves the player about 4 units of room
    // around either place.
    EXPECT_GT(glm::distance(at, heal), 8.0f) << spawn->GetGameObject().GetPath();
  }
  // The first zone must be payable from play on island 1 alone.
  const auto onFirst = std::count_if(groups.begin(), groups.end(), [&](EnemySpawn* spawn) {
    // Counted by position, not by parent, so a group that hangs under another object still counts
    // where it stands.
    return OnIsland(spawn->GetTransform().GetPosition(), *islands[0]);
  });
  EXPECT_EQ(onFirst, 1) << "one wild group on island 1";
  EXPECT_TRUE(std::none_of(catchable.begin(), catchable.end(), [&](EnemySpawn* spawn) {
    return OnIsland(spawn->GetTransform().GetPosition(), *islands[0]);
  })) << "catching waits for a later island";
}

void ContentTest::ExpectZonesAndPortal(int index) {
  const std::vector<NavSurface*> islands = Islands();
  const std::vector<UnlockingZone*> zones = FindObjectsOfType<UnlockingZone>(true);
  const std::vector<Portal*> portals = FindObjectsOfType<Portal>(true);
  ASSERT_EQ(portals.size(), 1u);
  const glm::vec3 portal = portals[0]->GetTransform().GetPosition();
  EXPECT_NE(portals[0]->GetComponent<BoxCollider>(), nullptr);
  // The pointer is tested again because the check above does not stop the function when the
  // collider is missing.
  EXPECT_TRUE(portals[0]->GetComponent<BoxCollider>() && portals[0]->GetComponent<BoxCollider>()->isTrigger);
  if (index == 0) {
    EXPECT_TRUE(zones.empty());
    const std::vector<FirstCritlet*> first = FindObjectsOfType<FirstCritlet>(true);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_NE(first[0]->critletTemplate.Get(), nullptr);
    // The species is read from the template itself, since no Critlet has been caught at this
    // point.
    const Critlet* form = first[0]->critletTemplate.Get()->GetComponent<Critlet>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->critletID, 0) << "the first Critlet is species 0";
    EXPECT_EQ(form->evolutionID, 0);
    // The catch must reveal the very portal found in the scene, so the two are compared by
    // identity.
    EXPECT_EQ(first[0]->portal.Get(), &portals[0]->GetGameObject());
    EXPECT_FALSE(portals[0]->GetGameObject().ActiveSelf()) << "hidden until the catch";
    EXPECT_LT(glm::distance(portal, first[0]->GetTransform().GetPosition()), 6.0f) << "near the first Critlet";
    EXPECT_NE(first[0]->GetGameObject().GetComponentInChildren<Canvas>(true), nullptr) << "its label";
    return;
  }
  // Island n by its component, in chain order.
  for (std::size_t i = 0; i < islands.size(); ++i) {
    // The number in the component has to agree with the object's name, by which Islands() found
    // it: zones refer to the number, and the path checks to the name.
    const Island* island = islands[i]->GetComponent<Island>();
    ASSERT_NE(island, nullptr);
    EXPECT_EQ(island->number, static_cast<int>(i) + 1);
    // Holds only before play. This is why the layout checks run before any island is opened.
    EXPECT_EQ(island->GetGameObject().ActiveSelf(), i == 0) << "only island 1 is open at start";
  }
  // There is one zone for each island but the first: 5 islands need 4 zones. As the loop below
  // also finds a zone for each number from 2 up, no island can have two.
  ASSERT_EQ(zones.size(), islands.size() - 1);
  // Starting at 0 makes the first price positive as well. The rise is strict: 20, 40, 40 fails at
  // the third zone.
  int lastCost = 0;
  // n is an island number, not an index. The zone of island n stands on island n - 1, which is
  // islands[n - 2]; for n = 2 that is islands[0].
  for (std::size_t n = 2; n <= islands.size(); ++n) {
    SCOPED_TRACE("zone of island " + std::to_string(n));
    UnlockingZone* zone = ZoneOf(static_cast<int>(n));
    ASSERT_NE(zone, nullptr);
    ASSERT_EQ(zone->resources.size(), 1u);
    const UnlockingResource* slot = zone->FirstSlot();
    ASSERT_NE(slot, nullptr);
    // The link has to run both ways: the zone lists the slot and the slot names its zone.
    EXPECT_EQ(slot->unlockingZone.Get(), zone);
    EXPECT_GT(slot->cost, lastCost) << "costs rise along the chain";
    lastCost = slot->cost;
    EXPECT_NE(slot->_costText.Get(), nullptr);
    EXPECT_NE(slot->_resourceImage.Get(), nullptr);
    EXPECT_NE(zone->_border.Get(), nullptr);
    const BoxCollider* volume = zone->_boxCollider.Get();
    ASSERT_NE(volume, nullptr);
    EXPECT_TRUE(volume->isTrigger);
    EXPECT_TRUE(volume->GetGameObject().CompareTag("UnlockingZone"));
    const Rigidbody* body = volume->GetComponent<Rigidbody>();
    EXPECT_TRUE(body && body->isKinematic) << "scenery never triggers scenery";
    // On the open side of the neck: the player reaches it from the island before.
    EXPECT_TRUE(OnIsland(zone->GetTransform().GetPosition(), *islands[n - 2]));
    EXPECT_EQ(zone->GetTransform().GetParent(), nullptr) << "moved to the scene root";
  }
  EXPECT_TRUE(OnIsland(portal, *islands.back())) << "the portal stands on the last island";
  EXPECT_TRUE(portals[0]->GetTransform().IsChildOf(islands.back()->GetTransform())) << "hidden with it";
  ExpectCoachAndArena(index);
}

void ContentTest::ExpectCoachAndArena(int index) {
  const std::vector<Coach*> coaches = FindObjectsOfType<Coach>(true);
  const std::vector<Arena*> arenas = FindObjectsOfType<Arena>(true);
  // The canvas is looked up on the UIManager's own object. Its camera matters in a duel, where the
  // HUD is expected to leave the draw list once the arena camera takes over.
  const Canvas* hudCanvas = UIManager::Instance().GetComponent<Canvas>();
  ASSERT_NE(hudCanvas, nullptr);
  EXPECT_EQ(hudCanvas->worldCamera.Get(), Camera::Main()) << "the HUD goes with the field camera";
  if (index < kStartScenes) {
    EXPECT_TRUE(coaches.empty() && arenas.empty()) << "the start scenes keep their own rules";
    return;
  }
  const std::vector<NavSurface*> islands = Islands();
  ASSERT_EQ(coaches.size(), 1u);
  const Coach& coach = *coaches[0];
  // size() - 2 is the index of the last island but one: with 5 islands it is 3, which is Island 4.
  // Island 5 then carries the portal.
  EXPECT_TRUE(coach.GetTransform().IsChildOf(islands[islands.size() - 2]->GetTransform()))
      << "on the island before the portal island";
  // Despite its name the field holds the zone that opens the last island, not the island itself.
  EXPECT_EQ(coach.portalIsland.Get(), ZoneOf(static_cast<int>(islands.size())));
  ASSERT_FALSE(coach.critletTemplates.empty());
  // An empty reference and a template without a Critlet both end as null, so one check covers
  // both.
  for (const Template& form : coach.critletTemplates) EXPECT_NE(form.Get() ? form.Get()->GetComponent<Critlet>() : nullptr, nullptr);
  EXPECT_NE(coach.flag.Get(), nullptr);
  EXPECT_NE(coach.coachName.Get(), nullptr);
  EXPECT_NE(coach.timerText.Get(), nullptr);
  EXPECT_FALSE(coach.flagSprites.empty());
  for (const EnemySpawn* spawn : FindObjectsOfType<EnemySpawn>(true)) {
    // Offered the fight within 3 units, the player is beyond the 4 at which a spawn wakes.
    EXPECT_GT(glm::distance(spawn->GetTransform().GetPosition(), coach.GetTransform().GetPosition()), 7.0f)
        << spawn->GetGameObject().GetPath();
  }
  ASSERT_EQ(arenas.size(), 1u);
  // The same walk as ExpectWired, except that empty text is accepted here.
  const nlohmann::ordered_json fields = WriteFields(arenas[0]->Type().fields, arenas[0]->Type().toOwner(arenas[0]));
  for (const auto& [name, value] : fields.items()) {
    EXPECT_FALSE(value.is_null() || (value.is_array() && value.empty())) << "Arena." << name << " is not wired";
  }
  EXPECT_FALSE(arenas[0]->arenaCamera->ActiveSelf()) << "the arena camera shows only during a duel";
  // This search leaves out inactive objects, so the hidden arena camera is not counted; if it were
  // left on there would be two.
  EXPECT_EQ(FindObjectsOfType<Camera>().size(), 1u);
}

// One test a scene: the content loads once per process, which costs more than the checks.
TEST_P(ContentSceneTest, IsWiredLaidOutAndPlaysTenSecondsWithATeamOfTwoAndNoWarning) {
  const int index = GetParam();
  StoreTeamOfTwo();
  // Created before Load, so that warnings from building the scene fail the test as well.
  LogRecorder log;
  Load(index);
  // The four static checks come before the first frame: later the islands may open, the player
  // moves and the prompt may show, and the authored state could no longer be read.
  ExpectHudWired();
  ExpectGuidance(index);
  ExpectLaidOut(index);
  ExpectZonesAndPortal(index);

  // The start scene has no zones, so ZoneOf would return null there.
  if (index > 0) {
    // The first zone touches island 1: its frame shows within a second; the next one's stays hidden.
    GameObject* frame = ZoneOf(2)->_border.Get();
    // UpdateUntil steps frames until the condition holds, up to the given number; a result above 0
    // means that it did.
    EXPECT_GT(context.UpdateUntil(60, [&] { return frame->ActiveSelf(); }), 0) << "the first zone's frame never showed";
    EXPECT_FALSE(ZoneOf(3)->_border->ActiveSelf()) << "a zone beyond a hidden island shows no frame";
  }
  // Tops the count up to frame 60 however long the wait took: if the frame showed after 12, this
  // steps 48 more. The start scene, which skipped the wait, gets there too.
  context.StepFrames(60 - static_cast<int>(context.Frame()));
  UIManager& hud = UIManager::Instance();
  EXPECT_NE(hud.critletInfos[0].Get(), nullptr) << "a card for each team member";
  EXPECT_NE(hud.critletInfos[1].Get(), nullptr);
  // The prompt is not required to be up. If it is, it has to be closed here, or the field would
  // stay paused and the fight below would never start.
  if (GameObject* rateUs = hud.rateUs.Get(); rateUs && rateUs->ActiveSelf()) {
    // The prompt's own scene: it pauses the field until its close button is pressed.
    Button* close = rateUs->GetTransform().Find("Card/CloseButton")->GetGameObject().GetComponent<Button>();
    close->Click();
    EXPECT_FALSE(rateUs->ActiveSelf());
    EXPECT_FALSE(hud.UIActive());
  }
  const std::vector<EnemySpawn*> groups = Spawns(false);
  if (!groups.empty()) {
    // Walk up to island 1's group: the team must take it on.
    EnemySpawn* first = *std::find_if(groups.begin(), groups.end(), [](EnemySpawn* spawn) {
      // Groups on hidden islands are inactive and cannot fight. The layout check expects exactly
      // one group on island 1, so the search has one to find.
      return spawn->GetGameObject().ActiveInHierarchy();
    });
    Character* player = GameManager::Instance().GetCharacter();
    ASSERT_NE(player, nullptr);
    // Three units away is inside the 4 at which the group wakes.
    player->GetTransform().SetPosition(first->GetTransform().GetPosition() + glm::vec3(0, 0, -3));
    EXPECT_GT(context.UpdateUntil(120, [] { return GameManager::Instance().attack; }), 0) << "no fight started";
    // A copy, so the enemies can still be looked up if the group's own list changes during the
    // fight.
    std::vector<Ref<Enemy>> fighting = first->enemys;
    ASSERT_FALSE(fighting.empty());
    auto hurt = [&] {
      return std::any_of(fighting.begin(), fighting.end(), [](const Ref<Enemy>& e) {
        // fullHP is what an enemy has left. Its maximum is the start value plus a step for each
        // level above 1: with 20, a step of 5 and level 3 it is 20 + 5 x 2 = 30, so 29 means it
        // was hit. A reference that has become null is an enemy already gone and counts as hit
        // too.
        return !e.Get() || e->fullHP < e->startFullHP + e->plusFullHP * (e->level - 1);
      });
    };
    EXPECT_GT(context.UpdateUntil(300, hurt), 0) << "the team never hit the group";
  }
  // Fills up to frame 600, ten seconds in all. The waits before this can use at most 60 + 120 +
  // 300 = 480 frames, so the difference stays positive; raising their limits must respect that.
  context.StepFrames(600 - static_cast<int>(context.Frame()));
  EXPECT_TRUE(log.lines.empty()) << Joined(log.lines);
}

// The upper bound is exclusive, so the indexes run from 0 to 7.
INSTANTIATE_TEST_SUITE_P(Build, ContentSceneTest, ::testing::Range(0, kSceneCount), SceneName);

// The tuning's promise: the first Critlet alone, at level 1, beats the first scene's groups one after
// the other and is whole again after a rest at the healing spot.
TEST_F(ContentTest, TheFirstCritletAloneBeatsTheFirstGroupsAndHealsBack) {
  context.Settings().SetInt(keys::CritletTeam(0), 1);
  Load(1);
  // Groups on later islands stay inactive until their island opens, and the fights below need all
  // of them.
  OpenAllIslands();
  Character* player = GameManager::Instance().GetCharacter();
  CritletManager& roster = CritletManager::Instance();
  // Looks the Critlet up afresh on each call, because one that falls in a fight may leave the slot
  // and a kept pointer would then be stale.
  auto first = [&] { return roster.CritletInSlot(0); };
  ASSERT_NE(first(), nullptr);
  // The groups are fought in a row with no healing in between, so the damage adds up across the
  // fights.
  for (EnemySpawn* group : Spawns(false)) {
    SCOPED_TRACE(group->GetGameObject().GetPath());
    player->GetTransform().SetPosition(group->GetTransform().GetPosition() + glm::vec3(0, 0, -3));
    ASSERT_GT(context.UpdateUntil(120, [] { return GameManager::Instance().attack; }), 0);
    const std::vector<Ref<Enemy>> fighting = group->enemys;
    // Ends when the attack flag drops or no enemy is left, whichever comes first, within 3600
    // frames, one minute.
    const int frames = context.UpdateUntil(60 * 60, [&] {
      return !GameManager::Instance().attack || std::none_of(fighting.begin(), fighting.end(), [](const Ref<Enemy>& e) { return e.Get(); });
    });
    ASSERT_GT(frames, 0) << "the fight never ended";
    ASSERT_NE(first(), nullptr) << "the Critlet fell";
    EXPECT_GT(first()->hp, 0);
    // The wait above also ends when a fight merely breaks off; this tells a win from that.
    EXPECT_TRUE(std::none_of(fighting.begin(), fighting.end(), [](const Ref<Enemy>& e) { return e.Get(); }));
  }
  // Gives the healing check its meaning: with full health the wait below would succeed at once
  // without any healing.
  EXPECT_LT(first()->hp, first()->fullHp) << "the groups should leave a mark";
  Heal* spot = FindObjectsOfType<Heal>().front();
  player->GetTransform().SetPosition(spot->GetTransform().GetPosition() + glm::vec3(1, 0, 0));
  EXPECT_GT(context.UpdateUntil(60 * 10, [&] { return first()->hp == first()->fullHp; }), 0) << "not healed in 10 s";
}

/// What a skin or hat looks like: every Look under it, with where it sits.
std::string LookSignature(const GameObject& root) {
  // Writes shape, size, colour and position of each part in turn, so two roots give equal text
  // only if these match part by part. A root with no Look gives an empty string, which the skin
  // and hat test relies on.
  std::ostringstream out;
  for (const Look* look : root.GetComponentsInChildren<Look>(true)) {
    // Local, so that where the character stands in the scene makes no difference.
    const glm::vec3 p = look->GetTransform().GetLocalPosition();
    out << static_cast<int>(look->shape) << ' ' << look->size.x << ',' << look->size.y << ',' << look->size.z << ' '
        << look->color.r << ',' << look->color.g << ',' << look->color.b << ' ' << p.x << ',' << p.y << ',' << p.z
        << ';';
  }
  return out.str();
}

TEST_F(ContentTest, ThePlayerHasAtLeastThreeSkinsAndThreeHatsThatLookDifferent) {
  Load(kStartScenes);
  const Character* player = GameManager::Instance().GetCharacter();
  ASSERT_NE(player, nullptr);
  // Equal signatures fall together in the set, so a set smaller than the list means that two
  // entries look the same.
  std::set<std::string> skins;
  for (const auto& skin : player->skins) {
    ASSERT_NE(skin.Get(), nullptr);
    // A skin is referenced by a component and a hat, further down, by the object itself; hence the
    // different ways to the root.
    skins.insert(LookSignature(skin->GetGameObject()));
  }
  std::set<std::string> hats;
  for (const auto& hat : player->hats) {
    ASSERT_NE(hat.Get(), nullptr);
    hats.insert(LookSignature(*hat.Get()));
  }
  EXPECT_GE(player->skins.size(), 3u);
  EXPECT_GE(player->hats.size(), 3u);
  EXPECT_EQ(skins.size(), player->skins.size()) << "two skins look alike";
  EXPECT_EQ(hats.size(), player->hats.size()) << "two hats look alike";
  EXPECT_EQ(skins.count(""), 0u) << "a skin without a look";
  EXPECT_EQ(hats.count(""), 0u) << "a hat without a look";
}

// Every screen the HUD can open, opened as the game opens it; its close button must put the field back.
// The revive screen, the chest's popup and the ad break have no close button: HudAdScreensTest and
// HudRewardsTest play them.
struct ScreenCase {
  const char* name;
  // Relative to the HUD's own transform, so it has no leading slash.
  const char* path;                      // the screen under the HUD
  // A plain function pointer, so the lambdas in the table cannot capture anything and receive the
  // HUD as an argument. It runs three times for each screen, the second time while the screen is
  // still open, so it must be repeatable.
  void (*open)(UIManager& hud);
  int settle = 1;                        // frames before its buttons can be used
};

// Called from inside the lambdas, and so only when a case opens. The configuration does not exist
// yet when the table itself is set up. The list must not be empty.
CritletConfig* FirstSpecies() { return Config::Instance().critletConfigs.front().Get(); }
// Switches the object on directly. Find's result is used unchecked, so the path has to exist.
void Show(UIManager& hud, const char* path) { hud.GetTransform().Find(path)->GetGameObject().SetActive(true); }

// A screen added here needs Card/Title, Card/X and Card/CloseButton below its path, since the test
// looks up all three.
const ScreenCase kScreens[] = {
    {"Settings", "Settings", [](UIManager& hud) { hud.SettingsActive(true); }},
    {"Upgrade", "UpgradeScreen", [](UIManager& hud) { hud.ShowCritletMenu(0); }},
    {"Collection", "CollectionScreen", [](UIManager& hud) { hud.ShowCollection(true); }},
    // The evolution's buttons show once the new form has taken the old one's place.
    {"Evolution", "EvolutionScreen", [](UIManager& hud) { hud.ShowEvolutionMenu(FirstSpecies(), 1); }, 95},
    {"NewCritlet", "NewCritletScreen", [](UIManager& hud) { hud.ShowNewCritletMenu(FirstSpecies(), false); }},
    {"Duplicate", "DuplicateScreen", [](UIManager& hud) { hud.ShowFreeCritletMenu(FirstSpecies()); }},
    {"Boost", "BoostScreen", [](UIManager& hud) { hud.BoostMenuActive(true); }},
    {"Ride", "Rides/Screen", [](UIManager& hud) { Show(hud, "Rides/Screen"); }},
    {"Shop", "Shop/Screen", [](UIManager& hud) { hud.shopManager->Show(); }},
    {"RateUs", "RateUs", [](UIManager& hud) { hud.ShowRateUs(); }},
    {"NextLevel", "NextLevel", [](UIManager& hud) { hud.NextLevelMenuActive(true); }},
    {"UpgradeTutor", "UpgradeTutor", [](UIManager& hud) { Show(hud, "UpgradeTutor"); }},
    {"TutorToCollection", "TutorToCollection", [](UIManager& hud) { Show(hud, "TutorToCollection"); }},
};

// One scene for all of them: loading the content costs more than the cases.
TEST_F(ContentTest, EveryScreenOpensWithATitleAndItsCloseButtonsGiveTheFieldBack) {
  StoreTeamOfTwo();
  Load(kStartScenes);
  context.StepFrames(40);  // the team stands and the start-up check of the HUD has run
  UIManager& hud = UIManager::Instance();
  Character* player = GameManager::Instance().GetCharacter();
  for (const ScreenCase& c : kScreens) {
    SCOPED_TRACE(c.name);
    c.open(hud);
    // Looked up after opening, and kept for both passes below: closing a screen is expected to
    // deactivate it, not destroy it.
    Transform* found = hud.GetTransform().Find(c.path);
    ASSERT_NE(found, nullptr);
    GameObject& screen = found->GetGameObject();
    ASSERT_TRUE(screen.ActiveInHierarchy()) << "did not open";
    Transform* title = screen.GetTransform().Find("Card/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(title->GetGameObject().GetComponent<Text>()->GetText().empty());
    for (const char* close : {"Card/X", "Card/CloseButton"}) {
      // On the first pass the screen is still open from above; on the second the first button has
      // just closed it, so it has to be opened again.
      c.open(hud);
      context.StepFrames(c.settle);
      screen.GetTransform().Find(close)->GetGameObject().GetComponent<Button>()->Click();
      // Gives the click one frame to take effect before the state is read.
      context.StepFrame();
      EXPECT_FALSE(screen.ActiveInHierarchy()) << close << " left it open";
      // Hiding the screen is not enough: the pause and the player's stop must be lifted as well,
      // or the next case would start in a halted field.
      EXPECT_FALSE(hud.UIActive()) << close << " left the field paused";
      EXPECT_TRUE(player->move) << close << " left the player stopped";
    }
  }
}

// A fresh install: the loading screen, then the first Critlet caught at the button, the portal 5 s
// later, and walking in loads the first level.
TEST_F(ContentTest, AFreshStartCatchesTheFirstCritletAndItsPortalLeadsToTheFirstLevel) {
  LogRecorder log;
  Load(0);
  const LoadingScreen* loading = FindObjectOfType<LoadingScreen>();
  ASSERT_NE(loading, nullptr);
  const GameObject& cover = loading->GetGameObject();
  // Two bounds in one line: the cover must go within 480 frames, 8 seconds, but only after more
  // than 60, so a bar that vanishes at once fails too.
  EXPECT_GT(context.UpdateUntil(60 * 8, [&] { return !cover.ActiveSelf(); }), 60) << "the bar runs, then steps aside";
  EXPECT_EQ(SceneManager::ActiveSceneIndex(), 0) << "no species yet: the start scene is played";

  FirstCritlet* first = FindObjectOfType<FirstCritlet>();
  ASSERT_NE(first, nullptr);
  Character* player = GameManager::Instance().GetCharacter();
  UIManager& hud = UIManager::Instance();
  GameObject* button = hud.fightButton.Get();
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->ActiveSelf());
  // Stops short of the first Critlet, near enough for the button that was hidden a moment ago to
  // appear.
  player->GetTransform().SetPosition(first->GetTransform().GetPosition() + glm::vec3(0, 0, -2.2f));
  ASSERT_GT(context.UpdateUntil(10, [&] { return button->ActiveInHierarchy(); }), 0) << "no catch button";
  button->GetComponent<Button>()->Click();
  // The catch counts once it reaches the settings; that stored flag is what makes a later start
  // skip this scene.
  ASSERT_GT(context.UpdateUntil(60 * 5, [&] { return context.Settings().GetInt(keys::CritletOpen(0)) == 1; }), 0)
      << "species 0 was never stored";
  GameObject* portal = first->portal.Get();
  ASSERT_NE(portal, nullptr);
  // Six seconds leave one second of slack over the portal's delay.
  EXPECT_GT(context.UpdateUntil(60 * 6, [&] { return portal->ActiveSelf(); }), 0) << "the portal never showed";
  // Close whatever the catch opened, then walk into the portal.
  if (Transform* shown = hud.GetTransform().Find("NewCritletScreen"); shown && shown->GetGameObject().ActiveSelf()) {
    shown->Find("Card/CloseButton")->GetGameObject().GetComponent<Button>()->Click();
  }
  context.StepFrame();
  player->GetTransform().SetPosition(portal->GetTransform().GetPosition());
  // From here on the pointers taken above belong to the scene that was left, so only the settings
  // and the log are read.
  EXPECT_GT(context.UpdateUntil(30, [] { return SceneManager::ActiveSceneIndex() == 1; }), 0) << "the portal did not lead on";
  EXPECT_EQ(context.Settings().GetInt(keys::kLevelNumber), 1);
  EXPECT_TRUE(log.lines.empty()) << Joined(log.lines);
}

// Once species 0 is owned, starting the application resumes the stored scene after the loading bar.
TEST_F(ContentTest, ALaterStartResumesTheStoredScene) {
  // The flag for the owned species is what sets this start apart from a fresh one. All three
  // values must be stored before Load, as the start scene decides by them where to go.
  context.Settings().SetInt(keys::CritletOpen(0), 1);
  context.Settings().SetInt(keys::CritletTeam(0), 1);
  context.Settings().SetInt(keys::kLevelNumber, 4);
  Load(0);
  EXPECT_GT(context.UpdateUntil(60 * 8, [] { return SceneManager::ActiveSceneIndex() == 4; }), 0);
}

// Standing in the first zone with enough coins opens island 2; what was paid survives a restart.
TEST_F(ContentTest, PayingAZoneOpensItsIslandAndARestartKeepsIt) {
  StoreTeamOfTwo();
  Load(1);
  context.StepFrames(30);
  UnlockingZone* zone = ZoneOf(2);
  ASSERT_NE(zone, nullptr);
  const int cost = zone->FirstSlot()->cost;
  // With an argument GetCoins adds coins; without one it returns the balance. The 7 spare coins
  // show that only the price is taken: for a cost of 50, 57 go in and 7 are left.
  UIManager::Instance().GetCoins(cost + 7);
  Character* player = GameManager::Instance().GetCharacter();
  player->GetTransform().SetPosition(zone->GetTransform().GetPosition());
  GameObject& island = zone->island->GetGameObject();
  ASSERT_GT(context.UpdateUntil(60 * 10, [&] { return island.ActiveSelf(); }), 0) << "the island never opened";
  EXPECT_TRUE(zone->unlock);
  // The unlock flag comes first and the growth after it, so the final scale and the hidden zone
  // can be checked only a second later.
  context.StepFrames(60);
  EXPECT_EQ(UIManager::Instance().GetCoins(), 7) << "the price, not a coin more";
  // cost is the price still open, and it ends at zero when the zone is paid.
  EXPECT_EQ(zone->FirstSlot()->cost, 0);
  EXPECT_FALSE(zone->GetGameObject().ActiveSelf()) << "the zone goes once the island has grown";
  // Compared exactly: the growth has to end on 1, not close to it.
  EXPECT_EQ(island.GetTransform().GetLocalScale(), glm::vec3(1.0f));
  // The next zone now touches open land.
  EXPECT_TRUE(ZoneOf(3)->_border->ActiveSelf());

  // Quits and builds the scene again on the same context, whose settings carry over. The pointers
  // from the first scene must not be used after this, which is why ZoneOf is called anew.
  context.GetEngine().Quit();
  Load(1);
  context.StepFrames(60);
  EXPECT_TRUE(ZoneOf(2)->unlock) << "the paid zone opens at start";
  EXPECT_TRUE(ZoneOf(2)->island->GetGameObject().ActiveSelf());
  // Shows that the restart opens what was paid and nothing beyond it.
  EXPECT_FALSE(ZoneOf(3)->unlock);
  EXPECT_EQ(UIManager::Instance().GetCoins(), 7);
}

// The first loop scene's coach: a duel in the arena with the content's screens, won by a strong
// Critlet tapping the timing scale, climbs the league and opens the portal island.
TEST_F(ContentTest, TheForestCoachsDuelRunsInTheArenaAndAWinOpensThePortalIsland) {
  StoreTeamOfTwo();
  context.Settings().SetInt(keys::CritletLevel(0), 30);
  LogRecorder log;
  Load(kStartScenes);
  const std::vector<NavSurface*> islands = Islands();
  // Opens islands 2 up to the last but one: with 5 islands, 2, 3 and 4. OpenAllIslands would open
  // the portal island too and leave nothing for the win to unlock.
  for (int n = 2; n < static_cast<int>(islands.size()); ++n) ZoneOf(n)->FirstSlot()->ChangeCost(0);
  context.StepFrames(60);
  Coach* coach = FindObjectOfType<Coach>();
  ASSERT_NE(coach, nullptr) << "its island is open";
  UnlockingZone* portalZone = ZoneOf(static_cast<int>(islands.size()));
  EXPECT_FALSE(portalZone->GetGameObject().ActiveSelf()) << "no coins open the portal island";
  Character* player = GameManager::Instance().GetCharacter();
  // Two units is within the 3 at which the coach offers the fight.
  player->GetTransform().SetPosition(coach->GetTransform().GetPosition() + glm::vec3(0, 0, -2));
  UIManager& hud = UIManager::Instance();
  ASSERT_GT(context.UpdateUntil(10, [&] { return hud.fightButton->ActiveInHierarchy(); }), 0);
  // The same button serves for catching the first Critlet, so its text is checked to be sure this
  // is the duel's offer.
  EXPECT_EQ(hud.fightButtonText->GetText(), "Fight");
  hud.fightButton->GetComponent<Button>()->Click();
  Arena& arena = *FindObjectOfType<Arena>(true);
  ChooseCritlet& choice = *arena.chooseCritletMenu.Get();
  ASSERT_GT(context.UpdateUntil(120, [&] { return choice.menu->ActiveInHierarchy(); }), 0);
  EXPECT_EQ(Camera::Main(), arena.arenaCamera->GetComponent<Camera>());
  const auto canvases = UiSystem::Current()->CanvasesInDrawOrder();
  EXPECT_TRUE(std::none_of(canvases.begin(), canvases.end(), [&](const Ref<Canvas>& c) {
    return c.Get() == hud.GetComponent<Canvas>();
  })) << "the HUD is gone with the field camera";
  // One button for each member of the stored team.
  ASSERT_EQ(choice.buttons.size(), 2u);
  choice.buttons[0]->GetComponent<Button>()->Click();
  Rating& rating = *arena.rating.Get();
  ArenaMenu& menu = *arena.arenaMenuObj->GetComponent<ArenaMenu>();
  // The condition also plays: in each frame it taps if the scale is swinging, then looks for the
  // button shown after a win. The limit of 3600 frames is one minute.
  ASSERT_GT(context.UpdateUntil(60 * 60, [&] {
    if (menu.IsSwinging()) menu.Attack();
    return rating.button->ActiveInHierarchy();
  }), 0) << "the duel was not won";
  EXPECT_EQ(context.Settings().GetInt(keys::kCoachDead), 1);
  rating.button->GetComponent<Button>()->Click();
  // The coach going away marks the end of the duel, so the checks on the camera, the zone and the
  // player come only after it.
  ASSERT_GT(context.UpdateUntil(60 * 5, [&] { return !coach->GetGameObject().ActiveSelf(); }), 0);
  EXPECT_FALSE(arena.IsArenaNow());
  EXPECT_TRUE(portalZone->unlock);
  EXPECT_EQ(Camera::Main()->GetGameObject().GetName(), "Main Camera");
  EXPECT_TRUE(player->move);
  EXPECT_TRUE(log.lines.empty()) << Joined(log.lines);
}

// The burst of a beaten enemy: coins spring out, fly to the player and pay min(12 + 3 x level, 120).
TEST_F(ContentTest, ACoinBurstPaysItsCoinsToThePlayer) {
  StoreTeamOfTwo();
  Load(1);
  context.StepFrames(30);
  Character* player = GameManager::Instance().GetCharacter();
  // Compared as a difference, so coins already held do not matter.
  const int before = UIManager::Instance().GetCoins();
  GameManager::Instance().CreateCoinsSpawner(player->GetTransform().GetPosition() + glm::vec3(2, 0, 2), 1, 0);
  const CoinsSpawner* burst = FindObjectOfType<CoinsSpawner>();
  ASSERT_NE(burst, nullptr);
  context.StepFrames(20);
  const std::vector<Rigidbody*> bodies = FindObjectsOfType<Rigidbody>();
  // Kinematic bodies, such as those of the zones, are left out by IsDynamic, so the count is of
  // bodies that really fall.
  EXPECT_GE(std::count_if(bodies.begin(), bodies.end(), [](const Rigidbody* b) { return b->IsDynamic(); }), 10)
      << "coins spring out as falling bodies";
  // The burst was made for level 1, so the step is added once: min(12 + 3, 120) = 15. The cap is
  // reached at level 36, where 12 + 3 x 36 = 120.
  const int expected = std::min(Config::Instance().startCoins + Config::Instance().plusCoinsForLevel,
                                Config::Instance().maxCoins);
  EXPECT_GT(context.UpdateUntil(60 * 6, [&] { return UIManager::Instance().GetCoins() == before + expected; }), 0)
      << "the burst did not pay " << expected;
  // A few more frames catch a coin that would pay late: the balance must still be exact, and the
  // burst has time to remove itself.
  context.StepFrames(10);
  EXPECT_EQ(UIManager::Instance().GetCoins(), before + expected);
  EXPECT_EQ(FindObjectsOfType<CoinsSpawner>().size(), 1u) << "the burst removed itself; the player's stays";
}

}  // namespace
