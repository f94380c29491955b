/*
 * Turns the object in each frame by direction times the frame time, after Start has replaced
 * direction with random rates if asked to.
 */
#include "game/creatures/Rotator.h"

#include "engine/core/Fields.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace critlets {

void Rotator::Declare(Fields<Rotator>& f) {
  f.Add("random", &Rotator::random);
  f.Add("direction", &Rotator::direction);
}

void Rotator::Start() {
  if (random) direction = {Random::Range(-135.0f, 135.0f), Random::Range(-135.0f, 135.0f), Random::Range(-135.0f, 135.0f)};
}

void Rotator::Update() {
  const glm::vec3 step = direction * Time::DeltaTime();
  if (!turnKnown || step != lastStep) {
    turnKnown = true;
    lastStep = step;
    lastTurn = math::Euler(step);
  }
  // As Transform::Rotate does, with the kept turn.
  Transform& t = GetTransform();
  // Multiplying on the right turns about the object's own axes; the other order would turn about
  // the parent's.
  t.SetLocalRotation(t.GetLocalRotation() * lastTurn);
}

}  // namespace critlets
