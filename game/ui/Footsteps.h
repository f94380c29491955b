// The player's footsteps: two a walk cycle, the clips in turn; none while standing or riding.
#pragma once

#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace critlets {

class Character;

class Footsteps final : public Component {
 public:
  static constexpr const char* TypeName = "Footsteps";
  static void Declare(Fields<Footsteps>& f);

  void Update() override;

  /// The next clip in turn; with sound off nothing plays and the turn stays.
  void SpawnSound();

  Ref<Character> character;    // the walker
  std::vector<float> timimg;   // seconds into a cycle of the first and the second footstep
  std::vector<Template> clips; // footstep sounds, used in turn
  int step = 0;                // the next clip
  float timer = 0;             // seconds into the current cycle
  bool loop = false;           // the first footstep of the cycle has sounded
};

}  // namespace critlets
