// Writes what an SDL renderer shows into a PNG file.
#pragma once

#include <string>

struct SDL_Renderer;

namespace app {

/// Reads the renderer's whole output and writes it as an RGB PNG; false with the reason on failure.
bool WriteScreenshot(SDL_Renderer* renderer, const std::string& path, std::string& error);

}  // namespace app
