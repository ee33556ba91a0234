#pragma once
#include <string>

struct SDL_Window;

// The one game window, an SDL window with an OpenGL 3.3 compatibility
// context's attributes set before creation. Only platform/ sees SDL.
namespace PlatformWindow
{
// Initializes SDL video when needed and creates the window centred at the
// given size (borderless desktop full screen when fullscreen). Hidden windows
// serve tests. False, with the reason logged, when it fails.
bool Create(const std::string& title, int width, int height, bool fullscreen, bool hidden = false);
void Destroy();
SDL_Window* Handle();
void Show();
}
