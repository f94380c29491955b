/*
 * Builds a small tree of objects by hand: a turning island that carries a fountain and eight
 * rocks. One component rotates its object in each update; the other starts an endless routine that
 * creates pebbles below itself. Being children of the island, the rocks and the fountain are
 * carried round by its turn on top of their own motion.
 */
#include "app/DemoScene.h"

#include "engine/core/Fields.h"
#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "engine/math/Math.h"
#include "engine/tween/TweenRunner.h"

namespace app {

namespace {

using namespace engine;

/// Turns its object at a constant rate.
class Spinner final : public Component {
 public:
  static constexpr const char* TypeName = "Spinner";
  static void Declare(Fields<Spinner>& f) { f.Add("degreesPerSecond", &Spinner::degreesPerSecond); }
  void Update() override { GetTransform().Rotate(glm::vec3(0, degreesPerSecond * Time::DeltaTime(), 0)); }
  float degreesPerSecond = 90;  // yaw rate
};

/// Drops a short-lived pebble every half second, grown in with a tween.
class PebbleFountain final : public Component {
 public:
  static constexpr const char* TypeName = "PebbleFountain";
  void Start() override { StartRoutine(Run()); }

 private:
  Routine Run() {
    for (;;) {
      GameObject& pebble = GameObject::Create("Pebble", &GetTransform());
      pebble.GetTransform().SetLocalPosition(Random::InsideUnitSphere() * 2.0f);
      pebble.GetTransform().SetLocalScale(glm::vec3(0.0f));
      Tween::Scale(pebble.GetTransform(), glm::vec3(1.0f), 0.3f, Ease::OutBack);
      // A pebble lives 3 s and one comes each 0.5 s, so about six stand at once.
      Destroy(pebble, 3.0f);
      co_await Seconds(0.5f);
    }
  }
};

}  // namespace

void BuildDemoScene(Scene& scene) {
  GameObject& island = scene.CreateObject("Island");
  island.AddComponent<Spinner>();
  GameObject& fountain = scene.CreateObject("Fountain", &island.GetTransform());
  fountain.AddComponent<PebbleFountain>();
  for (int i = 0; i < 8; ++i) {
    GameObject& rock = scene.CreateObject("Rock", &island.GetTransform());
    rock.GetTransform().SetLocalPosition(glm::vec3(static_cast<float>(i) - 4.0f, 0, 3));
    // Rock 0 gets rate 0 in place of the default 90; rock 7 gets 210.
    rock.AddComponent<Spinner>().degreesPerSecond = 30.0f * static_cast<float>(i);
  }
}

}  // namespace app
