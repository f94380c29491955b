// A small level for creature tests: walkable ground, the configuration, species with their form
// templates, the roster beside the player and a HUD that counts coins.
#pragma once

#include <glm/geometric.hpp>
#include <memory>
#include <vector>

#include "engine/animation/AnimationSet.h"
#include "engine/animation/Animator.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavSurface.h"
#include "game/analytics/StatlogEvents.h"
#include "game/core/AdsConfig.h"
#include "game/core/Config.h"
#include "game/core/CritletConfig.h"
#include "game/core/GameManager.h"
#include "game/creatures/Critlet.h"
#include "game/creatures/CritletManager.h"
#include "game/creatures/InfoOverMonster.h"
#include "game/creatures/ParticleManager.h"
#include "game/ui/UIManager.h"
#include "game/world/Character.h"
#include "game/world/PlayerResource.h"
#include "tests/fixtures/GameTestContext.h"

namespace creature_test {

using namespace critlets;

/// How squarely `self` faces `goal` on the ground plane: 1 head on.
inline float Facing(const Transform& self, const Transform& goal) {
  glm::vec3 toward = goal.GetPosition() - self.GetPosition();
  // Only the ground direction counts, so the two must differ in x or z: normalizing a zero vector
  // gives no usable number.
  toward.y = 0;
  return glm::dot(glm::normalize(self.Forward()), glm::normalize(toward));
}

/// Species 0..count-1; every species has startDamage 10, plusDamage 3, startFullHP 100, plusFullHP 20.
/// Species listed in `singleForm` have one form; the others three.
class CreatureScene {
 public:
  // Builds the level but starts nothing, so a test can still change slots, stored keys and
  // configuration before it calls Start on the context. Species come before the managers and the
  // player, and the roster comes last because it needs the character.
  explicit CreatureScene(testing_support::GameTestContext& context, int count = 8, std::vector<int> singleForm = {})
      : ctx(context) {
    // The 0.8 s of the attack clip set the rhythm the tests count: a hit lands after a quarter of
    // it, 0.2 s or 12 frames.
    attackClips.clips = {engine::AnimationClip{"idle", 1.0f, true, "", "", false},
                         engine::AnimationClip{"attack", 0.8f, false, "Attack", "", false},
                         engine::AnimationClip{"die", 0.9f, false, "Die", "", true}};
    attackClips.defaultClip = "idle";
    GameObject& ground = ctx.Create("Ground");
    NavSurface& surface = ground.AddComponent<NavSurface>();
    surface.radius = 100;
    config = &ctx.Add<Config>("Config");
    config->critletRadius = 1.6f;
    config->fightRadius = 1.4f;
    config->critletSpeed = 4;
    config->characterRotationSpeed = 720;
    config->pauseAfterAttack = 0.6f;
    config->respawnHpPercents = 0.3f;
    config->soundActive = true;
    adsConfig = &ctx.Add<AdsConfig>("AdsConfig");
    adsConfig->percentForShow = 0.25f;
    for (int i = 0; i < count; ++i) {
      auto species = std::make_unique<CritletConfig>();
      species->startDamage = 10;
      species->plusDamage = 3;
      species->startFullHP = 100;
      species->plusFullHP = 20;
      species->startLevelPrice = 100;
      species->plusPrice = 50;
      species->maxLevel = 30;
      // With the default of 8 species and {7} as the list, species 0 to 6 get forms 0, 1 and 2,
      // and species 7 gets form 0 alone.
      const bool single = std::find(singleForm.begin(), singleForm.end(), i) != singleForm.end();
      for (int form = 0; form < (single ? 1 : 3); ++form) {
        // The name gives species and form, such as Species3Form0. Both numbers also go into the
        // Critlet, which is how tests tell what was placed.
        GameObject& t = ctx.CreateTemplate("Species" + std::to_string(i) + "Form" + std::to_string(form));
        Critlet& critlet = t.AddComponent<Critlet>();
        critlet.critletID = i;
        critlet.evolutionID = form;
        NavMeshAgent& agent = t.AddComponent<NavMeshAgent>();
        agent.radius = 0.1f;
        agent.SetEnabled(false);
        t.AddComponent<Animator>().controller.asset = &attackClips;
        // Forms are added in order, so the index into evolutions equals evolutionID.
        species->evolutions.push_back(Template{Ref<GameObject>(&t)});
      }
      // The configuration gets the address before the owner is moved into speciesList. The move
      // leaves the object where it is on the heap, so the reference holds. The position in
      // critletConfigs equals the species number.
      config->critletConfigs.push_back(AssetRef<CritletConfig>{species.get()});
      speciesList.push_back(std::move(species));
    }
    GameObject& coordinator = ctx.Create("GameManager");
    game = &coordinator.AddComponent<GameManager>();
    coordinator.AddComponent<StatlogEvents>();
    hud = &ctx.Add<UIManager>("HUD");
    coins = &ctx.Add<PlayerResource>("Coins");
    // Both HUD fields share one PlayerResource, so coins added through either show up in the same
    // count.
    hud->coins = coins;
    hud->playerResource = coins;
    GameObject& panel = ctx.CreateTemplate("Panel");
    panel.AddComponent<InfoOverMonster>();
    hud->worldCanvasTemplate = Template{Ref<GameObject>(&panel)};
    // Hits() finds the effects by this name, so the two must change together.
    GameObject& hit = ctx.CreateTemplate("Hit");
    particles = &ctx.Add<ParticleManager>("Particles");
    particles->hitFX = Template{Ref<GameObject>(&hit)};
    GameObject& player = ctx.Create("Player");
    player.SetTag("Player");
    character = &player.AddComponent<Character>();
    // The roster hangs under the player and therefore moves along when a test repositions the
    // character.
    roster = &ctx.Add<CritletManager>("Roster", &player.GetTransform());
    roster->character = character;
  }
  /// Team slots as the scene gives them (-1: from the stored team).
  void Slots(std::vector<int> slots) { roster->critletIndexes = std::move(slots); }
  [[nodiscard]] int Hits() const {
    int count = 0;
    // A destroyed object can still be listed until the frame is over, so it is left out. The bool
    // adds 0 or 1.
    for (const auto& object : ctx.GetScene().Objects()) count += !object->IsDestroyed() && object->GetName() == "Hit";
    return count;
  }

  testing_support::GameTestContext& ctx;
  // The animators of the form templates point at this member, so the scene has to stay at one
  // address while frames run.
  engine::AnimationSet attackClips;
  // Owns the species. Tests change entries here, and the configuration sees the change because it
  // refers to the same objects.
  std::vector<std::unique_ptr<CritletConfig>> speciesList;
  Config* config = nullptr;
  AdsConfig* adsConfig = nullptr;
  GameManager* game = nullptr;
  UIManager* hud = nullptr;
  PlayerResource* coins = nullptr;
  ParticleManager* particles = nullptr;
  Character* character = nullptr;
  CritletManager* roster = nullptr;
};

}  // namespace creature_test
