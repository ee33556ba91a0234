#include "platform/PlatformWindow.h"

#include "engine/DebugSystem.h"

#include <SDL.h>

namespace
{
SDL_Window* window = nullptr;
}

bool PlatformWindow::Create(const std::string& title, int width, int height, bool fullscreen, bool hidden)
{
    if (window != nullptr)
        return true;
    if ((SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        DebugSystem::LogAndPrint(std::string("PlatformWindow::Create: SDL video failed: ") + SDL_GetError());
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    Uint32 flags = SDL_WINDOW_OPENGL;
    flags |= hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (window == nullptr)
    {
        DebugSystem::LogAndPrint(std::string("PlatformWindow::Create: ") + SDL_GetError());
        return false;
    }
    return true;
}

void PlatformWindow::Destroy()
{
    if (window != nullptr)
        SDL_DestroyWindow(window);
    window = nullptr;
}

SDL_Window* PlatformWindow::Handle() { return window; }

void PlatformWindow::Show()
{
    if (window != nullptr)
        SDL_ShowWindow(window);
}
