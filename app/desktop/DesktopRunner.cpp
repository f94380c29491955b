#include "app/desktop/DesktopRunner.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <memory>
#include <ostream>

#include "app/HeadlessRunner.h"
#include "app/desktop/AdPanel.h"
#include "app/desktop/ControllerRumble.h"
#include "app/desktop/InputMapping.h"
#include "app/desktop/Renderer.h"
#include "app/desktop/Screenshot.h"
#include "app/desktop/SdlAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Application.h"
#include "engine/ui/UiSystem.h"
#include "game/world/tools/LayoutEditor.h"
#include "services/ads/LocalAdNetwork.h"

namespace app {

namespace {

constexpr float kLongestFrame = 1.0f / 15.0f;   // seconds: a stall is not a leap in the game
constexpr int64_t kScreenshotFrames = 60;        // frames before a screenshot when none are asked for
constexpr int kPausedWaitMs = 100;               // event wait while paused: the window still redraws

struct SdlDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
template <class T>
using SdlPtr = std::unique_ptr<T, SdlDeleter>;

/// A window can be opened here (an X or Wayland display, or an SDL video driver chosen by hand).
bool HasDisplay() {
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return true;
  }
  return false;
}

/// Quits SDL at the end of the run, after everything made with it is gone.
struct SdlSession {
  ~SdlSession() { SDL_Quit(); }
};

bool PlayInputScript(engine::Engine& engine, const std::string& path, std::ostream& err) {
  if (path.empty()) return true;
  std::string error;
  auto script = engine::InputScript::Load(path, error);
  if (!script) {
    err << "critlets: " << error << '\n';
    return false;
  }
  engine::InstallInput(engine).Play(*script);
  return true;
}

/// A press on a full-screen advert is the panel's, scripted or not: the player's mouse reaches it
/// through the renderer, the engine's pointer path (input scripts, touches) through this.
void RouteAdvertPresses(engine::Engine& engine, GameRuntime& game) {
  services::LocalAdNetwork& ads = game.GetAds();
  engine::InstallInput(engine).SetPressTaker([&ads](glm::vec2 position) {
    const glm::vec2 screen(static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height()));
    return AdPanel::Press(ads, screen, position);
  });
}

/// Fonts (missing ones are a warning: a stand-in font draws the text), the developer overlay as
/// asked, the advert panel on the run's ad network, and the layout tools' grid when editing.
void SetUpRenderer(Renderer& renderer, const DesktopOptions& options, GameRuntime& game) {
  std::string fontError;
  if (!renderer.Init(fontError)) engine::Log::Warning("DESKTOP", "[DesktopRunner] " + fontError);
  renderer.Overlay().SetVisible(options.overlay);
  renderer.Ads().SetNetwork(&game.GetAds());
  renderer.SetEditing(!options.editScene.empty());
}

/// The layout tools keep the window open once when closing would lose unsaved changes.
bool MayClose() {
  critlets::LayoutEditor* editor = critlets::LayoutEditor::Find();
  return !editor || editor->ConfirmClose();
}

/// The game's first scene, or the layout tools on the scene asked for.
bool Start(GameRuntime& game, const DesktopOptions& options, std::ostream& err) {
  if (options.editScene.empty()) {
    game.StartGame();
    return true;
  }
  return game.StartEditing(options.editScene, err);
}

int RunScreenshot(RuntimeOptions runtimeOptions, const DesktopOptions& options, std::ostream& out, std::ostream& err) {
  const SdlSession session;
  // A surface and the software renderer: the same picture with or without a display.
  SdlPtr<SDL_Surface> surface(SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_ARGB8888));
  SdlPtr<SDL_Renderer> sdl(surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr);
  if (!sdl) {
    err << "critlets: cannot draw off screen: " << SDL_GetError() << '\n';
    return 2;
  }
  runtimeOptions.screenWidth = options.width;
  runtimeOptions.screenHeight = options.height;
  runtimeOptions.fixedStep = true;
  runtimeOptions.fixedDeltaTime = 1.0 / 60.0;
  runtimeOptions.adsCompleteThemselves = false;  // the picture shows the advert as a player sees it
  GameRuntime game(std::move(runtimeOptions));
  if (!game.Boot(err)) return 2;
  engine::Engine& engine = game.GetEngine();
  RouteAdvertPresses(engine, game);
  if (!PlayInputScript(engine, options.inputScript, err)) return 2;
  if (!Start(game, options, err)) return 2;

  Renderer renderer(sdl.get());
  SetUpRenderer(renderer, options, game);
  const int64_t frames = options.frames > 0 ? options.frames : kScreenshotFrames;
  const auto dt = static_cast<float>(engine.GetOptions().fixedDeltaTime);
  for (int64_t frame = 1; frame <= frames; ++frame) engine.Step();
  // Drawing changes nothing in the game: the first passes bake the font sizes the picture asks for and
  // let the overlay's windows find their size, the last one is the picture.
  for (int pass = 0; pass < 3; ++pass) renderer.Draw(engine, dt, false, engine.GetTime().GetNow(), true);
  std::string error;
  if (!WriteScreenshot(sdl.get(), options.screenshot, error)) {
    err << "critlets: " << error << '\n';
    return 2;
  }
  out << "critlets: wrote " << options.screenshot << " (" << options.width << "x" << options.height << ", "
      << frames << " frames)\n";
  game.Quit();
  return 0;
}

/// Print Screen in the window: the frame goes to a PNG in the data folder, the only place we write to.
void SaveWindowPicture(SDL_Renderer* renderer) {
  const std::string folder = engine::Application::DataFolder() + "/screenshots";
  if (!engine::Application::EnsureFolder(folder)) return;
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  const std::string path = folder + "/critlets-" + stamp + ".png";
  std::string error;
  if (WriteScreenshot(renderer, path, error)) {
    engine::Log::Info("DESKTOP", "[DesktopRunner] the picture is in " + path);
  } else {
    engine::Log::Warning("DESKTOP", "[DesktopRunner] no picture: " + error);
  }
}

/// Engine screen pixels per window pixel.
glm::vec2 WindowScale(SDL_Window* window, SDL_Renderer* renderer) {
  int windowWidth = 0;
  int windowHeight = 0;
  int outputWidth = 0;
  int outputHeight = 0;
  SDL_GetWindowSize(window, &windowWidth, &windowHeight);
  SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
  if (windowWidth <= 0 || windowHeight <= 0) return glm::vec2(1.0f);
  return {static_cast<float>(outputWidth) / static_cast<float>(windowWidth),
          static_cast<float>(outputHeight) / static_cast<float>(windowHeight)};
}

/// The game's cursor and typing requests, applied to the window (the overlay keeps the cursor free).
void ApplyRequests(bool overlayShown) {
  const bool lock = engine::Input::IsCursorLocked() && !overlayShown;
  if ((SDL_GetRelativeMouseMode() == SDL_TRUE) != lock) SDL_SetRelativeMouseMode(lock ? SDL_TRUE : SDL_FALSE);
  const int show = engine::Input::IsCursorVisible() || overlayShown ? SDL_ENABLE : SDL_DISABLE;
  if (SDL_ShowCursor(SDL_QUERY) != show) SDL_ShowCursor(show);
  const engine::UiSystem* ui = engine::UiSystem::Current();
  const bool typing = ui && ui->GetFocusedInputField();
  if ((SDL_IsTextInputActive() == SDL_TRUE) != typing) {
    if (typing) {
      SDL_StartTextInput();
    } else {
      SDL_StopTextInput();
    }
  }
}

int RunWindow(RuntimeOptions runtimeOptions, const DesktopOptions& options, std::ostream& out, std::ostream& err) {
  const SdlSession session;
  const char* reason = nullptr;
  if (!HasDisplay()) {
    // Asking SDL would only have it probe (and complain) for servers that are not there.
    reason = "neither DISPLAY nor WAYLAND_DISPLAY is set";
  } else if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    reason = SDL_GetError();
  } else if (const char* driver = SDL_GetCurrentVideoDriver();
             driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    reason = "only an off-screen video driver";
  }
  SdlPtr<SDL_Window> window;
  if (!reason) {
    const std::string title = options.editScene.empty() ? "Critlets" : "Critlets layout: " + options.editScene;
    window.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window) reason = SDL_GetError();
  }
  if (reason && !options.editScene.empty()) {
    err << "critlets: no display (" << reason << "); the layout tools need a window (or --screenshot to draw one "
        << "frame off screen)\n";
    return 2;
  }
  if (reason) {
    const std::string why = reason;
    SDL_Quit();
    return RunInsteadOfWindow(std::move(runtimeOptions), "no display (" + why + ")", options.frames, options.inputScript,
                              out, err);
  }
  SdlPtr<SDL_Renderer> sdl(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED));
  if (!sdl) sdl.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!sdl) {
    err << "critlets: cannot draw into the window: " << SDL_GetError() << '\n';
    return 2;
  }
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(sdl.get(), &width, &height);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(sdl.get(), &info);
  engine::Log::Info("DESKTOP", "[DesktopRunner] " + std::to_string(width) + "x" + std::to_string(height) + " pixels, " +
                                   (info.name ? info.name : "unknown") + " renderer; F1 for the developer overlay");
  runtimeOptions.screenWidth = width;
  runtimeOptions.screenHeight = height;
  runtimeOptions.fixedStep = false;
  runtimeOptions.adsCompleteThemselves = false;  // the player closes an advert with its button
  runtimeOptions.makeAudio = []() -> std::unique_ptr<engine::AudioBackend> {
    std::string error;
    auto audio = SdlAudioBackend::Open(error);
    if (!audio) engine::Log::Warning("DESKTOP", "[DesktopRunner] no sound (" + error + "); sounds are counted only");
    return audio;
  };
  runtimeOptions.makeHaptics = []() -> std::unique_ptr<services::Haptics> { return std::make_unique<ControllerRumble>(); };
  GameRuntime game(std::move(runtimeOptions));
  if (!game.Boot(err)) return 2;
  engine::Engine& engine = game.GetEngine();
  RouteAdvertPresses(engine, game);
  if (!PlayInputScript(engine, options.inputScript, err)) return 2;
  engine::Application::SetUrlOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
  if (!Start(game, options, err)) return 2;

  Renderer renderer(sdl.get());
  SetUpRenderer(renderer, options, game);
  InputMapping input;
  glm::vec2 scale = WindowScale(window.get(), sdl.get());
  input.SetWindowScale(scale);
  input.SetScreenSize(glm::vec2(static_cast<float>(width), static_cast<float>(height)));
  SDL_StopTextInput();  // SDL starts with text input on; the game asks for it per input field

  const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
  uint64_t last = SDL_GetPerformanceCounter();
  float frameSeconds = 1.0f / 60.0f;
  bool paused = false;
  bool quit = false;
  bool capture = false;  // Print Screen: save this frame's picture
  bool adWasUp = false;  // a full-screen advert was up in the last frame
  int64_t stepped = 0;
  while (!quit) {
    const uint64_t frameStart = SDL_GetPerformanceCounter();
    // What the player held when an advert came up is let go: the advert covers it.
    const bool adUp = renderer.AdTakesInput();
    if (adUp && !adWasUp) input.ReleaseAll();
    adWasUp = adUp;
    SDL_Event event;
    bool waited = !paused;
    while (waited ? SDL_PollEvent(&event) : SDL_WaitEventTimeout(&event, kPausedWaitMs)) {
      waited = true;
      renderer.FeedOverlay(event, scale);
      if (event.type == SDL_QUIT) quit = MayClose();
      if (event.type == SDL_KEYDOWN && !event.key.repeat) {
        if (event.key.keysym.scancode == SDL_SCANCODE_F1) renderer.Overlay().Toggle();
        if (event.key.keysym.scancode == SDL_SCANCODE_PRINTSCREEN) capture = true;
      }
      if (event.type == SDL_WINDOWEVENT) {
        switch (event.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST:
            input.ReleaseAll();
            if (!paused) game.Pause(true);
            paused = true;
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (paused) game.Pause(false);
            paused = false;
            last = SDL_GetPerformanceCounter();  // the time away is no frame
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            SDL_GetRendererOutputSize(sdl.get(), &width, &height);
            engine::Screen::SetSize(width, height);
            scale = WindowScale(window.get(), sdl.get());
            input.SetWindowScale(scale);
            input.SetScreenSize(glm::vec2(static_cast<float>(width), static_cast<float>(height)));
            break;
          default:
            break;
        }
      }
      input.Handle(event, renderer.OverlayTakesMouse() || adUp, renderer.OverlayTakesKeys() || adUp);
    }
    if (quit) break;

    const uint64_t now = SDL_GetPerformanceCounter();
    frameSeconds = std::clamp(static_cast<float>(static_cast<double>(now - last) / ticksPerSecond), 0.0f, kLongestFrame);
    last = now;
    if (!paused) {
      engine.Step(frameSeconds);
      ++stepped;
    }
    ApplyRequests(renderer.Overlay().IsVisible());
    renderer.Draw(engine, frameSeconds, paused, static_cast<double>(now) / ticksPerSecond);
    if (capture) {
      SaveWindowPicture(sdl.get());
      capture = false;
    }
    SDL_RenderPresent(sdl.get());
    if (options.frames > 0 && stepped >= options.frames) break;

    const int target = engine::Application::TargetFrameRate() > 0 ? engine::Application::TargetFrameRate() : 60;
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / ticksPerSecond;
    const double wait = 1.0 / static_cast<double>(target) - spent;
    if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
  }
  game.Quit();
  engine::Application::SetUrlOpener(nullptr);
  return 0;
}

}  // namespace

int RunDesktop(RuntimeOptions runtimeOptions, const DesktopOptions& options, std::ostream& out, std::ostream& err) {
  if (!options.screenshot.empty()) return RunScreenshot(std::move(runtimeOptions), options, out, err);
  return RunWindow(std::move(runtimeOptions), options, out, err);
}

}  // namespace app
