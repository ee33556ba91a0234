/*
 * Owns the single SDL window and the small state around it: a cached desktop size and two focus
 * flags. Create brings up SDL video, sets the OpenGL attributes and opens the window centred; the
 * other calls work on that window or return quietly when there is none. Focus is not asked of SDL
 * here: the event code reports it through SetFocus, and HasFocus combines it with the hold flag.
 */
#include "platform/PlatformWindow.h"

#include "engine/DebugSystem.h"

#include <SDL.h>

namespace
{
SDL_Window* window = nullptr;
bool hasFocus = true;
bool focusHeld = false;
int screenWidth = 0;
int screenHeight = 0;

void ReadScreenSize()
{
    // A width above zero marks the size as already read. The fallback is cached in the same way,
    // so SDL video should be running before the first call; Create sees to that.
    if (screenWidth > 0)
        return;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0)
    {
        screenWidth = mode.w;
        screenHeight = mode.h;
    }
    else
    {
        screenWidth = 1920;
        screenHeight = 1080;
    }
}

// The windowed position is truncated from the centred float position.
SDL_Point CentredOnScreen(int width, int height)
{
    ReadScreenSize();
    // On a 1920 x 1080 desktop a 1280 x 720 window lands at (640 * 0.5, 360 * 0.5) = (320, 180). A
    // window larger than the desktop gets a negative position, which spreads the overhang over
    // both sides.
    return {static_cast<int>((screenWidth - width) * 0.5f), static_cast<int>((screenHeight - height) * 0.5f)};
}

void PlaceWindowed(int width, int height)
{
    const SDL_Point position = CentredOnScreen(width, height);
    SDL_SetWindowSize(window, width, height);
    SDL_SetWindowPosition(window, position.x, position.y);
}
}

bool PlatformWindow::Create(const std::string& title, int width, int height, bool fullscreen, bool hidden)
{
    // An existing window is kept as it is; the new title, size and flags are ignored.
    if (window != nullptr)
        return true;
    if ((SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        DebugSystem::LogAndPrint(std::string("PlatformWindow::Create: SDL video failed: ") + SDL_GetError());
        return false;
    }
    // SDL takes these attributes into account when it creates the window, so they must be set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    // Nothing is drawn with a depth or stencil test, and Mesa's software
    // rasteriser takes its fast paths for rectangles and simple shaders (the
    // text's glyphs) only in a framebuffer without those buffers.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    Uint32 flags = SDL_WINDOW_OPENGL;
    flags |= hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const SDL_Point position = CentredOnScreen(width, height);
    window = SDL_CreateWindow(title.c_str(), position.x, position.y, width, height, flags);
    if (window == nullptr)
    {
        DebugSystem::LogAndPrint(std::string("PlatformWindow::Create: ") + SDL_GetError());
        return false;
    }
    // Drops any focus loss recorded for an earlier window.
    hasFocus = true;
    return true;
}

void PlatformWindow::Destroy()
{
    if (window != nullptr)
        SDL_DestroyWindow(window);
    window = nullptr;
    // SDL video, the cached screen size and a focus hold outlive the window, so Create can be
    // called again.
    hasFocus = true;
}

SDL_Window* PlatformWindow::Handle() { return window; }

void PlatformWindow::Show()
{
    if (window == nullptr)
        return;
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
    SDL_SetWindowInputFocus(window);
}

void PlatformWindow::SetFullscreen(bool fullscreen, int width, int height)
{
    if (window == nullptr)
        return;
    if (fullscreen)
    {
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    else
    {
        // Full screen is left before the border, size and position are set, so these apply to the
        // ordinary window.
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowBordered(window, SDL_TRUE);
        PlaceWindowed(width, height);
    }
    // A window created hidden stays hidden through a mode change; Show is what reveals it.
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN) == 0)
        SDL_ShowWindow(window);
}

bool PlatformWindow::IsFullscreen()
{
    // SDL's desktop flag is made of more than one bit and includes the plain full-screen bit, so
    // the whole mask is compared; a non-zero test would also accept exclusive full screen.
    return window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void PlatformWindow::GetClientSize(int& width, int& height)
{
    // Zeroed first, because without a window SDL is not called to fill them in.
    width = 0;
    height = 0;
    if (window != nullptr)
        SDL_GetWindowSize(window, &width, &height);
}

void PlatformWindow::GetScreenSize(int& width, int& height)
{
    ReadScreenSize();
    width = screenWidth;
    height = screenHeight;
}

// hasFocus goes on following the events during a hold, so releasing the hold brings back the last
// reported state.
bool PlatformWindow::HasFocus() { return hasFocus || focusHeld; }
void PlatformWindow::HoldFocus(bool hold) { focusHeld = hold; }
// Records what an event said; it does not move the system's focus.
void PlatformWindow::SetFocus(bool focused) { hasFocus = focused; }

void PlatformWindow::ShowSystemCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }
