/*
 * Picks a random goal near the creature every 4 to 8 seconds and, in each frame, sends the agent
 * to a walkable point sampled around it. Start has to find the components and draw the first goal,
 * because Update measures its distance to dest from the first frame on.
 */
#include "game/creatures/MoveRandom.h"

#include "engine/animation/Animator.h"
#include "engine/core/Fields.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/core/Config.h"

namespace critlets {

void MoveRandom::Declare(Fields<MoveRandom>& f) { f.Add("length", &MoveRandom::length); }

void MoveRandom::Start() {
  navMesh = GetComponent<NavMeshAgent>();
  animator = GetGameObject().GetComponentInChildren<Animator>(true);
  PickGoal();
}

void MoveRandom::PickGoal() {
  nextMoveTime = timer = Random::Range(4.0f, 8.0f);
  dest = GetTransform().GetPosition() + Random::InsideUnitSphere() * length;
}

void MoveRandom::Update() {
  const glm::vec3 position = GetTransform().GetPosition();
  const float d = math::Distance(position, dest);
  NavMeshHit hit;
  if (NavMeshAgent* agent = navMesh.Get(); agent && NavMesh::SamplePosition(dest, length, NavMesh::kWalkable, &hit)) {
    agent->SetDestination(hit.position);
  }
  // Half the wander radius counts as arrived: with length 1 the creature stops running and turning
  // 0.5 units from dest. The test also keeps a zero direction out of LookRotation.
  const bool walking = d > 0.5f * length;
  if (Animator* anim = animator.Get()) anim->SetBool("isRunning", walking);
  if (walking) {
    const float maxTurn = Config::Instance().characterRotationSpeed * Time::DeltaTime();
    GetTransform().SetRotation(math::RotateTowards(GetTransform().GetRotation(), math::LookRotation(dest - position), maxTurn));
  }
  timer -= Time::DeltaTime();
  if (timer <= 0) PickGoal();
}

}  // namespace critlets
