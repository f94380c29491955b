/*
 * Copies the renderer's output into a packed RGB buffer and encodes it as a PNG, stopping with a
 * reason at the first step that fails; call it after drawing and before presenting.
 */
#include "app/desktop/Screenshot.h"

#include <SDL.h>
#include <stb/stb_image_write.h>
#include <vector>

namespace app {

bool WriteScreenshot(SDL_Renderer* renderer, const std::string& path, std::string& error) {
  int width = 0;
  int height = 0;
  if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0 || width <= 0 || height <= 0) {
    error = std::string("the renderer has no output: ") + SDL_GetError();
    return false;
  }
  // Three bytes a pixel and no row padding, the layout both SDL and the PNG writer are told.
  const int pitch = width * 3;
  std::vector<unsigned char> pixels(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(height));
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, pixels.data(), pitch) != 0) {
    error = std::string("the pixels cannot be read: ") + SDL_GetError();
    return false;
  }
  if (stbi_write_png(path.c_str(), width, height, 3, pixels.data(), pitch) == 0) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace app
