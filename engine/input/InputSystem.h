// The running engine's input: keys, mouse, touches, typed text and axes, fed at any time by the desktop,
// input scripts and bots, and latched once per frame so every reader in a frame sees the same state.
#pragma once

#include <array>
#include <functional>
#include <glm/vec2.hpp>
#include <utility>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/ButtonLatch.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"

namespace engine {

class InputScript;
class InputScriptPlayer;

/// What a unified pointer call drives: the mouse (id = button) or a finger (id = finger id).
enum class PointerDevice { Mouse, Touch };

template <>
struct EnumNames<PointerDevice> {
  static constexpr EnumEntry entries[] = {{"Mouse", 0}, {"Touch", 1}};
};

inline constexpr int kMouseButtonCount = 3;  // 0 primary, 1 secondary, 2 middle

/// Frame state is what the game reads; feeding changes it from the next BeginFrame on. A change fed
/// between two frames (a key down and up, a touch begun and ended) is still seen, one frame per change.
class InputSystem final : public EngineSystem {
 public:
  InputSystem();
  ~InputSystem() override;

  /// Feeds this frame's script events, then latches everything fed since the last frame.
  void BeginFrame() override;

  // Frame state.
  [[nodiscard]] bool GetKey(Key key) const;
  [[nodiscard]] bool GetKeyDown(Key key) const;
  [[nodiscard]] bool GetKeyUp(Key key) const;
  [[nodiscard]] bool AnyKey() const;
  /// "Horizontal" (D, RightArrow minus A, LeftArrow) or "Vertical" (W, UpArrow minus S, DownArrow):
  /// raw -1..1 plus any script override, limited to -1..1. Unknown names read 0 (logged once).
  [[nodiscard]] float GetAxis(std::string_view name) const;
  [[nodiscard]] bool GetMouseButton(int button) const;
  [[nodiscard]] bool GetMouseButtonDown(int button) const;
  [[nodiscard]] bool GetMouseButtonUp(int button) const;
  /// Screen pixels, origin top left, y down.
  [[nodiscard]] glm::vec2 MousePosition() const { return mousePosition; }
  /// Pixels moved this frame (y down), relative motion of a locked cursor included.
  [[nodiscard]] glm::vec2 MouseDelta() const { return mouseDelta; }
  /// Wheel notches this frame: y > 0 away from the player (scroll up), x > 0 to the right.
  [[nodiscard]] glm::vec2 MouseScroll() const { return mouseScroll; }
  /// This frame's touches, oldest finger first.
  [[nodiscard]] const std::vector<Touch>& Touches() const { return touches; }
  /// Text typed this frame (UTF-8).
  [[nodiscard]] const std::string& InputString() const { return typed; }
  [[nodiscard]] bool IsCursorLocked() const { return cursorLocked; }
  [[nodiscard]] bool IsCursorVisible() const { return cursorVisible; }
  [[nodiscard]] bool IsScriptPlaying() const;

  // Feeding.
  void SetKey(Key key, bool pressed);
  void SetMouseButton(int button, bool pressed);
  void SetMousePosition(glm::vec2 position);
  /// Relative motion without a position change (the desktop feeds it while the cursor is locked).
  void AddMouseMotion(glm::vec2 delta);
  void AddScroll(glm::vec2 notches);
  void BeginTouch(int fingerId, glm::vec2 position);
  void MoveTouch(int fingerId, glm::vec2 position);
  void EndTouch(int fingerId, glm::vec2 position);
  void AddText(std::string_view utf8);
  /// Holds an axis at a value (scripts and bots); added to the keyboard's reading.
  void SetAxisOverride(std::string_view axis, float value);
  void ClearAxisOverride(std::string_view axis);
  /// One call for either device: the mouse moves to the point and the button (id) goes down or up,
  /// or the finger (id) begins, moves or ends there.
  void PointerDown(glm::vec2 position, PointerDevice device = PointerDevice::Mouse, int id = 0);
  void PointerMove(glm::vec2 position, PointerDevice device = PointerDevice::Mouse, int id = 0);
  void PointerUp(glm::vec2 position, PointerDevice device = PointerDevice::Mouse, int id = 0);
  /// Everything held is released and every finger lifted (the window lost focus).
  void ReleaseAll();

  /// A layer over the game that sees pointer presses first (the desktop's advert panel): when it
  /// returns true the press is its own, and neither it nor that pointer's moves and release reach
  /// the game. Scripted presses go through it like the player's.
  using PressTaker = std::function<bool(glm::vec2 position)>;
  void SetPressTaker(PressTaker taker) { pressTaker = std::move(taker); }

  /// Requests for the desktop, which applies them; recorded here.
  void SetCursorLocked(bool locked) { cursorLocked = locked; }
  void SetCursorVisible(bool visible) { cursorVisible = visible; }

  /// Plays a script from the next frame on (its frame 1); replaces a script already playing.
  void Play(InputScript script);
  /// Stops the playing script; the keys, fingers and axes it holds are released.
  void StopScript();

 private:
  struct FedTouch {
    int fingerId = 0;
    glm::vec2 beganAt{0.0f};      // where the finger came down
    glm::vec2 position{0.0f};     // latest fed position
    glm::vec2 latched{0.0f};      // position in the last frame that showed it
    bool shown = false;           // its Began frame has passed
    bool ended = false;           // lifted; shown as Ended in its next frame
  };

  static int AxisIndex(std::string_view name);
  [[nodiscard]] bool IsTaken(PointerDevice device, int id) const;
  [[nodiscard]] static bool ValidButton(int button);
  void LatchTouches();

  std::array<ButtonLatch, kKeyCount> keys{};                  // fed and latched together
  std::array<ButtonLatch, kMouseButtonCount> mouseButtons{};  // 0 primary, 1 secondary, 2 middle
  bool buttonsSettled = true;                                 // every key and button Settled: a frame need not latch them

  glm::vec2 fedMousePosition{0.0f};   // latest fed position
  bool fedMousePositionSet = false;   // a position was ever fed
  bool mouseBaselineSet = false;      // a frame has latched a fed position (no jump counts as motion)
  glm::vec2 fedMouseMotion{0.0f};     // relative motion since the last frame
  glm::vec2 fedScroll{0.0f};          // notches since the last frame
  std::string fedText;                // typed since the last frame
  std::array<float, 2> fedAxisOverride{};       // Horizontal, Vertical
  std::array<bool, 2> fedAxisOverridden{};
  std::vector<FedTouch> fedTouches;   // begin order

  glm::vec2 mousePosition{0.0f};      // this frame
  glm::vec2 mouseDelta{0.0f};         // this frame
  glm::vec2 mouseScroll{0.0f};        // this frame
  std::string typed;                  // this frame
  std::array<float, 2> axisOverride{};          // this frame
  std::array<bool, 2> axisOverridden{};
  std::vector<Touch> touches;         // this frame

  bool cursorLocked = false;          // requested by the game
  bool cursorVisible = true;          // requested by the game
  std::unique_ptr<InputScriptPlayer> script;  // playing script, if any
  PressTaker pressTaker;                       // sees presses before the game; none: the game has them
  std::vector<std::pair<PointerDevice, int>> takenPointers;  // pressed on the taker's layer, not yet up
};

/// Adds the input system to the engine (once; a second call returns the first).
InputSystem& InstallInput(Engine& engine);

}  // namespace engine
