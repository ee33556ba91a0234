#pragma once
#include <string>

struct SDL_Window;

// The one game window, an SDL window with an OpenGL 3.3 compatibility
// context's attributes set before creation. Only platform/ sees SDL; the
// graphics context attaches to Handle().
namespace PlatformWindow
{
// The largest width or height SDL creates a window at; it refuses anything
// beyond.
constexpr int maxWindowSize = 16384;

// Initializes SDL video when needed and creates the window centred at the
// given client size (borderless desktop full screen when fullscreen). Hidden
// windows serve tests. False, with the reason logged, when it fails.
bool Create(const std::string& title, int width, int height, bool fullscreen, bool hidden = false);
void Destroy();
SDL_Window* Handle();
// Shows, raises and focuses the window.
void Show();

// Borderless desktop full screen, or windowed at width x height centred on
// the primary screen.
void SetFullscreen(bool fullscreen, int width, int height);
bool IsFullscreen();

// The drawable client area in pixels; 0 x 0 without a window.
void GetClientSize(int& width, int& height);
// The primary screen in pixels, read once; 1920 x 1080 when SDL cannot tell.
void GetScreenSize(int& width, int& height);

// Whether the window holds the keyboard focus, as the event pump last saw
// it. Starts true: a window under a bare X server or the offscreen driver
// never hears about focus, and must not count as having lost it.
bool HasFocus();
void SetFocus(bool focused);
// While held, the window counts as focused whatever the event pump hears:
// for headless runs, where a window without a window manager may be told it
// lost a focus it never had. Off by default.
void HoldFocus(bool hold);

// Shows or hides the system mouse pointer over the window.
void ShowSystemCursor(bool show);
}
