#pragma once
#include <string>

// The OpenGL context on the game window (PlatformWindow): a 3.3
// compatibility context with GLEW loaded. One context per process; a second
// Create while one exists reuses it.
namespace GLContext
{
// Creates the context on the window, makes it current and loads GLEW. False
// with the real cause in error (no window, SDL's reason, GLEW's reason).
bool Create(std::string& error);
void Destroy();
bool Exists();
// Loads GLEW's entry points for the current context; the GLEW error code, 0
// when usable (the offscreen driver's "no GLX display" counts as usable).
unsigned InitGlew();
// Presents the back buffer.
void Swap();
// The drawable size of the window in pixels; 0 x 0 without one.
void GetDrawableSize(int& width, int& height);
}
