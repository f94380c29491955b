/*
 * Times two sounds per walk cycle by adding up frame time. Any stop resets timer and loop, so
 * walking on begins a new cycle, while step keeps its place among the clips.
 */
#include "game/ui/Footsteps.h"

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "game/ui/UISounds.h"
#include "game/world/Character.h"

namespace critlets {

void Footsteps::Declare(Fields<Footsteps>& f) {
  f.Add("character", &Footsteps::character);
  f.Add("timimg", &Footsteps::timimg);
  f.Add("clips", &Footsteps::clips);
}

void Footsteps::Update() {
  const Character* walker = character.Get();
  // A held player stands still whatever the stick says.
  if (!walker || !walker->move || !walker->IsMoving() || walker->OnBike() || timimg.size() < 2) {
    timer = 0;
    loop = false;
    return;
  }
  timer += Time::DeltaTime();
  // With timimg 0.2 and 0.5, sounds fall at 0.2 and 0.5 seconds, then the cycle restarts.
  if (timer >= timimg[0] && !loop) {
    loop = true;
    SpawnSound();
  }
  if (timer >= timimg[1] && loop) {
    timer = 0;
    loop = false;
    SpawnSound();
  }
}

void Footsteps::SpawnSound() {
  if (clips.empty()) return;
  // Wrapped before use, in case clips has become shorter.
  step %= static_cast<int>(clips.size());
  if (!UISounds::SpawnSound(clips[static_cast<std::size_t>(step)])) return;
  step = (step + 1) % static_cast<int>(clips.size());
}

}  // namespace critlets
