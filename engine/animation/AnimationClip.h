// One clip of an animation set: how long it lasts, whether it loops, and what makes it play.
#pragma once

#include <string>

#include "engine/core/Fields.h"

namespace engine {

struct AnimationClip {
  std::string name;            // "idle", "run", "attack"...
  float length = 0;            // seconds
  bool loop = false;           // wraps round; otherwise it ends after its length
  std::string trigger;         // trigger that starts it at once; empty: none
  std::string boolParameter;   // bool parameter that selects it while true; empty: none
  bool holdLastFrame = false;  // a clip that ends stays on its last frame instead of handing back

  static void Declare(Fields<AnimationClip>& f) {
    f.Add("name", &AnimationClip::name).Required();
    f.Add("length", &AnimationClip::length).Required();
    f.Add("loop", &AnimationClip::loop);
    f.Add("trigger", &AnimationClip::trigger);
    f.Add("boolParameter", &AnimationClip::boolParameter);
    f.Add("holdLastFrame", &AnimationClip::holdLastFrame);
  }
};

}  // namespace engine
