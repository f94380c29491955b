/*
 * Builds each frame of the desktop window as a single ImGui frame and puts it on the SDL renderer.
 * World, widgets and adverts go into the same background list, so the order of their calls in Draw
 * decides what covers what. FeedOverlay stores input in ImGui's state, which the next Draw picks
 * up. The constructor creates the ImGui context and then the backend, and Init loads the fonts and
 * uploads them. The SDL renderer is borrowed and is not destroyed here.
 */
#include "app/desktop/Renderer.h"

#include <SDL.h>
#include <imgui.h>

#include "app/desktop/ImGuiRenderer.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"

namespace app {

Renderer::Renderer(SDL_Renderer* sdlRenderer) : sdl(sdlRenderer) {
  IMGUI_CHECKVERSION();
  context = ImGui::CreateContext();
  ImGui::SetCurrentContext(context);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing is written outside the data folder
  io.LogFilename = nullptr;
  io.BackendPlatformName = "critlets_desktop";
  // ImGui's mark for no mouse, so nothing is hovered before the first motion event.
  io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
  ImGui::StyleColorsDark();
  ImGuiStyle& style = ImGui::GetStyle();
  style.WindowRounding = 6;
  style.FrameRounding = 3;
  style.WindowBorderSize = 0;
  backend = std::make_unique<ImGuiRenderer>(sdl);
}

Renderer::~Renderer() {
  ImGui::SetCurrentContext(context);
  // The backend goes first, while the context it was created under still exists.
  backend.reset();
  ImGui::DestroyContext(context);
}

bool Renderer::Init(std::string& error) {
  ImGui::SetCurrentContext(context);
  const bool found = fonts.Init(error);
  // Uploads even when the fonts reported a failure; the caller still gets that result.
  backend->UploadFonts();
  return found;
}

// A hidden overlay never claims input, whatever ImGui's flags say.
bool Renderer::OverlayTakesMouse() const { return overlay.IsVisible() && ImGui::GetIO().WantCaptureMouse; }
bool Renderer::OverlayTakesKeys() const { return overlay.IsVisible() && ImGui::GetIO().WantTextInput; }

void Renderer::FeedOverlay(const SDL_Event& event, glm::vec2 windowScale) {
  ImGuiIO& io = ImGui::GetIO();
  switch (event.type) {
    case SDL_MOUSEMOTION:
      // Events carry window coordinates while DisplaySize is in output pixels: at a scale of 2, x
      // 100 becomes 200.
      io.MousePos = ImVec2(static_cast<float>(event.motion.x) * windowScale.x, static_cast<float>(event.motion.y) * windowScale.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int button = event.button.button == SDL_BUTTON_LEFT    ? 0
                         : event.button.button == SDL_BUTTON_RIGHT ? 1
                         : event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                   : -1;
      if (button >= 0) io.MouseDown[button] = event.type == SDL_MOUSEBUTTONDOWN;
      break;
    }
    case SDL_MOUSEWHEEL:
      // Added up because several wheel events can arrive before one frame.
      io.MouseWheel += event.wheel.preciseY;
      io.MouseWheelH += event.wheel.preciseX;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_LEAVE) io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // The release may happen in another window and never arrive here, which would leave the
        // button held.
        for (bool& down : io.MouseDown) down = false;
      }
      break;
    case SDL_TEXTINPUT:
      if (overlay.IsVisible()) io.AddInputCharactersUTF8(event.text.text);
      break;
    default:
      break;
  }
}

void Renderer::Draw(engine::Engine& engine, float frameSeconds, bool paused, double clock, bool exactFonts) {
  ImGui::SetCurrentContext(context);
  // Must come before NewFrame, as ImGui locks the font atlas during a frame.
  if (fonts.RebuildIfNeeded(clock, exactFonts)) backend->UploadFonts();
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(sdl, &width, &height);
  const glm::vec2 viewport(static_cast<float>(width), static_cast<float>(height));
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(viewport.x, viewport.y);
  // ImGui requires a time step above zero, so a frame without one counts as a sixtieth of a
  // second.
  io.DeltaTime = frameSeconds > 0 ? frameSeconds : 1.0f / 60.0f;
  ImGui::NewFrame();

  // The game is drawn into the background list, under the overlay's windows.
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  // Trigger volumes and debug lines are developer views: only while the overlay shows (the layout
  // tools' grid is made of debug lines, so they show while editing).
  WorldDrawOptions options = worldOptions;
  options.triggers = options.triggers && overlay.IsVisible();
  options.debugLines = options.debugLines && (overlay.IsVisible() || editing);
  const WorldDrawStats worldStats = world.Draw(list, viewport, options);
  WidgetDrawStats widgetStats;
  if (const engine::UiSystem* ui = engine::UiSystem::Current()) {
    widgetStats = widgets.Draw(list, *ui, viewport, engine::Input::MousePosition(), clock);
  }
  // Over the game, under the overlay's windows; a press the overlay takes is not the advert's.
  const bool pressed = ImGui::IsMouseClicked(ImGuiMouseButton_Left) && !OverlayTakesMouse();
  ads.Draw(list, viewport, glm::vec2(io.MousePos.x, io.MousePos.y), pressed);
  OverlayFrame frame;
  frame.frameSeconds = frameSeconds;
  frame.shapes = worldStats.shapes;
  frame.faces = worldStats.faces;
  frame.graphics = widgetStats.graphics;
  frame.paused = paused;
  // Gets the stored options, not the copy narrowed for this frame.
  overlay.Draw(engine, frame, worldOptions);
  ImGui::Render();

  SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
  SDL_RenderClear(sdl);
  // The draw data exists only after ImGui::Render and holds until the next NewFrame.
  backend->Render(*ImGui::GetDrawData());
}

}  // namespace app
