/*
 * Fills the two type registries the content loader works from and gathers the game's own content
 * checks behind two entry points. RegisterGameTypes adds behaviours to the component registry and
 * plain data types to the asset registry; the settings fuzzer calls it right after the engine's
 * own registration and before it loads the content folder. CheckScene and CheckContent hold no
 * rules themselves: they pass a built scene or the loaded library to SpawnLayout and
 * CritletReferences, which report into the caller's error list. Nothing here keeps state, so the
 * result lives in the registries and in that list.
 */
#include "game/GameTypes.h"

#include "engine/content/AssetType.h"
#include "engine/core/ComponentType.h"
#include "game/ads/AdBreak.h"
#include "game/ads/AdsManager.h"
#include "game/ads/BoostMenu.h"
#include "game/ads/CheckRV.h"
#include "game/ads/Mediax.h"
#include "game/ads/ReviveScreen.h"
#include "game/ads/VideoButton.h"
#include "game/battles/Arena.h"
#include "game/battles/ArenaCritlets.h"
#include "game/battles/ArenaMenu.h"
#include "game/battles/ChooseCritlet.h"
#include "game/battles/Coach.h"
#include "game/battles/HatArena.h"
#include "game/battles/Rating.h"
#include "game/battles/RatingCell.h"
#include "game/creatures/SpawnLayout.h"
#include "game/progression/BurstFX.h"
#include "game/progression/CollectionMenu.h"
#include "game/progression/CritletCell.h"
#include "game/progression/CritletInfo.h"
#include "game/progression/CritletMenu.h"
#include "game/progression/ShowCritletMenu.h"
#include "game/rewards/Chest.h"
#include "game/rewards/ChestMenu.h"
#include "game/rewards/DailyManager.h"
#include "game/shopisland/Building.h"
#include "game/shopisland/CritletOffer.h"
#include "game/shopisland/Farm.h"
#include "game/shopisland/FarmUI.h"
#include "game/shopisland/HatCell.h"
#include "game/shopisland/RideManager.h"
#include "game/shopisland/RideTrigger.h"
#include "game/shopisland/ShopIslandManager.h"
#include "game/shopisland/ShopIslandTrigger.h"
#include "game/shopisland/ShopManager.h"
#include "game/shopisland/SkinCell.h"
#include "game/shopisland/Skins.h"
#include "game/shopisland/TutorShopIsland.h"
#include "game/world/CameraController.h"
#include "game/world/CameraFollow.h"
#include "game/analytics/GetLogs.h"
#include "game/analytics/StatlogEvents.h"
#include "game/core/AdsConfig.h"
#include "game/core/Config.h"
#include "game/core/CritletConfig.h"
#include "game/core/GameManager.h"
#include "game/core/LoadLevel.h"
#include "game/core/LoadingScreen.h"
#include "game/core/Portal.h"
#include "game/core/SaveManager.h"
#include "game/core/ShopConfig.h"
#include "game/core/ShopIslandConfig.h"
#include "game/core/CritletReferences.h"
#include "game/creatures/Critlet.h"
#include "game/creatures/InfoOverMonster.h"
#include "game/creatures/MoveRandom.h"
#include "game/creatures/ParticleManager.h"
#include "game/creatures/Rotator.h"
#include "game/creatures/CritletManager.h"
#include "game/creatures/CritletSpawn.h"
#include "game/creatures/Enemy.h"
#include "game/creatures/EnemySpawn.h"
#include "game/creatures/FirstCritlet.h"
#include "game/creatures/Heal.h"
#include "game/ui/EggIcon.h"
#include "game/world/Island.h"
#include "game/creatures/TapDamage.h"
#include "game/ui/ButtonSound.h"
#include "game/ui/CollectionTutor.h"
#include "game/ui/Footsteps.h"
#include "game/ui/HelpArrow.h"
#include "game/ui/Music.h"
#include "game/ui/RateUs.h"
#include "game/ui/UISounds.h"
#include "game/ui/UpgradeTutor.h"
#include "game/ui/UIPath.h"
#include "game/ui/AdsTimer.h"
#include "game/ui/UIManager.h"
#include "game/world/Character.h"
#include "game/world/CoinsSpawner.h"
#include "game/world/PlayerResource.h"
#include "game/world/PlayerResourcesManager.h"
#include "game/world/Resource.h"
#include "game/world/UnlockingResource.h"
#include "game/world/UnlockingZone.h"
#include "game/world/tools/CatalogueItem.h"
#include "game/world/tools/Cursor.h"
#include "game/world/tools/DebugMenu.h"
#include "game/world/tools/EditorCamera.h"
#include "game/world/tools/F2.h"
#include "game/world/tools/IslandMenu.h"
#include "game/world/tools/IslandsGrid.h"
#include "game/world/tools/IslandsPlacer.h"
#include "game/world/tools/LayoutEditor.h"
#include "game/world/tools/PropsPlacer.h"
#include "game/world/tools/ToolsBar.h"

namespace critlets {

// Works through one Add call per type, with the type as the template argument, so a new component
// or asset needs both its include above and its line here. The caller owns both registries and
// chooses which ones to fill; the fuzzer passes the global pair.
void RegisterGameTypes(ComponentRegistry& components, AssetRegistry& assets) {
  components.Add<GameManager>();
  // Config carries the species list, critletConfigs, that BoostMenu walks by index. The list lives
  // on this component, while its entries are CritletConfig assets from the second registry, so
  // both registrations are needed for the species data.
  components.Add<Config>();
  // In spite of its name this is a component like Config, reached through AdsConfig::Instance().
  // The critlet, shop and shop island configs are assets and belong in the second group below.
  components.Add<AdsConfig>();
  components.Add<SaveManager>();
  components.Add<Portal>();
  components.Add<LoadLevel>();
  components.Add<LoadingScreen>();
  components.Add<StatlogEvents>();
  components.Add<GetLogs>();
  components.Add<Character>();
  components.Add<CoinsSpawner>();
  components.Add<UnlockingZone>();
  components.Add<CritletManager>();
  components.Add<Critlet>();
  components.Add<Enemy>();
  components.Add<EnemySpawn>();
  components.Add<CritletSpawn>();
  components.Add<Heal>();
  components.Add<FirstCritlet>();
  components.Add<EggIcon>();
  components.Add<Island>();
  // From here to EditorCamera come the types under game/world/tools. They are registered without
  // any build condition, next to the types used in play, so content may name them wherever this
  // function has run.
  components.Add<IslandMenu>();
  components.Add<IslandsGrid>();
  components.Add<ToolsBar>();
  components.Add<IslandsPlacer>();
  components.Add<PropsPlacer>();
  components.Add<Cursor>();
  components.Add<F2>();
  components.Add<DebugMenu>();
  components.Add<LayoutEditor>();
  components.Add<EditorCamera>();
  components.Add<TapDamage>();
  components.Add<HelpArrow>();
  components.Add<UIPath>();
  components.Add<UpgradeTutor>();
  components.Add<CollectionTutor>();
  components.Add<RateUs>();
  components.Add<Music>();
  components.Add<UISounds>();
  components.Add<ButtonSound>();
  components.Add<Footsteps>();
  components.Add<UIManager>();
  components.Add<AdsTimer>();
  components.Add<PlayerResource>();
  components.Add<PlayerResourcesManager>();
  components.Add<UnlockingResource>();
  components.Add<CameraFollow>();
  components.Add<CameraController>();
  components.Add<CritletInfo>();
  components.Add<InfoOverMonster>();
  components.Add<ParticleManager>();
  components.Add<MoveRandom>();
  components.Add<Rotator>();
  components.Add<CritletMenu>();
  components.Add<BurstFX>();
  // AdsManager reaches this screen through the reference UIManager holds, because the screen may
  // be hidden when a video opens a team slot.
  components.Add<CollectionMenu>();
  components.Add<CritletCell>();
  components.Add<ShowCritletMenu>();
  // AdsManager creates the ad client from a template in its Awake, so a scene needs the manager
  // and not a client of its own.
  components.Add<AdsManager>();
  components.Add<AdBreak>();
  components.Add<BoostMenu>();
  components.Add<ReviveScreen>();
  // AdsManager::Awake looks for this component on the object it makes from its template. If the
  // component is absent there, the object is destroyed and the run goes on without adverts.
  components.Add<Mediax>();
  components.Add<CheckRV>();
  components.Add<VideoButton>();
  components.Add<Chest>();
  components.Add<ChestMenu>();
  components.Add<DailyManager>();
  components.Add<RideManager>();
  components.Add<ShopManager>();
  components.Add<CritletOffer>();
  components.Add<ShopIslandManager>();
  components.Add<ShopIslandTrigger>();
  components.Add<Building>();
  components.Add<TutorShopIsland>();
  components.Add<Skins>();
  // A cell that asks for a skin video is remembered by AdsManager through a reference, which may
  // be empty by the time the reward arrives.
  components.Add<SkinCell>();
  components.Add<HatCell>();
  components.Add<Farm>();
  components.Add<FarmUI>();
  components.Add<RideTrigger>();
  components.Add<HatArena>();
  components.Add<Coach>();
  components.Add<Arena>();
  components.Add<ArenaMenu>();
  components.Add<ChooseCritlet>();
  components.Add<Rating>();
  components.Add<RatingCell>();
  components.Add<ArenaCritlets>();

  // Assets go to their own registry: they are data that components point to, not behaviours on a
  // scene object. BoostMenu, for example, gets a CritletConfig through an entry of Config's list
  // and checks it for null before use.
  assets.Add<CritletConfig>();
  assets.Add<ShopConfig>();
  assets.Add<ShopIslandConfig>();
  assets.Add<Resource>();
  // The one asset type that comes from the tools folder; its companions there are registered as
  // components above.
  assets.Add<CatalogueItem>();
}

// Both checks run whatever the first one finds, so a single call can report spacing and species
// problems together. There is no return value: the caller must look at errors to learn the
// outcome.
void CheckScene(const engine::Scene& scene, const std::string& file, engine::ContentErrors& errors) {
  SpawnLayout::Check(scene, file, errors);
  CritletReferences::CheckScene(scene, file, errors);
}

// Takes the whole library instead of one scene, so it suits rules that span several assets and
// needs a library that has already been loaded.
void CheckContent(const engine::ContentLibrary& library, engine::ContentErrors& errors) {
  CritletReferences::CheckLibrary(library, errors);
}

}  // namespace critlets
