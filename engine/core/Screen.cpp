/*
 * Forwards to the current engine, which holds the screen size, so nothing is stored here.
 */
#include "engine/core/Screen.h"

#include "engine/core/Engine.h"

namespace engine {

int Screen::Width() { return Engine::Current().GetOptions().screenWidth; }
int Screen::Height() { return Engine::Current().GetOptions().screenHeight; }
void Screen::SetSize(int width, int height) { Engine::Current().SetScreenSize(width, height); }

}  // namespace engine
