/*
 * Replays a parsed script by calling the feeding methods of InputSystem as its events fall due.
 * Each Tick converts the frame and time to values relative to the start, ends the holds that have
 * run out, then fires new events. Fire queues a Release for actions that last, and End later
 * undoes them. The script is finished once all events have fired and no release is waiting.
 */
#include "engine/input/InputScriptPlayer.h"

#include "engine/input/InputSystem.h"

namespace engine {

namespace {
// Frame times are sums of floats: an event at 0.5 s must fire in frame 30 at 60 frames per second.
constexpr double kTimeEpsilon = 1e-6;

bool Due(const InputScriptMoment& at, uint64_t frame, double seconds) {
  return at.inFrames ? static_cast<uint64_t>(at.frames) <= frame : at.seconds <= seconds + kTimeEpsilon;
}
}  // namespace

// The script member must be declared before fired, because fired takes its size from the member
// after the argument has been moved into it.
InputScriptPlayer::InputScriptPlayer(InputScript inputScript, uint64_t firstFrame, double firstTime)
    : script(std::move(inputScript)), startFrame(firstFrame), startTime(firstTime), fired(script.Events().size(), false) {}

void InputScriptPlayer::Tick(InputSystem& input, uint64_t frame, double now) {
  // The guard keeps the unsigned subtraction from wrapping. With startFrame 100, frame 101 becomes
  // 1.
  const uint64_t relativeFrame = frame > startFrame ? frame - startFrame : 0;
  const double relativeTime = now - startTime;

  // Ends of holds first, so a hold that ends as the same key goes down again leaves it down.
  for (auto it = releases.begin(); it != releases.end();) {
    const bool due = it->inFrames ? it->frame <= relativeFrame : it->seconds <= relativeTime + kTimeEpsilon;
    if (!due) {
      ++it;
      continue;
    }
    // Copied first because erase destroys the element that End still needs.
    const InputScriptEvent ended = it->event;
    it = releases.erase(it);
    End(ended, input);
  }

  const auto& events = script.Events();
  // Skips pending events without stopping: with a 5-second event before a frame 1 event, the
  // second fires first while nextEvent stays at 0.
  for (std::size_t i = nextEvent; i < events.size(); ++i) {
    if (fired[i] || !Due(events[i].at, relativeFrame, relativeTime)) continue;
    fired[i] = true;
    Fire(events[i], input, relativeFrame, relativeTime);
  }
  while (nextEvent < events.size() && fired[nextEvent]) ++nextEvent;
}

void InputScriptPlayer::Fire(const InputScriptEvent& event, InputSystem& input, uint64_t frame, double now) {
  switch (event.action) {
    case InputScriptAction::KeyDown: input.SetKey(event.key, true); return;
    case InputScriptAction::KeyUp: input.SetKey(event.key, false); return;
    case InputScriptAction::KeyPress: input.SetKey(event.key, true); break;
    case InputScriptAction::PointerDown: input.PointerDown(event.position, event.device, event.pointerId); return;
    case InputScriptAction::PointerMove: input.PointerMove(event.position, event.device, event.pointerId); return;
    case InputScriptAction::PointerUp: input.PointerUp(event.position, event.device, event.pointerId); return;
    case InputScriptAction::Tap: input.PointerDown(event.position, event.device, event.pointerId); break;
    case InputScriptAction::Axis: input.SetAxisOverride(event.axis, event.value); break;
    case InputScriptAction::Scroll: input.AddScroll(event.delta); return;
    case InputScriptAction::Text: input.AddText(event.text); return;
  }
  // Reached only by actions that break. The hold counts from the actual firing, so a one-frame
  // press fired in frame 10 ends in frame 11.
  Release release;
  release.event = event;
  release.inFrames = event.hold.inFrames;
  release.frame = frame + static_cast<uint64_t>(event.hold.frames);
  release.seconds = now + event.hold.seconds;
  releases.push_back(std::move(release));
}

void InputScriptPlayer::End(const InputScriptEvent& event, InputSystem& input) {
  switch (event.action) {
    case InputScriptAction::KeyPress: input.SetKey(event.key, false); return;
    case InputScriptAction::Tap: input.PointerUp(event.position, event.device, event.pointerId); return;
    case InputScriptAction::Axis: input.ClearAxisOverride(event.axis); return;
    default: return;
  }
}

// Covers queued holds only; a key put down by a keyDown event stays down.
void InputScriptPlayer::EndHolds(InputSystem& input) {
  for (const Release& release : releases) End(release.event, input);
  releases.clear();
}

}  // namespace engine
